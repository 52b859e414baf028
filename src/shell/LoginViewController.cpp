/*
 * Runs the login screen. It registers itself with the app context as the login screen and starts
 * the version check when loaded. On loginAction it sends the typed name and password to the
 * account gateway. A successful reply stores the session and the user's details, begins the
 * session, warms the reference lists and presents the tab bar. A failure shows the gateway's
 * message. The busy flag and the progress indicator cover the whole request.
 */
#include "LoginViewController.h"

#include "TabbarViewController.h"
#include "context/AppContext.h"
#include "gateway/AccountApi.h"
#include "platform/Alerts.h"
#include "platform/Navigator.h"
#include "platform/Progress.h"

#include "platform/Localized.h"
#include "store/UserInfo.h"

#include <QPointer>

namespace kova::shell {

LoginViewController::LoginViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
    m_context.setLoginScreen(this);
}

void LoginViewController::loaded()
{
    m_context.versionCheck().run();
}

void LoginViewController::setUserName(const QString &text)
{
    if (m_userName == text)
        return;
    m_userName = text;
    emit userNameChanged();
}

void LoginViewController::setPassword(const QString &text)
{
    if (m_password == text)
        return;
    m_password = text;
    emit passwordChanged();
}

void LoginViewController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void LoginViewController::loginAction()
{
    // The indicator swallows touches in the app; a login already under way is the
    // same guard for any other way in.
    if (m_busy)
        return;
    setBusy(true);
    m_context.progress().show(localized("登入中…"));

    // The name is copied at the tap, so the account stored on success is the one that was sent,
    // even if the field changes while the request runs.
    const QString userName = m_userName;
    gateway::AccountApi(m_context.gateway(), m_context.userInfo())
        .login(userName, m_password, this, [this, userName](const auto &reply) {
            const gateway::ApiStatus &status = reply.status;
            // Held apart from the screen: presenting the tabs may take the screen away.
            context::AppContext &ctx = m_context;
            setBusy(false);
            if (status.isSuccess) {
                const gateway::LoginAccount &account = reply.value;
                store::UserInfo &info = ctx.userInfo();
                ctx.acceptSession(account.userId, account.sessionToken);
                info.setUserId(account.userId);
                info.setUserName(account.userName);
                info.setUserAccount(userName);
                info.bukrs = account.bukrs;
                info.vkorg = account.vkorg;
                info.bukrsName = account.bukrsName;
                info.vkorgName = account.vkorgName;
                info.email = account.email;
                // The session begins only after every user field above has been stored.
                ctx.beginSession();

                ctx.referenceLists().warmUpReferenceLists();

                QPointer<LoginViewController> self(this);
                ctx.navigator().present(std::make_unique<TabbarViewController>(m_context),
                                        platform::Navigator::Presentation::CrossFade, [self] {
                                            if (!self)
                                                return;
                                            self->setUserName(QString());
                                            self->setPassword(QString());
                                        });
            } else {
                ctx.alerts().inform(localized("登入失敗"), status.message);
            }
            // Runs on both outcomes, so the indicator is always dismissed when the reply arrives.
            ctx.progress().dismiss();
        });
}

} // namespace kova::shell
