#pragma once

#include "platform/Alerts.h"

#include <QObject>
#include <QQueue>
#include <QVariantMap>

namespace kova::app {

// Alerts for the QML views: one shows at a time, later ones wait their turn.
class AlertHost : public QObject, public platform::Alerts
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)

public:
    using QObject::QObject;

    void show(const platform::Alert &alert) override;
    void showActionSheet(const QString &title, const QList<platform::AlertButton> &rows) override;

    bool visible() const { return !m_queue.isEmpty(); }
    QVariantMap current() const;

    // The view reports a tap on button `index` with the text field's content.
    Q_INVOKABLE void tap(int index, const QString &fieldText);
    // Whether the text field may take `proposed` as its new content.
    Q_INVOKABLE bool acceptEdit(const QString &proposed) const;

signals:
    void currentChanged();

private:
    struct Entry
    {
        platform::Alert alert;
        bool sheet = false;
    };
    QQueue<Entry> m_queue;
};

} // namespace kova::app
