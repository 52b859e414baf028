#pragma once

#include "GatewayProcess.h"
#include "TestPlatform.h"
#include "platform/CurlTransport.h"

#include <memory>

namespace kova::test {

// An application context over the recording fakes, but with the real transport
// talking HTTPS to a running kova-gateway (or another host, for failure cases).
struct LiveContext
{
    explicit LiveContext(const GatewayProcess &gw, int totalTimeoutMs = 40'000,
                         QUrl gatewayHost = {},
                         std::optional<QList<QSslCertificate>> ca = std::nullopt);
    ~LiveContext();

    // The user the app acts for, with a session of that demo user (as after a login).
    // The context starts as demo (E10001).
    void logInAs(const QString &userId);

    platform::StackNavigator navigator;
    RecordingAlerts alerts;
    FakeProgress progress;
    FakeClock clock;
    RecordingUrlOpener urls;
    MemorySecureStore secureStore;
    MemorySettings settings;
    FixedBuildInfo build;
    RecordingPickers pickers;
    MemoryResourceFiles resources;
    std::unique_ptr<platform::CurlTransport> transport;
    std::unique_ptr<context::AppContext> context;

private:
    const GatewayProcess &m_gateway;
};

} // namespace kova::test
