#include "LoginViewController.h"

#include "TabbarViewController.h"
#include "context/AppContext.h"
#include "gateway/AccountApi.h"
#include "platform/Alerts.h"
#include "platform/Navigator.h"
#include "platform/Progress.h"

#include "platform/Localized.h"
#include <QJsonObject>
#include <QPointer>

namespace kova::shell {

namespace {
std::optional<QString> stringOf(const QJsonValue &v)
{
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
} // namespace

LoginViewController::LoginViewController(AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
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

    const QString userName = m_userName;
    const QJsonObject params = gateway::AccountApi::loginParameters(userName, m_password);
    QPointer<LoginViewController> self(this);
    m_context.gateway().call(
        QLatin1String(gateway::api::login), params, this,
        [self, userName](const gateway::ApiStatus &status, const auto &) {
            if (!self)
                return;
            AppContext &ctx = self->m_context;
            self->setBusy(false);
            if (status.isSuccess && status.returnJson) {
                const QJsonObject reply = status.object();
                const QJsonObject user = reply.value(QLatin1String("appUserInfo")).toObject();
                store::UserInfo &info = ctx.userInfo();
                info.setUserId(stringOf(user.value(QLatin1String("userID"))));
                info.setUserName(stringOf(user.value(QLatin1String("userName"))));
                info.setUserAccount(userName);
                info.bukrs = stringOf(reply.value(QLatin1String("bukrs")));
                info.vkorg = stringOf(reply.value(QLatin1String("vkorg")));
                info.bukrsName = stringOf(reply.value(QLatin1String("bukrsName")));
                info.vkorgName = stringOf(reply.value(QLatin1String("vkorgName")));
                info.email = stringOf(user.value(QLatin1String("email")));

                ctx.tool().warmUpReferenceLists();

                ctx.navigator().present(std::make_unique<TabbarViewController>(ctx),
                                        platform::Navigator::Presentation::CrossFade, [self] {
                                            if (!self)
                                                return;
                                            self->setUserName(QString());
                                            self->setPassword(QString());
                                        });
            } else {
                ctx.alerts().inform(localized("登入失敗"), status.message);
            }
            ctx.progress().dismiss();
        });
}

} // namespace kova::shell
