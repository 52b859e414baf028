/*
 * Builds an application context over the recording fakes, with a real CurlTransport aimed at the
 * gateway or at `gatewayHost` when one is given. The constructor gives the context the session of
 * demo E10001. logInAs stores the user id and swaps the session token, and the destructor clears
 * the navigator while the context still exists.
 */
#include "LiveContext.h"

#include "root/AppRoutes.h"

namespace kova::test {

LiveContext::LiveContext(const GatewayProcess &gw, int totalTimeoutMs, QUrl gatewayHost,
                         std::optional<QList<QSslCertificate>> ca)
    : m_gateway(gw)
{
    platform::CurlTransport::Options options;
    // A certificate list passed in explicitly replaces the gateway's own CA, even when that list
    // is empty.
    options.extraCaCertificates = ca ? *ca : gw.caCertificates();
    options.totalTimeoutMs = totalTimeoutMs;
    transport = std::make_unique<platform::CurlTransport>(options);
    context = std::make_unique<context::AppContext>(
        context::Platform{navigator, alerts, progress, clock, *transport, urls, secureStore,
                          settings, build, pickers, resources},
        gateway::GatewayConfig{gatewayHost.isEmpty() ? gw.gatewayUrl() : gatewayHost,
                               gw.versionServiceUrl()},
        root::makeRoutes);
    context->gateway().setSessionToken(gw.sessionFor(QStringLiteral("E10001")));
}

void LiveContext::logInAs(const QString &userId)
{
    secureStore.entries.insert(QStringLiteral("userId"), userId);
    context->gateway().setSessionToken(m_gateway.sessionFor(userId));
}

LiveContext::~LiveContext()
{
    // The destructor body runs before any member is destroyed, so the root controller and its
    // deferred deletions go while the context they use is still alive.
    navigator.setRoot(nullptr);
    drainEvents();
}

} // namespace kova::test
