#pragma once

#include "GatewayClient.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kova::model {
struct OrderCustomer;
}
namespace kova::store {
class UserInfo;
}

namespace kova::gateway {

// Shipping point and route of a customer, as "ZSD_GET_TVSTZ" answers under "tvstz".
struct ShippingRoute
{
    QString vstel;
    QString route;

    // Both string-or-empty; a reply without "tvstz" gives two empty texts.
    static ShippingRoute fromReply(const QJsonObject &reply);
    // Both texts, or nothing when either is missing or not a text: an order cannot be
    // shipped on half a route.
    static std::optional<ShippingRoute> completeFromReply(const QJsonObject &reply);

    friend bool operator==(const ShippingRoute &, const ShippingRoute &) = default;
};

// The user as "login" describes them; a member is absent where the reply has no text.
struct LoginAccount
{
    // Under "appUserInfo".
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> email;
    // At the top level of the reply.
    std::optional<QString> bukrs;
    std::optional<QString> vkorg;
    std::optional<QString> bukrsName;
    std::optional<QString> vkorgName;
    // "sessionToken", when the gateway keeps sessions and the text can be a header value.
    std::optional<QString> sessionToken;

    static LoginAccount fromReply(const QJsonObject &reply);

    friend bool operator==(const LoginAccount &, const LoginAccount &) = default;
};

// Account operations and the customer and shipping-point queries. Cheap to make:
// callers build one over the context's gateway and user when they need it.
class AccountApi
{
public:
    AccountApi(GatewayClient &client, const store::UserInfo &userInfo)
        : m_client(client), m_userInfo(userInfo)
    {
    }

    // "login": the user name as typed and the password's digest.
    static QJsonObject loginParameters(const QString &userName, const QString &password);
    // "modAppPwd": "userID" is left out when no user id is stored.
    static QJsonObject modAppPwdParameters(const std::optional<QString> &userId,
                                           const QString &password, const QString &newPassword);
    // "clientList".
    static QJsonObject clientListParameters(const QString &userId);
    // "ZSD_GET_TVSTZ": the customer's sales organisation travels as "pWerks".
    static QJsonObject tvstzParameters(const QString &userId, const model::OrderCustomer &customer);

    void login(const QString &userName, const QString &password, const QObject *receiver,
               Done<LoginAccount> done);
    // "logout": ends the session at the gateway; nothing waits for the answer (a gateway
    // without sessions does not know the operation).
    void logout();
    void modAppPwd(const QString &password, const QString &newPassword, const QObject *receiver,
                   Done<> done);
    // The customers ("custList") go to `customers` as they are read.
    void clientList(const QObject *receiver, Done<> done,
                    std::optional<ReplyListReading> customers = std::nullopt);
    // The route when the reply is a success and names both texts.
    void getTvstz(const model::OrderCustomer &customer, const QObject *receiver,
                  Done<std::optional<ShippingRoute>> done);

private:
    GatewayClient &m_client;
    const store::UserInfo &m_userInfo;
};

namespace api {
inline constexpr char login[] = "login";
inline constexpr char logout[] = "logout";
inline constexpr char modAppPwd[] = "modAppPwd";
inline constexpr char clientList[] = "clientList";
inline constexpr char getTvstz[] = "ZSD_GET_TVSTZ";
} // namespace api

} // namespace kova::gateway
