#pragma once

#include "platform/Pickers.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

class QQmlEngine;
class QJSEngine;

namespace kova::app {

// Pickers for the QML views: one sheet at a time, a newer one replaces an older one.
class PickerHost : public QObject, public platform::Pickers
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PickerHost)
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY currentChanged)
    Q_PROPERTY(bool isDate READ isDate NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QStringList rows READ rows NOTIFY currentChanged)
    Q_PROPERTY(int initialRow READ initialRow NOTIFY currentChanged)
    Q_PROPERTY(QDate date READ date NOTIFY currentChanged)
    Q_PROPERTY(QDate minimumDate READ minimumDate NOTIFY currentChanged)
    Q_PROPERTY(QDateTime maximumDate READ maximumDate NOTIFY currentChanged)

public:
    // The host of the running app (see AppEngine).
    static PickerHost *create(QQmlEngine *engine, QJSEngine *);
    // Not default-constructible on purpose: QML would make its own instead of
    // asking create() for the app's.
    explicit PickerHost(QObject *parent) : QObject(parent) {}

    void showWheel(const platform::WheelPicker &picker) override;
    void showDate(const platform::DatePicker &picker) override;

    bool visible() const { return !std::holds_alternative<std::monostate>(m_current); }
    bool isDate() const { return std::holds_alternative<platform::DatePicker>(m_current); }
    QString title() const;
    QStringList rows() const;
    int initialRow() const;
    QDate date() const;
    QDate minimumDate() const;
    // The start of the latest day, local time, as the view's dates are.
    QDateTime maximumDate() const;

    // The view reports the row under the marker, or the picked date.
    Q_INVOKABLE void done(int row);
    Q_INVOKABLE void doneDate(const QDate &date);
    Q_INVOKABLE void cancel();

signals:
    void currentChanged();

private:
    std::variant<std::monostate, platform::WheelPicker, platform::DatePicker> m_current;
};

} // namespace kova::app
