/*
 * Sends the two push requests as form posts and turns their replies into completions. Registration
 * sends the device token with the stored account name. On success it stores the token and, if the
 * reply carries one, a broker account. History asks for notices after a given id under an identity
 * that falls back from user id to push token.
 */
#include "PushApi.h"

#include "store/UserInfo.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kova::gateway {

QString PushApi::historyUserId(const store::UserInfo &userInfo)
{
    // With no user id but a stored token, the token is used; with neither, the empty string is
    // sent.
    if (const auto id = userInfo.userId())
        return *id;
    return userInfo.pushToken().value_or(QString());
}

void PushApi::pushRegistration(const QString &token, const QObject *receiver, Done<> done)
{
    // "userId" here is the stored account name, not the id that `historyUserId` uses.
    const QList<QPair<QString, QString>> fields{
        {QStringLiteral("token"), token},
        {QStringLiteral("userId"), m_userInfo.userAccount().value_or(QString())},
        {QStringLiteral("os"), QStringLiteral("0")},
    };
    m_client.postForm(QLatin1String(pushRegistrationPath), fields, receiver,
                      [&userInfo = m_userInfo, token, done = std::move(done)](const auto &reply) {
                          if (reply.status.isSuccess) {
                              userInfo.setPushToken(token);
                              // The gateway may hand the device its own broker account;
                              // without one it connects as before.
                              const QJsonObject o = reply.status.object();
                              const QString user = o.value(QLatin1String("brokerUser")).toString();
                              const QString password =
                                  o.value(QLatin1String("brokerPassword")).toString();
                              // Both values must be non-empty; a reply with only one leaves any
                              // stored broker account as it was.
                              if (!user.isEmpty() && !password.isEmpty())
                                  userInfo.setPushBrokerAccount(user, password);
                          }
                          // A null completion is allowed. The status is passed on whether or not
                          // registration succeeded.
                          if (done)
                              done({reply.status, {}});
                      });
}

void PushApi::userPushHistory(const QString &lastNewsId, const QObject *receiver,
                              HistoryCompletion done)
{
    const QList<QPair<QString, QString>> fields{
        {QStringLiteral("userId"), historyUserId(m_userInfo)},
        {QStringLiteral("lastNewsId"), lastNewsId},
    };
    m_client.postForm(QLatin1String(userPushHistoryPath), fields, receiver,
                      decoded(std::move(done), [](const ApiStatus &status) {
                          QList<model::UserPushHistory> page;
                          // On failure, `object()` is empty and the page comes out empty. A
                          // non-array "pushList" also gives an empty page, and every entry is
                          // read, object or not.
                          const QJsonArray list =
                              status.object().value(QLatin1String("pushList")).toArray();
                          for (const QJsonValue &v : list)
                              page.append(model::UserPushHistory::fromJson(v));
                          return page;
                      }));
}

} // namespace kova::gateway
