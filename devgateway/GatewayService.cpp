/*
 * Carries out the gateway's named operations against SQLite. The constructor maps each API name to
 * a member function. call looks the name up and runs the function inside inTransaction, which
 * commits only an "00" reply and turns a thrown ApiFailure or other exception into a rolled-back
 * coded reply. authorize runs before an operation: it checks the bearer token and the users named
 * in the parameters, then leaves the session's token and user in members that sessionCaller reads.
 * Operations query through run, which throws ApiFailure on SQL errors, and queue notices in
 * m_unsent; publishNotices sends them only after commit.
 */
#include "GatewayService.h"

#include "PushBroker.h"

#include <QJsonDocument>

#include <QDateTime>
#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>

#include <cmath>

namespace kova::gw {

// A string comes back as sent, and a JSON number becomes its text with up to 15 significant
// digits, so 12 gives "12" and 0.5 gives "0.5". Any other type throws badParameter. The message
// says the parameter is missing when the key is absent, and malformed when it holds a bool, null,
// array or object.
QString Params::required(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    throw ApiFailure{code::badParameter, v.isUndefined()
                                             ? QStringLiteral("缺少參數: %1").arg(key)
                                             : QStringLiteral("參數格式錯誤: %1").arg(key)};
}

QString Params::optional(const QString &key, const QString &fallback) const
{
    // An absent key yields the fallback, but a key that is present with the wrong type still
    // throws through required instead of falling back.
    return m_object.contains(key) ? required(key) : fallback;
}

// Stamps the success code and message onto the given data; keys of those names already in data are
// overwritten.
QJsonObject okReply(const QString &message, QJsonObject data)
{
    data.insert(QStringLiteral("returnCode"), code::ok);
    data.insert(QStringLiteral("returnMsg"), message);
    return data;
}

std::optional<double> readNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    // Text that does not parse as a whole, or that parses to infinity or NaN, gives nullopt.
    const double d = value.toString().toDouble(&ok); // C locale, whole text
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<double> readAmount(const QJsonValue &value, double bound)
{
    double amount = 0;
    if (value.isDouble()) {
        amount = value.toDouble();
        // A JSON number passes only with at most three decimals: 12.345 gives 12345 thousandths, a
        // whole number, while 12.3456 gives 12345.6 and is refused. The 1e-6 tolerance absorbs
        // binary rounding such as 0.1 * 1000.
        const double thousandths = amount * 1000;
        if (!std::isfinite(amount) || std::abs(thousandths - std::round(thousandths)) > 1e-6)
            return std::nullopt;
    } else if (value.isString()) {
        // No exponent, sign, spaces or "inf": "1e-300" is no quantity.
        static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}(\\.[0-9]+)?$"));
        QString text = value.toString();
        // The pattern takes up to nine integer digits, then optionally a dot followed by at least
        // one digit, so ".5", "5." and "-1" do not match.
        if (!decimal.match(text).hasMatch())
            return std::nullopt;
        // Trailing zeros after the dot do not count as decimals: "1.2500" is chopped to "1.25",
        // which has two decimals and is accepted, while "1.2345" keeps four and is refused.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.size() - text.indexOf(QLatin1Char('.')) - 1 > 3)
                return std::nullopt;
        }
        amount = text.toDouble();
    } else {
        return std::nullopt;
    }
    // The bound is exclusive and zero is allowed: with maxQuantity, 999999.999 passes and 1000000
    // is refused.
    if (amount < 0 || amount >= bound)
        return std::nullopt;
    return amount;
}

namespace {
// A fixed offset of 28,800,000 ms converts both ways because the zone has no daylight saving.
constexpr qint64 taipeiOffsetMs = 8 * 3600 * 1000;
} // namespace

QDate taipeiDate(qint64 msecsSinceEpoch)
{
    // Shifting the instant by eight hours and reading the UTC date gives the Taipei calendar date,
    // so 16:00 UTC is already the next day in Taipei.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch + taipeiOffsetMs, QTimeZone::utc())
        .date();
}

qint64 taipeiMidnightMs(const QDate &date)
{
    // This is the inverse: midnight of the date read as UTC, minus eight hours, so Taipei midnight
    // falls at 16:00 UTC of the day before.
    return QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() - taipeiOffsetMs;
}

GatewayService::GatewayService(QSqlDatabase db, QString dataDir)
    : m_db(std::move(db)), m_dataDir(std::move(dataDir))
{
    // qMax keeps at least one worker even on a machine with one ideal thread.
    m_passwordChecks.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
    // bind turns a member function pointer into an Operation closure over this, so the table holds
    // uniform callables that are valid only while this service exists.
    auto bind = [this](QJsonObject (GatewayService::*method)(const Params &)) {
        return [this, method](const Params &p) { return (this->*method)(p); };
    };
    // The keys are the API names as clients send them. "login" is absent because it goes through
    // login(), which is why hasOperation tests for it separately.
    m_operations = {
        {QStringLiteral("logout"), bind(&GatewayService::logout)},
        {QStringLiteral("modAppPwd"), bind(&GatewayService::modAppPwd)},
        {QStringLiteral("clientList"), bind(&GatewayService::clientList)},
        {QStringLiteral("ZSD_GET_TVSTZ"), bind(&GatewayService::shippingPointOfCustomer)},
        {QStringLiteral("inco1List"), bind(&GatewayService::inco1List)},
        {QStringLiteral("inco2List"), bind(&GatewayService::inco2List)},
        {QStringLiteral("transportList"), bind(&GatewayService::transportList)},
        {QStringLiteral("orderTypeList"), bind(&GatewayService::orderTypeList)},
        {QStringLiteral("getTvstzList"), bind(&GatewayService::tvstzList)},
        {QStringLiteral("getNoticeGroupUserList"), bind(&GatewayService::noticeGroupUserList)},
        {QStringLiteral("ZSD_GET_MATNR_PRICE"), bind(&GatewayService::priceList)},
        {QStringLiteral("ZSD_GET_CUST_CONTRACT2"), bind(&GatewayService::contracts)},
        {QStringLiteral("ZSD_GET_CUST_CONTRACT1"), bind(&GatewayService::contractItems)},
        {QStringLiteral("ZBAPI_GET_CUSTOMER_CREDIT"), bind(&GatewayService::customerCredit)},
        {QStringLiteral("ZSD_CREATE_EIP_ORDER2"), bind(&GatewayService::createOrders)},
        {QStringLiteral("ZSD_QUERY_ORDER"), bind(&GatewayService::queryOrders)},
        {QStringLiteral("ZSD_GET_SALESORDER"), bind(&GatewayService::salesOrder)},
        {QStringLiteral("ZSD_SALESORDER_MODIFY"), bind(&GatewayService::modifySalesOrder)},
        {QStringLiteral("sendMail"), bind(&GatewayService::sendMail)},
        {QStringLiteral("getBoardsList"), bind(&GatewayService::boardsList)},
        {QStringLiteral("getBoardMsgList"), bind(&GatewayService::boardMsgList)},
        {QStringLiteral("addBoardMsg"), bind(&GatewayService::addBoardMsg)},
        {QStringLiteral("deleteBoardMsg"), bind(&GatewayService::deleteBoardMsg)},
        {QStringLiteral("getBoardReplyMsgList"), bind(&GatewayService::boardReplyMsgList)},
        {QStringLiteral("addBoardReplyMsg"), bind(&GatewayService::addBoardReplyMsg)},
        {QStringLiteral("deleteBoardReplyMsg"), bind(&GatewayService::deleteBoardReplyMsg)},
    };
}

QJsonObject GatewayService::call(const QString &apiName, const QJsonObject &params)
{
    const auto op = m_operations.constFind(apiName);
    // An unknown name is answered with unknownApi without opening a transaction.
    if (op == m_operations.constEnd())
        return {{QStringLiteral("returnCode"), code::unknownApi},
                {QStringLiteral("returnMsg"), QStringLiteral("未知的 ApiName: %1").arg(apiName)}};
    const Params p(params);
    return inTransaction([&] { return (*op)(p); });
}

std::optional<QByteArray> GatewayService::keptReply(const QString &apiName,
                                                    const QJsonObject &params)
{
    // Only the customer list is kept. Every other API, and a clientList whose userID is not a
    // string, gets nothing back, so the caller uses call instead.
    if (apiName != QLatin1String("clientList"))
        return std::nullopt;
    const QJsonValue userId = params.value(QStringLiteral("userID"));
    if (!userId.isString())
        return std::nullopt;
    // Any write through this connection moves the count on; a kept list made before
    // it may be out of date and is made again.
    QSqlQuery count(m_db);
    if (!count.exec(QStringLiteral("SELECT total_changes()")) || !count.next())
        return std::nullopt;
    const qint64 changes = count.value(0).toLongLong();
    const auto kept = m_keptCustomerLists.constFind(userId.toString());
    // A kept reply is reused only when the connection's change count has not moved since it was
    // made; otherwise a fresh reply is built below.
    if (kept != m_keptCustomerLists.constEnd() && kept->changes == changes)
        return kept->bytes;
    const QJsonObject reply = call(apiName, params);
    QByteArray bytes = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    // Only a successful reply is stored; a refusal is returned now and computed again on the next
    // request.
    if (reply.value(QStringLiteral("returnCode")).toString() == code::ok)
        m_keptCustomerLists.insert(userId.toString(), {changes, bytes});
    return bytes;
}

std::optional<QJsonObject> GatewayService::authorize(const QString &apiName,
                                                     const QByteArray &authorization,
                                                     const QJsonObject &params)
{
    // The previous request's session is cleared first, so a login or a refused request never runs
    // with a stale m_sessionUser.
    m_sessionToken.clear();
    m_sessionUser.clear();
    if (apiName == QLatin1String("login"))
        return std::nullopt;
    const auto refuse = [](const QString &returnCode, const QString &message) {
        return QJsonObject{{QStringLiteral("returnCode"), returnCode},
                           {QStringLiteral("returnMsg"), message}};
    };
    static const QByteArray scheme = "bearer ";
    // The scheme is matched case-insensitively on the first seven bytes. Any other header gives an
    // empty token, which is then looked up like any other.
    const QString token = authorization.left(scheme.size()).toLower() == scheme
                              ? QString::fromLatin1(authorization.mid(scheme.size()).trimmed())
                              : QString();
    const std::optional<QString> userId = m_sessions.use(token);
    // When the token maps to no user, the request is refused with noSession before any parameter
    // is looked at.
    if (!userId)
        return refuse(code::noSession, QStringLiteral("登入逾時，請重新登入"));

    QStringList named;
    // Both spellings of the user key are collected. Empty strings and non-string values are
    // ignored, so a request that names nobody passes this check.
    for (const char *key : {"userID", "userId"}) {
        const QJsonValue value = params.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            named << value.toString();
    }
    // For sendMail, every sender in sendMailList must also be the session's user.
    if (apiName == QLatin1String("sendMail")) {
        for (const QJsonValue &mail : params.value(QStringLiteral("sendMailList")).toArray()) {
            const QJsonValue sender = mail.toObject().value(QStringLiteral("userId"));
            if (sender.isString() && !sender.toString().isEmpty())
                named << sender.toString();
        }
    }
    if (!named.isEmpty()) {
        // A user is named by id, or (the push endpoints) by login name; push history
        // also by a device token of the user.
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT user_name FROM users WHERE user_id = ?"));
        q.addBindValue(*userId);
        const QString userName = q.exec() && q.next() ? q.value(0).toString() : QString();
        // Each named user must match the session user by id or by login name; the first one that
        // does not ends the check with a refusal.
        for (const QString &name : std::as_const(named)) {
            if (name == *userId || (!userName.isEmpty() && name == userName))
                continue;
            // For userPushHistory, a name may also be a device token registered under the session
            // user's login name.
            if (apiName == QLatin1String("userPushHistory")) {
                QSqlQuery device(m_db);
                device.prepare(QStringLiteral(
                    "SELECT 1 FROM push_devices WHERE token = ? AND user_account = ?"));
                device.addBindValue(name);
                device.addBindValue(userName);
                if (device.exec() && device.next())
                    continue;
            }
            // A name that belongs to another existing user gets the same noSession refusal as a
            // bad token. A name found nowhere gets the refused code, with the name in the message.
            QSqlQuery known(m_db);
            known.prepare(QStringLiteral("SELECT 1 FROM users WHERE user_id = ? OR user_name = ?"));
            known.addBindValue(name);
            known.addBindValue(name);
            if (known.exec() && known.next())
                return refuse(code::noSession, QStringLiteral("登入逾時，請重新登入"));
            return refuse(code::refused, QStringLiteral("使用者不存在: %1").arg(name));
        }
    }
    // Only a fully accepted request records the token and user that sessionCaller and the
    // operation read next.
    m_sessionToken = token;
    m_sessionUser = *userId;
    return std::nullopt;
}

QJsonObject GatewayService::inTransaction(const std::function<QJsonObject()> &work)
{
    // Notices left by an earlier operation are dropped, so only this transaction's notices can be
    // published.
    m_unsent.clear();
    // If SQLite cannot begin a transaction, the operation does not run at all.
    if (!m_db.transaction())
        return {{QStringLiteral("returnCode"), code::internal},
                {QStringLiteral("returnMsg"), QStringLiteral("資料庫忙碌，請稍候再試")}};
    try {
        QJsonObject reply = work();
        // Success is judged only by the returnCode "00"; any other code rolls back everything the
        // operation wrote.
        if (reply.value(QStringLiteral("returnCode")).toString() == code::ok) {
            // A failed commit is rolled back and reported as internal, and its queued notices are
            // not published.
            if (!m_db.commit()) {
                qWarning() << "commit failed:" << m_db.lastError().text();
                m_db.rollback();
                return {{QStringLiteral("returnCode"), code::internal},
                        {QStringLiteral("returnMsg"), QStringLiteral("資料庫寫入失敗")}};
            }
            // Pushes go out only after the commit, so no device hears of a notice that was rolled
            // back.
            publishNotices();
        } else {
            m_db.rollback();
        }
        return reply;
    } catch (const ApiFailure &failure) {
        // A thrown ApiFailure is answered with its own code and message after the rollback.
        m_db.rollback();
        return {{QStringLiteral("returnCode"), failure.returnCode},
                {QStringLiteral("returnMsg"), failure.returnMsg}};
    } catch (const std::exception &e) {
        // Any other standard exception is logged and answered with the internal code and a generic
        // message.
        m_db.rollback();
        qWarning() << "operation failed:" << e.what();
        return {{QStringLiteral("returnCode"), code::internal},
                {QStringLiteral("returnMsg"), QStringLiteral("系統錯誤")}};
    }
}

QSqlQuery GatewayService::run(const QString &sql, const QVariantList &binds)
{
    // Binds are positional, in list order. The query comes back before its first row and is
    // forward-only, because callers just step through it.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        qWarning() << "prepare failed:" << q.lastError().text() << sql;
        // Both prepare and exec failures throw internal, which inTransaction turns into a
        // rollback.
        throw ApiFailure{code::internal, QStringLiteral("資料庫錯誤")};
    }
    for (const QVariant &v : binds) {
        // A null QString would be bound as SQL NULL; text columns hold '' instead.
        const bool nullText = v.typeId() == QMetaType::QString && v.toString().isNull();
        q.addBindValue(nullText ? QVariant(QStringLiteral("")) : v);
    }
    if (!q.exec()) {
        qWarning() << "query failed:" << q.lastError().text() << sql;
        throw ApiFailure{code::internal, QStringLiteral("資料庫錯誤")};
    }
    return q;
}

QSqlQuery GatewayService::userRow(const QString &userId)
{
    // The returned query sits on the user's row, and callers read its columns by index: value(4)
    // is vkorg.
    QSqlQuery q = run(QStringLiteral("SELECT user_id, user_name, display_name, email, vkorg "
                                     "FROM users WHERE user_id = ?"),
                      {userId});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("使用者不存在: %1").arg(userId)};
    return q;
}

GatewayService::Caller GatewayService::caller(const Params &p, const QString &key)
{
    // Reads the user id from the given key, throwing badParameter when it is missing or not text.
    return caller(p.required(key));
}

GatewayService::Caller GatewayService::sessionCaller(const Params &p)
{
    // A request carrying userID uses it, and authorize has already required it to be the session
    // user; otherwise the user recorded by authorize is used.
    return p.has(QStringLiteral("userID")) ? caller(p) : caller(m_sessionUser);
}

GatewayService::Caller GatewayService::caller(const QString &userId)
{
    // An empty id, as when no session was recorded, is refused before any lookup.
    if (userId.isEmpty())
        throw ApiFailure{code::refused, QStringLiteral("請先登入")};
    return {userId, userRow(userId).value(4).toString()};
}

bool GatewayService::isCustomerOf(const Caller &caller, const QString &kunnr)
{
    // A customer counts only when it is linked to the user and belongs to the user's own sales
    // organisation; a link to a customer of another vkorg is not enough.
    return run(QStringLiteral("SELECT 1 FROM user_customers uc JOIN customers c ON c.kunnr = "
                              "uc.kunnr WHERE uc.user_id = ? AND uc.kunnr = ? AND c.vkorg = ?"),
               {caller.userId, kunnr, caller.vkorg})
        .next();
}

void GatewayService::requireCustomer(const Caller &caller, const QString &kunnr)
{
    if (!isCustomerOf(caller, kunnr))
        throw ApiFailure{code::refused,
                         QStringLiteral("使用者 %1 無權處理客戶 %2").arg(caller.userId, kunnr)};
}

void GatewayService::requireOrder(const Caller &caller, const QString &vbeln)
{
    // Looks up the order's customer, then applies the same ownership test as requireCustomer.
    QSqlQuery q = run(QStringLiteral("SELECT kunnr FROM orders WHERE vbeln = ?"), {vbeln});
    // Orders of other users' customers are not shown to exist.
    if (!q.next() || !isCustomerOf(caller, q.value(0).toString()))
        throw ApiFailure{code::refused, QStringLiteral("訂單不存在: %1").arg(vbeln)};
}

QString GatewayService::nextNumber(const QString &counter)
{
    // The increment and the read run inside the operation's transaction, so two numbers drawn in
    // one call differ and a rolled-back call leaves the counter unchanged. An unknown counter name
    // updates nothing and then throws internal.
    run(QStringLiteral("UPDATE counters SET value = value + 1 WHERE name = ?"), {counter});
    QSqlQuery q = run(QStringLiteral("SELECT value FROM counters WHERE name = ?"), {counter});
    if (!q.next())
        throw ApiFailure{code::internal, QStringLiteral("編號計數器遺失: %1").arg(counter)};
    // The value is zero-padded to ten digits, so 13 becomes 0000000013; longer values are not cut.
    return QStringLiteral("%1").arg(q.value(0).toLongLong(), 10, 10, QLatin1Char('0'));
}

void GatewayService::pushNotice(const QString &userId, const QString &title, const QString &content)
{
    // The start date is Taipei wall time, UTC plus eight hours, written as yyyy/MM/dd HH:mm.
    const QString now = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).toString(
        QStringLiteral("yyyy/MM/dd HH:mm"));
    const QSqlQuery insert = run(
        QStringLiteral("INSERT INTO push_notices (user_id, title, content, start_date, end_date, "
                       "source_id, upload_image, type) VALUES (?, ?, ?, ?, '', 'SAP', '', '1')"),
        {userId, title, content, now});
    // The new row's id becomes the notice's newsId, and the notice waits in m_unsent until
    // inTransaction commits.
    m_unsent.append({userId, insert.lastInsertId().toString(), title});
}

void GatewayService::publishNotices()
{
    // The queue is emptied even when there is no publisher, so notices never carry over into a
    // later transaction.
    const QList<Notice> notices = std::exchange(m_unsent, {});
    if (!m_publisher)
        return;
    for (const Notice &notice : notices) {
        // Each push carries the title as the alert and the notice's row id as newsId; it is
        // serialised once and sent to every matching device.
        const QJsonObject aps{{QStringLiteral("alert"), notice.title},
                              {QStringLiteral("sound"), QStringLiteral("default")}};
        const QByteArray payload =
            QJsonDocument(QJsonObject{{QStringLiteral("aps"), aps},
                                      {QStringLiteral("newsId"), notice.newsId}})
                .toJson(QJsonDocument::Compact);
        try {
            // A device belongs to the login name it was last registered with.
            QSqlQuery devices =
                notice.userId.isEmpty()
                    ? run(QStringLiteral("SELECT token FROM push_devices"))
                    : run(QStringLiteral("SELECT d.token FROM push_devices d JOIN users u ON "
                                         "u.user_name = d.user_account WHERE u.user_id = ?"),
                          {notice.userId});
            // An empty userId marks a notice to everybody, so every registered device gets the
            // payload.
            while (devices.next())
                m_publisher->publish(devices.value(0).toString(), payload);
        } catch (const ApiFailure &) {
            // Committed and kept in the history already; only the push is lost.
            qWarning() << "notice" << notice.newsId << "not pushed: the devices are unreadable";
        }
    }
}

} // namespace kova::gw
