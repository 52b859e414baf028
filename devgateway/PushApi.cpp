// The two push form endpoints.
#include "GatewayService.h"
#include "PushBroker.h"

#include <QDateTime>
#include <QSqlQuery>

namespace kova::gw {

namespace {
// Upper bound on notices in one history reply; the client asks for the next page by sending the
// smallest newsId it has as lastNewsId.
constexpr int pushPageSize = 10;
}

// Stores a device token under a user's login name, or moves it there, and for a logged-in caller
// also admits the token at the push broker; all of it runs inside inTransaction.
QJsonObject GatewayService::pushRegistration(const QJsonObject &fields)
{
    return inTransaction([&] {
        const Params p(fields);
        const QString token = p.required(QStringLiteral("token"));
        const QString named = p.required(QStringLiteral("userId"));
        const QString os = p.required(QStringLiteral("os"));
        // A whitespace-only token is refused before any user lookup.
        if (token.trimmed().isEmpty())
            throw ApiFailure{code::badParameter, QStringLiteral("參數格式錯誤: token")};
        // One rule for every device: registered under its user's login name, whether the
        // request names the user by login name or by id. The user is the session's.
        QSqlQuery user =
            m_sessionUser.isEmpty()
                ? run(QStringLiteral("SELECT user_name FROM users WHERE user_id = ? OR "
                                     "user_name = ?"),
                      {named, named})
                : run(QStringLiteral("SELECT user_name FROM users WHERE user_id = ?"),
                      {m_sessionUser});
        // Without a session, userId may match either column, so "42" finds the user with id 42 or
        // the user named "42"; with a session the lookup ignores userId, yet the error still
        // quotes it.
        if (!user.next())
            throw ApiFailure{code::refused, QStringLiteral("使用者不存在: %1").arg(named)};
        const QString account = user.value(0).toString();
        // Upsert keyed on the token keeps one row per token, so a device registering for another
        // account moves to it and gets a new timestamp.
        run(QStringLiteral("INSERT INTO push_devices (token, user_account, os, registered_ms) "
                           "VALUES (?, ?, ?, ?) ON CONFLICT(token) DO UPDATE SET "
                           "user_account = excluded.user_account, os = excluded.os, "
                           "registered_ms = excluded.registered_ms"),
            {token, account, os, QDateTime::currentMSecsSinceEpoch()});
        // A logged-in device gets its own account at the push broker.
        QJsonObject broker;
        // Anonymous registrations and gateways without a publisher get a plain reply; the device
        // row is stored either way.
        if (m_publisher && !m_sessionUser.isEmpty()) {
            const QString password = m_publisher->admitDevice(token);
            // admitDevice gives empty text for a token isTopicSafe rejects, so such a device is
            // registered but receives no broker credentials.
            if (!password.isEmpty())
                broker = {{QStringLiteral("brokerUser"), token},
                          {QStringLiteral("brokerPassword"), password}};
        }
        return okReply(QStringLiteral("註冊成功"), broker);
    });
}

// Returns one page, newest first, of notices addressed to everyone or to the user that the userId
// field leads to.
QJsonObject GatewayService::userPushHistory(const QJsonObject &fields)
{
    return inTransaction([&] {
        const Params p(fields);
        // The client sends the user id, or its push token when nobody is logged in.
        const QString userId = p.required(QStringLiteral("userId"));
        // Required, but may be empty: empty asks for the first page.
        const QString last = p.required(QStringLiteral("lastNewsId"));
        // No upper bound for the first page, since every news_id is below the largest qint64.
        qint64 before = std::numeric_limits<qint64>::max();
        if (!last.isEmpty()) {
            bool ok = false;
            // "120" gives before = 120 and a page of notices 119 downward; "12a" fails parsing and
            // is refused.
            before = last.toLongLong(&ok);
            if (!ok)
                throw ApiFailure{code::badParameter, QStringLiteral("參數格式錯誤: lastNewsId")};
        }
        // The same userId is bound three times: as a user id, as a login name through users, and
        // as a push token through push_devices to the user it is registered under; user_id ''
        // marks a notice for everyone.
        QSqlQuery q = run(
            QStringLiteral(
                "SELECT news_id, content, end_date, start_date, title, source_id, upload_image, "
                "type FROM push_notices WHERE news_id < ? AND (user_id = '' OR user_id = ? OR "
                "user_id = (SELECT user_id FROM users WHERE user_name = ?) OR user_id IN "
                "(SELECT u.user_id FROM push_devices d JOIN users u ON u.user_name = "
                "d.user_account WHERE d.token = ?)) ORDER BY news_id DESC LIMIT ?"),
            {before, userId, userId, userId, pushPageSize});
        QJsonArray list;
        while (q.next()) {
            // Every column goes out as text, the ids included.
            list.append(QJsonObject{{QStringLiteral("newsId"), q.value(0).toString()},
                                    {QStringLiteral("content"), q.value(1).toString()},
                                    {QStringLiteral("endDate"), q.value(2).toString()},
                                    {QStringLiteral("startDate"), q.value(3).toString()},
                                    {QStringLiteral("title"), q.value(4).toString()},
                                    {QStringLiteral("sourceId"), q.value(5).toString()},
                                    {QStringLiteral("uploadImage"), q.value(6).toString()},
                                    {QStringLiteral("type"), q.value(7).toString()}});
        }
        return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("pushList"), list}});
    });
}

// Sends a notice to one user, found by id or login name, or with an empty user to nobody in
// particular, and replies with a news id.
QJsonObject GatewayService::sendPush(const QString &user, const QString &title,
                                     const QString &content)
{
    return inTransaction([&] {
        // Only the title must be non-blank; empty content passes.
        if (title.trimmed().isEmpty())
            throw ApiFailure{code::badParameter, QStringLiteral("缺少參數: title")};
        QString userId;
        if (!user.isEmpty()) {
            QSqlQuery q =
                run(QStringLiteral("SELECT user_id FROM users WHERE user_id = ? OR user_name = ?"),
                    {user, user});
            if (!q.next())
                throw ApiFailure{code::refused, QStringLiteral("使用者不存在: %1").arg(user)};
            // The stored user id is passed on even when the caller named the user by login name.
            userId = q.value(0).toString();
        }
        // Reached with an empty userId when no user was named, which the history query's user_id =
        // '' case shows to everyone.
        pushNotice(userId, title, content);
        // The highest news_id, read after pushNotice inside the same transaction; on an empty
        // table MAX gives NULL and the reply's newsId is empty text.
        QSqlQuery id = run(QStringLiteral("SELECT MAX(news_id) FROM push_notices"));
        id.next();
        return okReply(QStringLiteral("已推播"),
                       {{QStringLiteral("newsId"), id.value(0).toString()}});
    });
}

} // namespace kova::gw
