#include "AccountApi.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"
#include "model/OrderCustomer.h"
#include "store/UserInfo.h"

namespace kova::gateway {

namespace {
const QString userIdKey = QStringLiteral("userID");
const QString passwordKey = QStringLiteral("password");
} // namespace

ShippingRoute ShippingRoute::fromReply(const QJsonObject &reply)
{
    const QJsonObject tvstz = reply.value(QLatin1String("tvstz")).toObject();
    return {model::stringOrEmpty(tvstz, model::keys::vstel),
            model::stringOrEmpty(tvstz, model::keys::route)};
}

QJsonObject AccountApi::loginParameters(const QString &userName, const QString &password)
{
    return {{QStringLiteral("user_name"), userName},
            {passwordKey, GatewayClient::passwordDigest(password)}};
}

QJsonObject AccountApi::modAppPwdParameters(const std::optional<QString> &userId,
                                            const QString &password, const QString &newPassword)
{
    QJsonObject params{{passwordKey, GatewayClient::passwordDigest(password)},
                       {QStringLiteral("newPassword"), GatewayClient::passwordDigest(newPassword)}};
    if (userId)
        params.insert(userIdKey, *userId);
    return params;
}

QJsonObject AccountApi::clientListParameters(const QString &userId)
{
    return {{userIdKey, userId}};
}

QJsonObject AccountApi::tvstzParameters(const QString &userId, const model::OrderCustomer &customer)
{
    return {{userIdKey, userId},
            {QStringLiteral("pKunnr"), customer.kunnr},
            {QStringLiteral("pWerks"), customer.vkorg}};
}

void AccountApi::modAppPwd(const QString &password, const QString &newPassword,
                           const QObject *receiver, GatewayClient::Completion done)
{
    m_client.call(QLatin1String(api::modAppPwd),
                  modAppPwdParameters(m_userInfo.userId(), password, newPassword), receiver,
                  std::move(done));
}

void AccountApi::clientList(const QObject *receiver, GatewayClient::Completion done,
                            std::optional<ReplyListReading> customers)
{
    m_client.call(QLatin1String(api::clientList), clientListParameters(m_userInfo.userIdOrEmpty()),
                  receiver, std::move(done), std::move(customers));
}

void AccountApi::getTvstz(const model::OrderCustomer &customer, const QObject *receiver,
                          GatewayClient::Completion done)
{
    m_client.call(QLatin1String(api::getTvstz),
                  tvstzParameters(m_userInfo.userIdOrEmpty(), customer), receiver, std::move(done));
}

} // namespace kova::gateway
