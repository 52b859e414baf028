#pragma once

#include "LoginThrottle.h"
#include "Sessions.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThreadPool>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kova::gw {

class PushPublisher;

// Return codes of the gateway's own refusals.
namespace code {
inline const QString ok = QStringLiteral("00");
inline const QString refused = QStringLiteral("01");      // business refusal
inline const QString badParameter = QStringLiteral("02"); // missing or malformed parameter
inline const QString unknownApi = QStringLiteral("03");
inline const QString badRequest = QStringLiteral("04"); // envelope or Body not JSON
inline const QString noSession =
    QStringLiteral("05"); // token missing, unknown, expired, other user
// Too many failed logins: wait and try again.
inline const QString tooManyAttempts = QStringLiteral("06");
inline const QString internal = QStringLiteral("99");
} // namespace code

// Thrown inside an operation; the dispatcher rolls the transaction back and
// answers with the code and message.
struct ApiFailure
{
    QString returnCode;
    QString returnMsg;
};

// The parameters of one operation ("Body" of the envelope, or the form fields).
class Params
{
public:
    explicit Params(QJsonObject object) : m_object(std::move(object)) {}

    bool has(const QString &key) const { return m_object.contains(key); }
    // Strings as sent; a number is accepted as its decimal text.
    QString required(const QString &key) const;
    QString optional(const QString &key, const QString &fallback = {}) const;
    QJsonValue value(const QString &key) const { return m_object.value(key); }

private:
    QJsonObject m_object;
};

// Ten digits with leading zeros, as SAP keeps document numbers ("10000013" finds 0010000013).
QString sapNumber(const QString &number);

QJsonObject okReply(const QString &message, QJsonObject data = {});

// Decimal text or JSON number; nullopt when it is neither.
std::optional<double> readNumber(const QJsonValue &value);

// A quantity or price as SAP keeps it: plain decimal text ("12.5") or a JSON number,
// not negative, at most three decimals, below the bound; nullopt otherwise.
std::optional<double> readAmount(const QJsonValue &value, double bound);
inline constexpr double maxQuantity = 1e6;
inline constexpr double maxPrice = 1e7;

// The producer's SAP runs on Taiwan time (UTC+8, no daylight saving).
QDate taipeiDate(qint64 msecsSinceEpoch);
qint64 taipeiMidnightMs(const QDate &date);

// The gateway's business: every named operation, run against SQLite. One call,
// one transaction; nothing escapes as an exception.
class GatewayService
{
public:
    GatewayService(QSqlDatabase db, QString dataDir);

    bool hasOperation(const QString &apiName) const
    {
        return apiName == QLatin1String("login") || m_operations.contains(apiName);
    }
    QJsonObject call(const QString &apiName, const QJsonObject &params);
    // The reply as bytes for an operation whose long reply is kept between requests
    // (a user's customer list: tens of thousands of rows that rarely change); nothing
    // for the others.
    std::optional<QByteArray> keptReply(const QString &apiName, const QJsonObject &params);

    // Every operation but "login" runs in a session: `authorization` is the request's
    // "Authorization" header ("Bearer <token>"), and every user the parameters name
    // ("userID", "userId", the senders of "sendMailList") must be the session's user.
    // The refusal when it may not run; nothing when it may, and the operation that
    // follows runs in that session.
    std::optional<QJsonObject> authorize(const QString &apiName, const QByteArray &authorization,
                                         const QJsonObject &params);
    Sessions &sessions() { return m_sessions; }
    // "login" of a client at `address`: the password is checked on a worker thread, so
    // that a flood of logins leaves the gateway's thread free for everybody else.
    // `done` runs on the gateway's thread (not at all once the service is gone).
    void login(const QJsonObject &params, const QString &address,
               std::function<void(const QJsonObject &)> done);
    // Development: moves the clock of sessions and login limits forward.
    void advanceClock(qint64 ms);

    // Form endpoints.
    QJsonObject pushRegistration(const QJsonObject &fields);
    QJsonObject userPushHistory(const QJsonObject &fields);

    // Development commands.
    bool recordDelivery(const QString &vbeln, double quantity, QString *message);
    bool generateCustomers(int count, const QString &userName, QString *message);
    QJsonArray outbox();
    // Every sales order kept, oldest first, with the line ids it was placed under.
    QJsonArray placedOrders();
    // A notice for one user (user id or login name; empty: everybody), as SAP would push it.
    QJsonObject sendPush(const QString &user, const QString &title, const QString &content);
    // Each notice kept from now on also goes to every device of its user (of
    // everybody, for a notice to all) through the push broker, once it is committed.
    void setPushPublisher(PushPublisher *publisher) { m_publisher = publisher; }
    PushPublisher *pushPublisher() const { return m_publisher; }

    QString dataDir() const { return m_dataDir; }
    // Where the gateway is reached; photo URLs start with it.
    void setBaseUrl(const QString &url) { m_baseUrl = url; }
    // Draws the demo users' portraits that are not on disk yet; how many are ready.
    int prepareDemoPictures();
    // A demo photo ("demo-*.jpg") named in the database is drawn the first time it is
    // asked for, in the size the database gives; whether the file is there now.
    bool ensureDemoPhoto(const QString &name);

private:
    struct KeptReply
    {
        qint64 changes = -1; // the database's change count it was made at
        QByteArray bytes;
    };
    QHash<QString, KeptReply> m_keptCustomerLists;

    using Operation = std::function<QJsonObject(const Params &)>;
    QJsonObject inTransaction(const std::function<QJsonObject()> &work);
    QSqlQuery run(const QString &sql, const QVariantList &binds = {});
    // The row of a known user, or an "01" refusal.
    QSqlQuery userRow(const QString &userId);

    // The user an operation acts for ("userID"): a known user, else a refusal.
    struct Caller
    {
        QString userId;
        QString vkorg;
    };
    Caller caller(const Params &p, const QString &key = QStringLiteral("userID"));
    Caller caller(const QString &userId);
    // The "userID" when the request names one, else the session's user: operations whose
    // requests name nobody still act for someone.
    Caller sessionCaller(const Params &p);
    // Customers are the caller's own and of the caller's sales organisation.
    bool isCustomerOf(const Caller &caller, const QString &kunnr);
    // An "01" refusal unless the customer is the caller's.
    void requireCustomer(const Caller &caller, const QString &kunnr);
    // An order of one of the caller's customers, or the same refusal as for no order.
    void requireOrder(const Caller &caller, const QString &vbeln);
    // A board of the caller's sales organisation or of everybody.
    void requireBoard(const Caller &caller, const QString &boardId);

    // Account and reference data.
    QJsonObject logout(const Params &p);
    QJsonObject modAppPwd(const Params &p);
    QJsonObject clientList(const Params &p);
    QJsonObject shippingPointOfCustomer(const Params &p);
    QJsonObject inco1List(const Params &p);
    QJsonObject inco2List(const Params &p);
    QJsonObject transportList(const Params &p);
    QJsonObject orderTypeList(const Params &p);
    QJsonObject tvstzList(const Params &p);
    QJsonObject noticeGroupUserList(const Params &p);

    // Orders.
    QJsonObject priceList(const Params &p);
    QJsonObject contracts(const Params &p);
    QJsonObject contractItems(const Params &p);
    QJsonObject customerCredit(const Params &p);
    QJsonObject createOrders(const Params &p);
    QJsonObject queryOrders(const Params &p);
    QJsonObject salesOrder(const Params &p);
    QJsonObject modifySalesOrder(const Params &p);
    QJsonObject sendMail(const Params &p);

    // Message board.
    QJsonObject boardsList(const Params &p);
    QJsonObject boardMsgList(const Params &p);
    QJsonObject addBoardMsg(const Params &p);
    QJsonObject deleteBoardMsg(const Params &p);
    QJsonObject boardReplyMsgList(const Params &p);
    QJsonObject addBoardReplyMsg(const Params &p);
    QJsonObject deleteBoardReplyMsg(const Params &p);

    QJsonObject placeLine(const QJsonValue &line, const Caller &caller);
    // Why the line's codes are not in the reference data; empty when they all are.
    QString checkLineCodes(const QJsonObject &line, const QString &vkorg,
                           const QString &customerBzirk);
    double availableCredit(const QString &kunnr);
    std::optional<double> listPrice(const QString &vkorg, const QString &bzirk,
                                    const QString &inco1, const QString &auart,
                                    const QString &matnr);
    QJsonObject orderObject(const QSqlQuery &row) const;
    QString nextNumber(const QString &counter);
    void pushNotice(const QString &userId, const QString &title, const QString &content);
    void publishNotices();
    // The file name under DATA/photos, empty for no photo; *error set when unusable.
    QString storePhoto(const QString &base64, QString *error);
    // A message or reply as posted: author checked, text required, photo stored.
    struct StoredPost
    {
        QString userId;
        QString content;
        QString photo; // file name, empty for none
        QSize photoSize{0, 0};
    };
    StoredPost takePost(const Params &p, const QString &emptyContentText);
    QJsonObject postObject(const QSqlQuery &row, const QJsonArray &replies, int replyTotal) const;
    QJsonArray replies(const QString &msgId, bool newestFirst);

    QSqlDatabase m_db;
    QString m_dataDir;
    QString m_baseUrl;
    QHash<QString, Operation> m_operations;
    QHash<QString, QString> m_headshots; // user id -> file name under DATA/photos
    PushPublisher *m_publisher = nullptr;
    Sessions m_sessions;
    LoginThrottle m_loginThrottle;
    // Logins' password checks: one core is left to the event loop.
    QObject m_loginReplies; // where finished checks come back to
    QThreadPool m_passwordChecks;
    // The session of the operation being run (its token and user); empty for a login.
    QString m_sessionToken;
    QString m_sessionUser;
    // Notices of the running transaction, sent once it is committed.
    struct Notice
    {
        QString userId;
        QString newsId;
        QString title;
    };
    QList<Notice> m_unsent;
};

} // namespace kova::gw
