/*
 * Builds the request parameters for the account, customer-list and shipping-point operations and
 * turns their replies into values. Each operation passes a name from `api`, a parameter object
 * from one of the static builders and a completion wrapped by `decoded` or `statusOnly` to
 * `GatewayClient::call`. Passwords only ever leave as `GatewayClient::passwordDigest`. The user id
 * comes from the `UserInfo` given at construction, read at the moment of each call.
 */
#include "AccountApi.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"
#include "model/OrderCustomer.h"
#include "store/UserInfo.h"

#include <QRegularExpression>

namespace kova::gateway {

namespace {
const QString userIdKey = QStringLiteral("userID");
const QString passwordKey = QStringLiteral("password");
} // namespace

ShippingRoute ShippingRoute::fromReply(const QJsonObject &reply)
{
    // A missing or non-object "tvstz" becomes an empty object, so both texts then come out empty.
    const QJsonObject tvstz = reply.value(QLatin1String("tvstz")).toObject();
    return {model::stringOrEmpty(tvstz, model::keys::vstel),
            model::stringOrEmpty(tvstz, model::keys::route)};
}

std::optional<ShippingRoute> ShippingRoute::completeFromReply(const QJsonObject &reply)
{
    const QJsonObject tvstz = reply.value(QLatin1String("tvstz")).toObject();
    // Both values must be strings before `fromReply` reads them, so a reply with "vstel" but no
    // "route" gives nothing rather than a route with an empty second text.
    if (!tvstz.value(model::keys::vstel).isString() || !tvstz.value(model::keys::route).isString())
        return std::nullopt;
    return fromReply(reply);
}

namespace {
std::optional<QString> textOf(const QJsonValue &v)
{
    // A number, null or missing value gives nothing; an empty string is kept as present, empty
    // text.
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A bearer token's characters (letters, digits, "-._~+/", "=" at the end): anything
// else could not travel in a header as it is.
std::optional<QString> tokenOf(const QJsonValue &v)
{
    // One to 4096 token characters, then any number of "=". The size check also counts the
    // trailing "=", which the pattern alone leaves unbounded. The expression is static, so it is
    // compiled once.
    static const QRegularExpression b64token(QStringLiteral("^[A-Za-z0-9._~+/-]{1,4096}=*$"));
    if (!v.isString() || v.toString().size() > 4096 || !b64token.match(v.toString()).hasMatch())
        return std::nullopt;
    return v.toString();
}
} // namespace

LoginAccount LoginAccount::fromReply(const QJsonObject &reply)
{
    const QJsonObject user = reply.value(QLatin1String("appUserInfo")).toObject();
    // The first three members come from "appUserInfo" and the rest from the top level. Without
    // "appUserInfo" only those three are absent.
    return {textOf(user.value(QLatin1String("userID"))),
            textOf(user.value(QLatin1String("userName"))),
            textOf(user.value(QLatin1String("email"))),
            textOf(reply.value(QLatin1String("bukrs"))),
            textOf(reply.value(QLatin1String("vkorg"))),
            textOf(reply.value(QLatin1String("bukrsName"))),
            textOf(reply.value(QLatin1String("vkorgName"))),
            tokenOf(reply.value(QLatin1String("sessionToken")))};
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
    // Without a stored id the key is left out, not sent as empty text.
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
    // "pWerks" carries the customer's `vkorg`, not a plant of its own.
    return {{userIdKey, userId},
            {QStringLiteral("pKunnr"), customer.kunnr},
            {QStringLiteral("pWerks"), customer.vkorg}};
}

void AccountApi::login(const QString &userName, const QString &password, const QObject *receiver,
                       Done<LoginAccount> done)
{
    m_client.call(QLatin1String(api::login), loginParameters(userName, password), receiver,
                  decoded(std::move(done), [](const ApiStatus &status) {
                      // Per `Reply`, the decoded account is only meaningful when the status is a
                      // success.
                      return LoginAccount::fromReply(status.object());
                  }));
}

void AccountApi::logout()
{
    // A null receiver and an empty completion: the reply, if any, is dropped.
    m_client.call(QLatin1String(api::logout), QJsonObject(), nullptr, {});
}

void AccountApi::modAppPwd(const QString &password, const QString &newPassword,
                           const QObject *receiver, Done<> done)
{
    m_client.call(QLatin1String(api::modAppPwd),
                  modAppPwdParameters(m_userInfo.userId(), password, newPassword), receiver,
                  statusOnly(std::move(done)));
}

void AccountApi::clientList(const QObject *receiver, Done<> done,
                            std::optional<ReplyListReading> customers)
{
    // Unlike `modAppPwd`, this sends an empty "userID" when no id is stored.
    m_client.call(QLatin1String(api::clientList), clientListParameters(m_userInfo.userIdOrEmpty()),
                  receiver, statusOnly(std::move(done)), {.list = std::move(customers)});
}

void AccountApi::getTvstz(const model::OrderCustomer &customer, const QObject *receiver,
                          Done<std::optional<ShippingRoute>> done)
{
    m_client.call(QLatin1String(api::getTvstz),
                  tvstzParameters(m_userInfo.userIdOrEmpty(), customer), receiver,
                  decoded(std::move(done), [](const ApiStatus &status) {
                      // A success that lacks either text still completes, with no route.
                      return ShippingRoute::completeFromReply(status.object());
                  }));
}

} // namespace kova::gateway
