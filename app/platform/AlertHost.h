#pragma once

#include "platform/Alerts.h"

#include <QObject>
#include <QQueue>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kova::app {

// Alerts for the QML views: one shows at a time, later ones wait their turn.
class AlertHost : public QObject, public platform::Alerts
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AlertHost)
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)
    // The text field's content as the alert's filter last accepted it.
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY fieldTextChanged)

public:
    // The host of the running app (see AppEngine).
    static AlertHost *create(QQmlEngine *engine, QJSEngine *);
    // Not default-constructible on purpose: QML would make its own instead of
    // asking create() for the app's.
    explicit AlertHost(QObject *parent) : QObject(parent) {}

    void show(const platform::Alert &alert) override;
    void showActionSheet(const QString &title, const QList<platform::AlertButton> &rows) override;

    bool visible() const { return !m_queue.isEmpty(); }
    QVariantMap current() const;

    QString fieldText() const { return m_fieldText; }

    // A tap on button `index`: the alert closes, then the button's action runs with
    // the field's text.
    Q_INVOKABLE void tap(int index);
    // Enter and Escape while the alert shows: its preferred and its cancel button.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void escape();
    // An edit of the text field: taken (true) or refused by the alert's filter.
    Q_INVOKABLE bool editField(const QString &proposed);

signals:
    void currentChanged();
    void fieldTextChanged();

private:
    struct Entry
    {
        platform::Alert alert;
        bool sheet = false;
    };
    void showHead();

    QQueue<Entry> m_queue;
    QString m_fieldText;
};

} // namespace kova::app
