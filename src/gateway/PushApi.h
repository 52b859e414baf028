#pragma once

#include "gateway/GatewayClient.h"
#include "model/UserPushHistory.h"

#include <QList>

#include <functional>

namespace kova::store {
class UserInfo;
}

namespace kova::gateway {

inline constexpr char userPushHistoryPath[] = "/kovagw/kovaapi.asmx/userPushHistory";
inline constexpr char pushRegistrationPath[] = "/kovagw/kovaapi.asmx/pushRegistration";

// The two push endpoints: form posts outside the gateway envelope, with the same
// reply interpretation. Cheap to make over the context's gateway and user.
class PushApi
{
public:
    // The value holds the notices under "pushList" when the status is a success; it is
    // empty otherwise.
    using HistoryCompletion = Done<QList<model::UserPushHistory>>;

    PushApi(GatewayClient &client, store::UserInfo &userInfo)
        : m_client(client), m_userInfo(userInfo)
    {
    }

    // The history is kept per user, or per device before anyone has logged in: the
    // stored user id, else the stored push token, else the empty text.
    static QString historyUserId(const store::UserInfo &userInfo);

    // "pushRegistration": the device's token for the login name typed at login; "os" is
    // always "0". On success with a JSON reply the token is kept as "pushToken".
    void pushRegistration(const QString &token, const QObject *receiver, Done<> done);

    // "userPushHistory": the notices after `lastNewsId`, the newest when it is empty.
    void userPushHistory(const QString &lastNewsId, const QObject *receiver,
                         HistoryCompletion done);

private:
    GatewayClient &m_client;
    store::UserInfo &m_userInfo;
};

} // namespace kova::gateway
