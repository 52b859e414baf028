#pragma once

#include <QString>

#include <QByteArray>
#include <QJsonObject>

#include <functional>

namespace kova::platform {

// The device's push-notification service, as the app sees it. Every handler runs on
// the main thread.
// Secure-store entries with the device's own account at the push broker, handed out
// when the device registers; without them the service connects anonymously.
inline const QString pushBrokerUserEntry = QStringLiteral("pushBrokerUser");
inline const QString pushBrokerPasswordEntry = QStringLiteral("pushBrokerPassword");

class PushService
{
public:
    struct Handlers
    {
        // The device token, each time registration succeeds (again at every
        // registration, and whenever the token changes).
        std::function<void(const QByteArray &token)> deviceToken;
        // A notice that arrived while the app runs: its payload, a JSON object (the
        // service drops anything else).
        std::function<void(const QJsonObject &payload)> notice;
    };

    enum Option { AlertOption = 1, BadgeOption = 2, SoundOption = 4 };

    virtual ~PushService() = default;

    virtual void setHandlers(Handlers handlers) = 0;
    // Asks whether notices may be shown with the given options. The answer is the
    // user's (a setting that can refuse); `done` hears it.
    virtual void requestAuthorization(int options, std::function<void(bool granted)> done) = 0;
    // Registers the app for notices; the token arrives through the handler.
    virtual void registerForRemoteNotifications() = 0;

    // A notice's feedback: vibration where the device has it, a short system sound.
    virtual void vibrate() = 0;
    virtual void playSystemSound() = 0;
};

} // namespace kova::platform
