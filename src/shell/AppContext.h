#pragma once

#include "gateway/GatewayClient.h"
#include "gateway/VersionCheck.h"
#include "order/CustomerStruct.h"
#include "order/OrderCartStore.h"
#include "push/PushReceiver.h"
#include "store/Tool.h"
#include "store/UserInfo.h"

#include <QObject>

namespace kova::platform {
class Alerts;
class BuildInfo;
class Clock;
class HttpTransport;
class Navigator;
class PhotoEncoder;
class PhotoSource;
class Pickers;
class Progress;
class PushService;
class ResourceFiles;
class SecureStore;
class SettingsStore;
class UrlOpener;
} // namespace kova::platform

namespace kova::shell {

// The device and toolkit services the controllers use; main() passes the real
// ones, tests their recording fakes.
struct Platform
{
    platform::Navigator &navigator;
    platform::Alerts &alerts;
    platform::Progress &progress;
    platform::Clock &clock;
    platform::HttpTransport &transport;
    platform::UrlOpener &urls;
    platform::SecureStore &secureStore;
    platform::SettingsStore &settings;
    const platform::BuildInfo &build;
    platform::Pickers &pickers;
    const platform::ResourceFiles &resources;
    // Photos for the message board; without them posting a photo says it cannot.
    platform::PhotoSource *photos = nullptr;
    platform::PhotoEncoder *photoEncoder = nullptr;
    // The device's push service; none where the device has none (notices are off).
    platform::PushService *push = nullptr;
};

// Everything that lives for the whole process. main() makes one; every test makes
// its own, so nothing leaks from one test into the next.
class AppContext : public QObject
{
    Q_OBJECT

public:
    AppContext(Platform platform, gateway::GatewayConfig config, QObject *parent = nullptr);
    ~AppContext() override;

    const Platform &platform() const { return m_platform; }
    platform::Navigator &navigator() const { return m_platform.navigator; }
    platform::Alerts &alerts() const { return m_platform.alerts; }
    platform::Progress &progress() const { return m_platform.progress; }
    platform::Clock &clock() const { return m_platform.clock; }
    platform::SettingsStore &settings() const { return m_platform.settings; }
    platform::Pickers &pickers() const { return m_platform.pickers; }
    platform::UrlOpener &urls() const { return m_platform.urls; }
    const platform::BuildInfo &build() const { return m_platform.build; }
    const platform::ResourceFiles &resources() const { return m_platform.resources; }

    gateway::GatewayClient &gateway() { return m_gateway; }
    store::UserInfo &userInfo() { return m_userInfo; }
    gateway::VersionCheck &versionCheck() { return m_versionCheck; }
    store::Tool &tool() { return m_tool; }
    order::CustomerStruct &customers() { return m_customers; }
    order::OrderCartStore &cart() { return m_cart; }
    push::PushReceiver &pushReceiver() { return m_pushReceiver; }

    // The start-up steps that come before the login screen shows.
    void startUp();
    // Logout: forgets what belongs to the user's work in this process (the history
    // array, the shared customer list, the cart and its credit values), so that the
    // next user who logs in on this running app starts clean. The credential entries
    // and the reference lists stay; the next login replaces them.
    void endSession();

private:
    Platform m_platform;
    gateway::GatewayClient m_gateway;
    store::UserInfo m_userInfo;
    gateway::VersionCheck m_versionCheck;
    store::Tool m_tool;
    order::CustomerStruct m_customers;
    order::OrderCartStore m_cart;
    push::PushReceiver m_pushReceiver{*this};
};

} // namespace kova::shell
