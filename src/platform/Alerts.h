#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kova::platform {

struct AlertButton
{
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    // Receives the text field's content when the alert has one, else the empty text.
    std::function<void(const QString &fieldText)> action;
};

struct AlertTextField
{
    QString placeholder;
    QString text;
    bool secure = false;
    bool numeric = false;
    // Called with the proposed text after every edit; returning false rejects the edit.
    std::function<bool(const QString &proposed)> accept;
};

struct Alert
{
    QString title;
    QString message;
    QList<AlertButton> buttons;
    std::optional<AlertTextField> field;

    // The button Enter answers: the last one that is not a cancel button (the one a
    // person reads as "go ahead"), or the only one; -1 when there are none.
    int preferredButton() const;
    // The button Escape answers: the cancel button, or the only one; -1 when an alert
    // of several buttons has no cancel button, so Escape decides nothing for the user.
    int cancelButton() const;
};

class Alerts
{
public:
    virtual ~Alerts() = default;
    // Shown over whatever screen is on top; a button tap closes it, then runs its action.
    virtual void show(const Alert &alert) = 0;
    // Bottom action sheet: tapped rows run their action; a cancel row only closes.
    virtual void showActionSheet(const QString &title, const QList<AlertButton> &rows) = 0;

    // The common case: a message with one "確定" button that only closes.
    void inform(const QString &title, const QString &message);
};

} // namespace kova::platform
