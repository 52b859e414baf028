/*
 * Runs the message-board operations: the board list, pages of messages and replies, and posting or
 * deleting either. Paged lists go through `pageUnder`, which checks each reply with `acceptedList`
 * and hands the caller a `ListPage` alongside the unchanged status. Posts and deletions report
 * only their status through `statusCall`. Most requests carry the current "userID", but the two
 * page queries do not.
 */
#include "BoardApi.h"

#include "platform/Localized.h"
#include "store/UserInfo.h"

namespace kova::gateway {

// Accepts a success or the no-more-data code, and only with reply data. Otherwise `*why` gets the
// gateway's message. `why` must not be null.
std::optional<QJsonArray> acceptedList(const ApiStatus &status, const QString &key, QString *why)
{
    const bool noMoreData = status.returnCode == QStringView(noMoreDataCode);
    if (!(status.isSuccess || noMoreData) || !status.returnJson) {
        *why = status.message;
        return std::nullopt;
    }
    const QJsonValue list = status.object().value(key);
    // Only at the end of the data may the key be missing, which gives an empty last page. A
    // success without it is a format error.
    if (list.isUndefined() && noMoreData)
        return QJsonArray();
    if (!list.isArray()) {
        *why = localized("伺服器回覆的資料格式不正確");
        return std::nullopt;
    }
    const QJsonArray array = list.toArray();
    // A single non-object element rejects the whole page, not just that entry.
    for (const QJsonValue &element : array) {
        if (!element.isObject()) {
            *why = localized("伺服器回覆的資料格式不正確");
            return std::nullopt;
        }
    }
    return array;
}

namespace {

// Every reply is read, not only a success: the no-more-data code carries a last page.
GatewayClient::Completion pageUnder(const char *key, Done<ListPage> done)
{
    // `key` is kept as a raw pointer, so it must outlive the request; every caller passes a string
    // literal.
    return [done = std::move(done), key](const Reply<GatewayClient::Exchange> &reply) {
        if (!done)
            return;
        ListPage page;
        page.list = acceptedList(reply.status, QLatin1String(key), &page.why);
        // The status goes through unchanged, so the caller can tell the last page by its
        // no-more-data code.
        done({reply.status, page});
    };
}

} // namespace

QString BoardApi::userId() const
{
    // Empty text when no user id is stored.
    return m_userInfo.userIdOrEmpty();
}

void BoardApi::getBoardsList(const QObject *receiver, Done<QJsonArray> done)
{
    m_client.call(QLatin1String(api::boardsList), QJsonObject{{QStringLiteral("userID"), userId()}},
                  receiver, decoded(std::move(done), [](const ApiStatus &status) {
                      // A success without data, or with "boardList" missing or not an array, gives
                      // an empty list.
                      return status.returnJson
                                 ? status.object().value(QLatin1String("boardList")).toArray()
                                 : QJsonArray();
                  }));
}

void BoardApi::getBoardMsgList(const QString &boardId, const QString &startRow,
                               const QObject *receiver, Done<ListPage> done)
{
    m_client.call(
        QLatin1String(api::boardMsgList),
        QJsonObject{{QStringLiteral("boardID"), boardId}, {QStringLiteral("startRow"), startRow}},
        receiver, pageUnder("boardMsgList", std::move(done)));
}

QJsonObject BoardApi::byUser(const char *idKey, const QString &id) const
{
    // The item's id under the caller's key, plus the current user.
    return {{QLatin1String(idKey), id}, {QStringLiteral("userID"), userId()}};
}

QJsonObject BoardApi::postParams(const char *idKey, const QString &id, const QString &content,
                                 const QString &photo) const
{
    QJsonObject params = byUser(idKey, id);
    params.insert(QStringLiteral("postContent"), content);
    // The photo is always sent, even as empty text.
    params.insert(QStringLiteral("postPhoto"), photo);
    return params;
}

void BoardApi::statusCall(const char *name, const QJsonObject &params, const QObject *receiver,
                          Completion done)
{
    m_client.call(QLatin1String(name), params, receiver, statusOnly(std::move(done)));
}

void BoardApi::addBoardMsg(const QString &boardId, const QString &content, const QString &photo,
                           const QObject *receiver, Completion done)
{
    statusCall(api::addBoardMsg, postParams("boardID", boardId, content, photo), receiver,
               std::move(done));
}

void BoardApi::deleteBoardMsg(const QString &msgId, const QObject *receiver, Completion done)
{
    statusCall(api::deleteBoardMsg, byUser("msgID", msgId), receiver, std::move(done));
}

void BoardApi::getBoardReplyMsgList(const QString &msgId, const QObject *receiver,
                                    Done<ListPage> done)
{
    m_client.call(QLatin1String(api::boardReplyMsgList),
                  QJsonObject{{QStringLiteral("msgID"), msgId}}, receiver,
                  pageUnder("boardReplyMsgList", std::move(done)));
}

void BoardApi::addBoardReplyMsg(const QString &msgId, const QString &content, const QString &photo,
                                const QObject *receiver, Completion done)
{
    statusCall(api::addBoardReplyMsg, postParams("msgID", msgId, content, photo), receiver,
               std::move(done));
}

void BoardApi::deleteBoardReplyMsg(const QString &replyId, const QObject *receiver, Completion done)
{
    // Replies are addressed by "remsgID", while messages use "msgID".
    statusCall(api::deleteBoardReplyMsg, byUser("remsgID", replyId), receiver, std::move(done));
}

} // namespace kova::gateway
