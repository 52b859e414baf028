#pragma once

#include "platform/MqttPushService.h"

namespace kova::app {

// Notices on a desktop: the bell for the sound (a desktop does not vibrate), and a
// desktop notification for a notice that comes while the window is not the active
// one, where a notification service runs (nothing otherwise).
class DesktopPushService final : public platform::MqttPushService
{
    Q_OBJECT

public:
    using MqttPushService::MqttPushService;

    void playSystemSound() override;

protected:
    void presented(const QJsonObject &payload) override;
};

} // namespace kova::app
