#pragma once

#include "context/Appearance.h"
#include "context/CustomerService.h"
#include "context/OrderCartStore.h"
#include "context/Platform.h"
#include "context/PushReceiver.h"
#include "context/ReferenceLists.h"
#include "context/Routes.h"
#include "context/UserDataStore.h"
#include "gateway/GatewayClient.h"
#include "gateway/VersionCheck.h"
#include "platform/ViewController.h"
#include "store/UserInfo.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace kova::context {

// Everything that lives for the whole process. main() makes one; every test makes
// its own, so nothing leaks from one test into the next.
class AppContext : public QObject
{
    Q_OBJECT

public:
    // `makeRoutes` gives the ways between the features (the composition root's).
    AppContext(Platform platform, gateway::GatewayConfig config, const RoutesFactory &makeRoutes,
               QObject *parent = nullptr);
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
    ReferenceLists &referenceLists() { return m_lists; }
    CustomerService &customers() { return m_customers; }
    OrderCartStore &cart() { return m_cart; }
    UserDataStore &userData() { return m_userData; }
    PushReceiver &pushReceiver() { return m_pushReceiver; }
    // The device's look: theme and text size.
    Appearance &appearance() { return m_appearance; }
    // The ways into another feature's screens.
    Routes &routes() { return *m_routes; }

    // The start-up steps that come before the login screen shows.
    void startUp();
    // A login succeeded: opens what is kept on the device for that user and puts the
    // cart back as it was left. An unreadable file is set aside, and the user told.
    void beginSession();
    // Set by beginSession(): the order road has a kept cart or a submission to settle
    // to come back to. Taken once, by the first screen after the login.
    bool takeResumePending() { return std::exchange(m_resumePending, false); }

    // Customers the user last ordered for (kunnr), most recent first, at most
    // recentCustomerCount; kept on the device with the user's cart.
    static constexpr int recentCustomerCount = 5;
    const QStringList &recentCustomers() const { return m_recentCustomers; }
    // Lines were placed for these customers (in line order), from these normal orders:
    // each one's header is remembered for its customer. One write for both.
    void noteCustomersOrdered(const QStringList &kunnrs,
                              const QList<model::Order> &normalOrders = {});
    // Forgets the recent customers and the remembered headers of the user logged in,
    // on the device too; the cart stays.
    void forgetRemembered();
    // The header of the last normal order placed for the customer, if any.
    std::optional<model::Order> rememberedHeader(const QString &kunnr) const;

    // Logout: forgets what belongs to the user's work in this process (the history
    // array, the shared customer list, the cart and its credit values), so that the
    // next user who logs in on this running app starts clean. The credential entries
    // and the reference lists stay; the next login replaces them. What is kept on the
    // device stays with its user, for that user's next login.
    void endSession();
    // A login succeeded: the user's session token (none from a gateway without
    // sessions) goes with every call. Another user than the last one starts clean.
    void acceptSession(const std::optional<QString> &userId,
                       const std::optional<QString> &sessionToken);
    // The screen a refused session leads back to (the login screen).
    void setLoginScreen(platform::ViewController *screen) { m_loginScreen = screen; }

private:
    // The gateway refused the session: back to the login screen with a word why; the
    // cart stays for when the user is back.
    void sessionRefused();
    void forgetUserWork();

    Platform m_platform;
    gateway::GatewayClient m_gateway;
    store::UserInfo m_userInfo;
    gateway::VersionCheck m_versionCheck;
    ReferenceLists m_lists;
    CustomerService m_customers;
    UserDataStore m_userData;
    OrderCartStore m_cart;
    bool m_resumePending = false;
    QString m_sessionUserKey; // whose kept work this process holds

    QStringList m_recentCustomers;
    QHash<QString, model::Order> m_headers;
    PushReceiver m_pushReceiver{*this};
    Appearance m_appearance{m_platform.settings};
    std::unique_ptr<Routes> m_routes;
    QPointer<platform::ViewController> m_loginScreen;
};

} // namespace kova::context
