/*
 * Holds the progress overlay's state for the views. show() sets the message and whether going back
 * is allowed, then marks the overlay shown. dismiss() only hides it, leaving the last message and
 * back setting in place. Each property signals only when its value actually changes.
 */
#pragma once

#include "platform/Progress.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kova::app {

class ProgressHost : public QObject, public platform::Progress
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProgressHost)
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool backAllowed READ backAllowed NOTIFY backAllowedChanged)

public:
    // The host of the running app (see AppEngine).
    static ProgressHost *create(QQmlEngine *engine, QJSEngine *);
    // Not default-constructible on purpose: QML would make its own instead of
    // asking create() for the app's.
    explicit ProgressHost(QObject *parent) : QObject(parent) {}
    void show(const QString &message, Back back) override
    {
        if (m_message != message) {
            m_message = message;
            emit messageChanged();
        }
        // Comparing before assigning means backAllowedChanged fires only on a real change; a
        // repeated show() with the same message and back setting, while shown, emits nothing.
        if (m_backAllowed != (back == Back::Allowed)) {
            m_backAllowed = back == Back::Allowed;
            emit backAllowedChanged();
        }
        set(true);
    }
    void dismiss() override { set(false); }
    bool isShown() const override { return m_shown; }
    QString message() const { return m_message; }
    bool backAllowed() const { return m_backAllowed; }

signals:
    void shownChanged();
    void messageChanged();
    void backAllowedChanged();

private:
    // Shared by show() and dismiss(), so shownChanged is emitted only on a real switch.
    void set(bool shown)
    {
        if (m_shown != shown) {
            m_shown = shown;
            emit shownChanged();
        }
    }
    bool m_shown = false;
    QString m_message;
    bool m_backAllowed = false;
};

} // namespace kova::app
