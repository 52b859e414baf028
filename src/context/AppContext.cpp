#include "AppContext.h"

#include "gateway/AccountApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/PushService.h"
#include "platform/SecureStore.h"
#include "platform/SettingsStore.h"

#include <QJsonArray>

namespace kova::context {

AppContext::AppContext(Platform platform, gateway::GatewayConfig config,
                       const RoutesFactory &makeRoutes, QObject *parent)
    : QObject(parent), m_platform(platform),
      m_gateway(platform.transport, platform.clock, std::move(config)),
      m_userInfo(platform.secureStore),
      m_versionCheck(m_gateway, platform.clock, platform.alerts, platform.urls, platform.build),
      m_lists(m_gateway, m_userInfo), m_customers(m_gateway, m_userInfo, platform.clock),
      m_userData(platform.dataFolder), m_cart(m_userInfo, m_userData), m_routes(makeRoutes(*this))
{
    Q_ASSERT(m_routes);
    m_gateway.setSessionToken(m_userInfo.sessionToken());
    connect(&m_gateway, &gateway::GatewayClient::sessionRefused, this, &AppContext::sessionRefused);
}

AppContext::~AppContext() = default;

void AppContext::startUp()
{
    const QString openKey = QStringLiteral("open");
    if (!m_platform.settings.value(openKey)) {
        m_platform.settings.setValue(openKey, openKey);
        // The credential store can outlive an installation: a new installation starts
        // without the last user's identity, but keeps the device's push token, which
        // belongs to the device, not to a user.
        m_userInfo.setUserId(std::nullopt);
        m_userInfo.setUserName(std::nullopt);
        m_userInfo.setUserAccount(std::nullopt);
    }
    m_userInfo.orderHistoryArray = QJsonArray();
}

void AppContext::beginSession()
{
    // Keyed by the user's id; a login reply without one falls back to the name typed.
    const QString userId = m_userInfo.userIdOrEmpty();
    const QString key = !userId.isEmpty() ? QStringLiteral("id:") + userId
                                          : QStringLiteral("account:") +
                                                m_userInfo.userAccount().value_or(QString());
    // Back after a refused session: what this process holds is this user's, as kept.
    if (m_sessionUserKey == key)
        return;
    m_sessionUserKey = key;
    const UserDataStore::Contents kept = m_userData.open(key);
    m_cart.restore(kept.cartOrders, kept.placedSeqs, kept.sendingLines, kept.sentAt, kept.draft);
    m_recentCustomers = kept.recentCustomers.mid(0, recentCustomerCount);
    m_headers = kept.headers;
    if (!kept.sendingLines.isEmpty())
        m_gateway.submissionGuard().holdSince(kept.sentAt);
    m_resumePending =
        !kept.cartOrders.isEmpty() || !kept.sendingLines.isEmpty() || kept.draft.has_value();
    if (kept.setAside)
        m_platform.alerts.inform(localized("無法讀取暫存的購物車，已另存備份"), QString());
}

void AppContext::noteCustomersOrdered(const QStringList &kunnrs,
                                      const QList<model::Order> &normalOrders)
{
    QStringList recent = m_recentCustomers;
    // The last line's customer is the most recent.
    for (const QString &kunnr : kunnrs) {
        if (kunnr.isEmpty())
            continue;
        recent.removeAll(kunnr);
        recent.prepend(kunnr);
    }
    recent = recent.mid(0, recentCustomerCount);
    QHash<QString, model::Order> headers;
    for (const model::Order &order : normalOrders)
        if (!order.orderCustomer.kunnr.isEmpty())
            headers.insert(order.orderCustomer.kunnr, order);
    if (recent == m_recentCustomers && headers.isEmpty())
        return;
    m_recentCustomers = recent;
    m_headers.insert(headers);
    m_userData.saveRemembered(recent, headers);
}

void AppContext::forgetRemembered()
{
    m_recentCustomers.clear();
    m_headers.clear();
    m_userData.forgetRemembered();
}

std::optional<model::Order> AppContext::rememberedHeader(const QString &kunnr) const
{
    const auto it = m_headers.constFind(kunnr);
    return it == m_headers.cend() ? std::nullopt : std::optional(it.value());
}

void AppContext::forgetUserWork()
{
    m_recentCustomers.clear();
    m_sessionUserKey.clear();
    m_headers.clear();
    // Closed first: emptying the cart below is for this process, not for the device.
    m_userData.close();
    m_resumePending = false;
    m_userInfo.orderHistoryArray = QJsonArray();
    m_customers.clear();
    m_cart.clear();
}

void AppContext::acceptSession(const std::optional<QString> &userId,
                               const std::optional<QString> &sessionToken)
{
    // A session that was refused kept the cart for its user, not for the next one.
    if (m_userInfo.userId() != userId)
        forgetUserWork();
    m_userInfo.setSessionToken(sessionToken);
    m_gateway.setSessionToken(sessionToken);
}

void AppContext::sessionRefused()
{
    // Every call under way may be refused; the first refusal tells the user.
    if (!m_gateway.hasSessionToken())
        return;
    m_gateway.setSessionToken(std::nullopt);
    m_userInfo.setSessionToken(std::nullopt);
    if (m_platform.push)
        m_platform.push->setHandlers({});
    // The tab bar, and whatever it presented, lie over the login screen.
    for (int layers = 0; layers < 16; ++layers) {
        platform::ViewController *top = navigator().top();
        if (!top || top == m_loginScreen)
            break;
        navigator().dismiss();
        if (navigator().top() == top)
            break;
    }
    alerts().inform(localized("登入逾時，請重新登入"), QString());
}

void AppContext::endSession()
{
    if (m_gateway.hasSessionToken())
        gateway::AccountApi(m_gateway, m_userInfo).logout();
    m_gateway.setSessionToken(std::nullopt);
    m_userInfo.setSessionToken(std::nullopt);
    forgetUserWork();
    // Until the next login registers the device again, it still belongs to the user
    // who left: nobody else is shown that user's notices. The tab bar's next load
    // hands the notices back to the receiver.
    if (m_platform.push)
        m_platform.push->setHandlers({});
}

} // namespace kova::context
