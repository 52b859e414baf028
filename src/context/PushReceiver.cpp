/*
 * Connects the optional platform push service to the app. start() installs handlers that forward
 * device tokens to the gateway's push registration and incoming notices to noticeArrived(), then
 * asks for permission and registers. Without a service it does nothing.
 */
#include "PushReceiver.h"

#include "context/AppContext.h"
#include "gateway/PushApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/PushService.h"

namespace kova::context {

PushReceiver::PushReceiver(AppContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
}

PushReceiver::~PushReceiver()
{
    // The service outlives the context it would call into.
    if (platform::PushService *service = m_context.platform().push)
        service->setHandlers({});
}

QString PushReceiver::tokenText(const QByteArray &token)
{
    // For example, the bytes 0x0A 0xFF become "0AFF".
    return QString::fromLatin1(token.toHex().toUpper());
}

void PushReceiver::start()
{
    platform::PushService *service = m_context.platform().push;
    if (!service)
        return;
    service->setHandlers({[this](const QByteArray &token) { deviceTokenArrived(token); },
                          [this](const QJsonObject &payload) { noticeArrived(payload); }});
    service->requestAuthorization(platform::PushService::AlertOption |
                                      platform::PushService::BadgeOption |
                                      platform::PushService::SoundOption,
                                  {});
    service->registerForRemoteNotifications();
}

void PushReceiver::deviceTokenArrived(const QByteArray &token)
{
    // A failure leaves the kept token as it was and shows nothing.
    gateway::PushApi(m_context.gateway(), m_context.userInfo())
        .pushRegistration(tokenText(token), this, {});
}

void PushReceiver::noticeArrived(const QJsonObject &payload)
{
    const QJsonValue aps = payload.value(QLatin1String("aps"));
    // A payload without an "aps" object is ignored: no vibration, no sound, no signal.
    if (!aps.isObject())
        return;
    if (platform::PushService *service = m_context.platform().push) {
        service->vibrate();
        service->playSystemSound();
    }
    // Listeners are told even when the notice carries no alert text; only a string alert is shown
    // to the user.
    emit noticeReceived();
    const QJsonValue alert = aps.toObject().value(QLatin1String("alert"));
    if (!alert.isString())
        return;
    m_context.alerts().inform(localized("收到訊息"), alert.toString());
}

} // namespace kova::context
