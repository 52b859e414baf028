#pragma once

#include "GatewayClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kova::store {
class UserInfo;
}

namespace kova::gateway {

namespace api {
inline constexpr char boardsList[] = "getBoardsList";
inline constexpr char boardMsgList[] = "getBoardMsgList";
inline constexpr char addBoardMsg[] = "addBoardMsg";
inline constexpr char deleteBoardMsg[] = "deleteBoardMsg";
inline constexpr char boardReplyMsgList[] = "getBoardReplyMsgList";
inline constexpr char addBoardReplyMsg[] = "addBoardReplyMsg";
inline constexpr char deleteBoardReplyMsg[] = "deleteBoardReplyMsg";
} // namespace api

// The return code of a list reply that has nothing (more) to give; the board takes it
// as a last page, not as a failure.
inline constexpr char16_t noMoreDataCode[] = u"90";

// A list out of a reply: the array under `key` when the reply is a success, or carries
// the no-more-data code, and has JSON. A missing list counts as empty only with that
// code. Anything else (a failure, an HTML page, a list that is not an array of objects)
// gives no list and `why` says what was wrong, for the alert.
std::optional<QJsonArray> acceptedList(const ApiStatus &status, const QString &key, QString *why);

// A page of messages or replies as `acceptedList` reads it: the list, or none and why.
struct ListPage
{
    std::optional<QJsonArray> list;
    QString why;

    bool operator==(const ListPage &) const = default;
};

// The board operations over the gateway client; "userID" is the stored user id or the
// empty text. Each completes once on the main thread, unless `receiver` is gone.
class BoardApi
{
public:
    using Completion = Done<>;

    BoardApi(GatewayClient &client, const store::UserInfo &userInfo)
        : m_client(client), m_userInfo(userInfo)
    {
    }

    // The boards under "boardList"; a failure, or a reply without that list, gives none.
    void getBoardsList(const QObject *receiver, Done<QJsonArray> done);
    void getBoardMsgList(const QString &boardId, const QString &startRow, const QObject *receiver,
                         Done<ListPage> done);
    void addBoardMsg(const QString &boardId, const QString &content, const QString &photo,
                     const QObject *receiver, Completion done);
    void deleteBoardMsg(const QString &msgId, const QObject *receiver, Completion done);
    void getBoardReplyMsgList(const QString &msgId, const QObject *receiver, Done<ListPage> done);
    void addBoardReplyMsg(const QString &msgId, const QString &content, const QString &photo,
                          const QObject *receiver, Completion done);
    void deleteBoardReplyMsg(const QString &replyId, const QObject *receiver, Completion done);

private:
    QString userId() const;
    // The target's id under `idKey` and the user who acts on it.
    QJsonObject byUser(const char *idKey, const QString &id) const;
    // A message or reply as posted: the target's id under `idKey`, the author, text and photo.
    QJsonObject postParams(const char *idKey, const QString &id, const QString &content,
                           const QString &photo) const;
    // An operation whose reply says only whether it was done.
    void statusCall(const char *name, const QJsonObject &params, const QObject *receiver,
                    Completion done);

    GatewayClient &m_client;
    const store::UserInfo &m_userInfo;
};

} // namespace kova::gateway
