// login, password change and the customer list.
#include "GatewayService.h"
#include "PasswordHash.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace kova::gw {

namespace {
// True only for exactly 32 hex digits in either case; the anchors make a 31- or 33-character
// string, or one with a space, fail.
bool isMd5Hex(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return pattern.match(text).hasMatch();
}
} // namespace

// Reads the user's row on the calling thread, then runs the slow digest check through
// m_passwordChecks. The answer comes back through a queued call on m_loginReplies, so done and the
// throttle and session updates run in that object's thread, not inside the check.
void GatewayService::login(const QJsonObject &params, const QString &address,
                           std::function<void(const QJsonObject &)> done)
{
    // Captures done by reference, so it may be used only before done is moved into the check's
    // closure below.
    const auto refuse = [&](const QString &returnCode, const QString &message) {
        done({{QStringLiteral("returnCode"), returnCode}, {QStringLiteral("returnMsg"), message}});
    };
    QString userName;
    QString password;
    try {
        const Params p(params);
        userName = p.required(QStringLiteral("user_name"));
        password = p.required(QStringLiteral("password"));
    } catch (const ApiFailure &failure) {
        return refuse(failure.returnCode, failure.returnMsg);
    }
    // The throttle is asked before the database, so a blocked caller costs neither a query nor a
    // digest check; failures are recorded after the check, successes clear the name.
    if (!m_loginThrottle.allows(userName, address))
        return refuse(code::tooManyAttempts, QStringLiteral("嘗試次數過多，請稍後再試"));

    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT u.user_id, u.display_name, u.email, u.password_hash, "
                             "s.bukrs, u.vkorg, c.name, s.name FROM users u "
                             "JOIN sales_orgs s ON s.vkorg = u.vkorg "
                             "JOIN companies c ON c.bukrs = s.bukrs WHERE u.user_name = ?"));
    q.addBindValue(userName);
    if (!q.exec())
        return refuse(code::internal, QStringLiteral("資料庫錯誤"));
    // A missing row does not return early; the unknown name goes on through the same check as a
    // known one.
    const bool known = q.next();
    // An unknown name costs the same check as a wrong password: the answer's time does
    // not tell which names exist.
    static const QString unknownUser = hashPasswordDigest(QString(32, QLatin1Char('0')));
    // Column 3 is u.password_hash, the fourth column of the SELECT.
    const QString stored = known ? q.value(3).toString() : unknownUser;
    QJsonObject reply;
    QString userId;
    if (known) {
        userId = q.value(0).toString();
        reply = {{QStringLiteral("appUserInfo"),
                  QJsonObject{{QStringLiteral("userID"), userId},
                              {QStringLiteral("userName"), q.value(1).toString()},
                              {QStringLiteral("email"), q.value(2).toString()}}},
                 {QStringLiteral("bukrs"), q.value(4).toString()},
                 {QStringLiteral("vkorg"), q.value(5).toString()},
                 {QStringLiteral("bukrsName"), q.value(6).toString()},
                 {QStringLiteral("vkorgName"), q.value(7).toString()}};
    }
    // Everything is captured by value or moved, since the query and this call's locals are gone
    // when the check runs.
    m_passwordChecks.start([this, password, stored, known, userName, address, userId, reply,
                            done = std::move(done)]() mutable {
        // The digest check runs first, so it always runs; known then refuses an unknown name
        // whatever the check returned.
        const bool matches = verifyPasswordDigest(password, stored) && known;
        QMetaObject::invokeMethod(
            &m_loginReplies,
            [this, matches, userName, address, userId, reply = std::move(reply),
             done = std::move(done)]() mutable {
                if (!matches) {
                    m_loginThrottle.failed(userName, address);
                    return done({{QStringLiteral("returnCode"), code::refused},
                                 {QStringLiteral("returnMsg"), QStringLiteral("帳號或密碼錯誤")}});
                }
                m_loginThrottle.succeeded(userName);
                // Opening a session can fail even after a correct password; the throttle has
                // already counted the success by then.
                const std::optional<QString> token = m_sessions.open(userId);
                if (!token)
                    return done({{QStringLiteral("returnCode"), code::internal},
                                 {QStringLiteral("returnMsg"), QStringLiteral("系統錯誤")}});
                // The token is added to the reply built from the row, so a successful login
                // answers with the user, company and sales-org fields plus sessionToken.
                reply.insert(QStringLiteral("sessionToken"), *token);
                done(okReply(QStringLiteral("登入成功"), reply));
            },
            Qt::QueuedConnection);
    });
}

// Moves the session and throttle clocks by the same ms, so their expiries stay in step.
void GatewayService::advanceClock(qint64 ms)
{
    m_sessions.advanceClock(ms);
    m_loginThrottle.advanceClock(ms);
}

QJsonObject GatewayService::modAppPwd(const Params &p)
{
    // The client leaves "userID" out when nobody is logged in.
    const QString userId = p.optional(QStringLiteral("userID"));
    const QString password = p.required(QStringLiteral("password"));
    const QString newPassword = p.required(QStringLiteral("newPassword"));
    // The missing-login check comes before the format check, so a logged-out caller gets refused
    // rather than badParameter.
    if (userId.isEmpty())
        throw ApiFailure{code::refused, QStringLiteral("請先登入再修改密碼")};
    // newPassword must already be a 32-hex digest, the same form the stored hash is checked
    // against.
    if (!isMd5Hex(newPassword))
        throw ApiFailure{code::badParameter, QStringLiteral("參數格式錯誤: newPassword")};
    QSqlQuery q =
        run(QStringLiteral("SELECT password_hash FROM users WHERE user_id = ?"), {userId});
    // A userID with no row is refused with the id in the message, before any password check.
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("使用者不存在: %1").arg(userId)};
    if (!verifyPasswordDigest(password, q.value(0).toString()))
        throw ApiFailure{code::refused, QStringLiteral("原密碼錯誤")};
    const QString hash = hashPasswordDigest(newPassword);
    if (hash.isEmpty())
        throw ApiFailure{code::internal, QStringLiteral("系統錯誤")};
    // password_md5 is emptied, so only the new hash is left to check against.
    run(QStringLiteral("UPDATE users SET password_hash = ?, password_md5 = '' WHERE user_id = ?"),
        {hash, userId});
    // Whoever knew the old password is logged out; the session that changed it goes on.
    m_sessions.endAllOf(userId, m_sessionToken);
    return okReply(QStringLiteral("密碼修改成功"));
}

QJsonObject GatewayService::logout(const Params &)
{
    // Ends only the session of the token this request came with.
    m_sessions.end(m_sessionToken);
    return okReply(QStringLiteral("已登出"));
}

QJsonObject GatewayService::clientList(const Params &p)
{
    const QString userId = p.required(QStringLiteral("userID"));
    userRow(userId);
    // ORDER BY kunnr keeps the list in the same order on every call.
    QSqlQuery q = run(
        QStringLiteral("SELECT c.cust_id, c.kunnr, c.name1, c.name2, c.city1, c.stceg, c.street, "
                       "c.tel_number, c.tel_extens, c.fax_number, c.fax_extens, c.loevm, c.lzone, "
                       "c.bzirk, c.bukrs, c.vkorg FROM user_customers uc "
                       "JOIN customers c ON c.kunnr = uc.kunnr WHERE uc.user_id = ? "
                       "ORDER BY c.kunnr"),
        {userId});
    // Position i names column i of the SELECT above: custID for c.cust_id, telNumber for
    // c.tel_number; a new column needs its key at the same place.
    static const QStringList keys = {
        QStringLiteral("custID"),    QStringLiteral("kunnr"),     QStringLiteral("name1"),
        QStringLiteral("name2"),     QStringLiteral("city1"),     QStringLiteral("stceg"),
        QStringLiteral("street"),    QStringLiteral("telNumber"), QStringLiteral("telExtens"),
        QStringLiteral("faxNumber"), QStringLiteral("faxExtens"), QStringLiteral("loevm"),
        QStringLiteral("lzone"),     QStringLiteral("bzirk"),     QStringLiteral("bukrs"),
        QStringLiteral("vkorg")};
    QJsonArray list;
    while (q.next()) {
        QJsonObject customer;
        // Every column goes out as a string; a NULL becomes an empty string.
        for (int i = 0; i < keys.size(); ++i)
            customer.insert(keys[i], q.value(i).toString());
        list.append(customer);
    }
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("custList"), list}});
}

} // namespace kova::gw
