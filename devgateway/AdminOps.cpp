// Development commands: deliveries, large data sets, the mail outbox.
#include "GatewayService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

namespace kova::gw {

// Returns the number padded with leading zeros to ten characters when it is one to ten digits, and
// unchanged otherwise. For example, "12345" becomes "0000012345", while "", "A123" or an
// eleven-digit string come back as given.
QString sapNumber(const QString &number)
{
    // SAP keeps document numbers as ten digits with leading zeros.
    bool digits = !number.isEmpty() && number.size() <= 10;
    for (QChar c : number)
        digits = digits && c.isDigit();
    return digits ? number.rightJustified(10, QLatin1Char('0')) : number;
}

// Books a delivered quantity against one order inside inTransaction. The result is read from the
// reply's returnCode and returnMsg, so it is true only for code::ok, and message must not be null.
bool GatewayService::recordDelivery(const QString &vbeln, double quantity, QString *message)
{
    const QJsonObject reply = inTransaction([&] {
        // Written as !(quantity > 0) so that zero, negatives and NaN are all refused before any
        // row is read.
        if (!(quantity > 0))
            throw ApiFailure{code::badParameter, QStringLiteral("出貨數量必須大於 0")};
        // The lookup uses the padded number, so "12345" finds order 0000012345, while the error
        // text shows the number as typed.
        QSqlQuery q = run(QStringLiteral("SELECT vbeln, kwmeng, fkimg, user_id, arktx FROM orders "
                                         "WHERE vbeln = ?"),
                          {sapNumber(vbeln)});
        if (!q.next())
            throw ApiFailure{code::refused, QStringLiteral("訂單不存在: %1").arg(vbeln)};
        const QString number = q.value(0).toString();
        // The open quantity is the amount ordered (kwmeng) less the amount already delivered
        // (fkimg). For example, 10 ordered and 7 delivered leave 3 open.
        const double open = q.value(1).toDouble() - q.value(2).toDouble();
        // The 1e-9 margin lets a quantity equal to the open amount pass despite floating-point
        // rounding. With 3 open, 3 is accepted and 3.5 is refused.
        if (quantity > open + 1e-9)
            throw ApiFailure{code::refused,
                             QStringLiteral("出貨數量 %1 超過未交數量 %2").arg(quantity).arg(open)};
        // Every check comes before this point, so a refused request changes no row. The stored
        // number, not the caller's text, keys the update and the delivery row.
        run(QStringLiteral("UPDATE orders SET fkimg = fkimg + ? WHERE vbeln = ?"),
            {quantity, number});
        run(QStringLiteral(
                "INSERT INTO deliveries (vbeln, quantity, delivered_ms) VALUES (?, ?, ?)"),
            {number, quantity, QDateTime::currentMSecsSinceEpoch()});
        // Notifies the order's user_id with the item text (arktx) and the quantity still open
        // after this delivery, e.g. 3 open less 3 shipped reports 0.
        pushNotice(q.value(3).toString(),
                   QStringLiteral("訂單 %1 已出貨 %2").arg(number).arg(quantity),
                   QStringLiteral("%1 出貨 %2，剩餘 %3。")
                       .arg(q.value(4).toString())
                       .arg(quantity)
                       .arg(open - quantity));
        return okReply(QStringLiteral("訂單 %1 已記錄出貨 %2").arg(number).arg(quantity));
    });
    *message = reply.value(QStringLiteral("returnMsg")).toString();
    return reply.value(QStringLiteral("returnCode")).toString() == code::ok;
}

// Creates count test customers for the named user in one transaction. The numbers continue past
// the highest customer starting with 09, each row gets a generated name, city and stceg, and each
// customer is linked to the user.
bool GatewayService::generateCustomers(int count, const QString &userName, QString *message)
{
    const QJsonObject reply = inTransaction([&] {
        QSqlQuery user =
            run(QStringLiteral("SELECT u.user_id, u.vkorg FROM users u WHERE u.user_name = ?"),
                {userName});
        if (!user.next())
            throw ApiFailure{code::refused, QStringLiteral("使用者不存在: %1").arg(userName)};
        const QString userId = user.value(0).toString();
        const QString vkorg = user.value(1).toString();
        // Only customer numbers starting with 09 are considered; when there are none, COALESCE
        // supplies 900000000.
        QSqlQuery start = run(
            QStringLiteral("SELECT COALESCE(MAX(CAST(kunnr AS INTEGER)), 900000000) FROM customers "
                           "WHERE kunnr LIKE '09%'"));
        start.next();
        // std::max keeps the first number at 900000001 or above. For example, if the highest
        // existing number is 0900000042, the batch starts at 900000043.
        const qint64 first = std::max<qint64>(start.value(0).toLongLong(), 900000000) + 1;

        static const QStringList cities = {QStringLiteral("台北市"), QStringLiteral("新北市"),
                                           QStringLiteral("桃園市"), QStringLiteral("新竹市"),
                                           QStringLiteral("台中市"), QStringLiteral("台南市"),
                                           QStringLiteral("高雄市"), QStringLiteral("基隆市")};
        static const QStringList stems = {
            QStringLiteral("宏"), QStringLiteral("大"), QStringLiteral("永"), QStringLiteral("新"),
            QStringLiteral("長"), QStringLiteral("富"), QStringLiteral("建"), QStringLiteral("昌"),
            QStringLiteral("泰"), QStringLiteral("興"), QStringLiteral("順"), QStringLiteral("達")};
        static const QStringList kinds = {
            QStringLiteral("營造股份有限公司"), QStringLiteral("預拌混凝土有限公司"),
            QStringLiteral("建材行"), QStringLiteral("工程行"), QStringLiteral("建設股份有限公司")};

        // There is one list per bound column, all filled in the same loop, so index i of every
        // list belongs to the same customer when execBatch binds them row by row.
        QVariantList kunnr, custId, name1, city, stceg, bukrs, vk, users;
        for (int i = 0; i < count; ++i) {
            const qint64 n = first + i;
            // Padding to ten digits turns 900000001 into "0900000001", which the LIKE '09%' search
            // of the next run finds.
            kunnr << QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
            custId << QStringLiteral("G%1").arg(n);
            // Parts cycle by index: i = 13 takes stems[1] twice and kinds[1] (13 / 7 = 1) with the
            // suffix "14", and the suffix keeps names distinct.
            name1 << stems[i % stems.size()] + stems[(i / stems.size()) % stems.size()] +
                         kinds[(i / 7) % kinds.size()] + QString::number(i + 1);
            city << cities[i % cities.size()];
            // Keeps the last eight digits: for n = 900000001, n * 7919 = 7127100007919, which
            // gives "00007919".
            stceg << QStringLiteral("%1").arg((n * 7919) % 100000000, 8, 10, QLatin1Char('0'));
            bukrs << QStringLiteral("1000");
            vk << vkorg;
            users << userId;
        }
        QSqlQuery insert(m_db);
        insert.prepare(QStringLiteral(
            "INSERT INTO customers (kunnr, cust_id, name1, city1, stceg, bukrs, vkorg, bzirk, "
            "lzone, vstel, route, credit_limit) VALUES (?, ?, ?, ?, ?, ?, ?, '', 'Z001', "
            "(SELECT tvstz_id FROM shipping_points WHERE vkorg = ? ORDER BY tvstz_id LIMIT 1), "
            "'R00001', 1000000)"));
        // The statement has eight placeholders and the eighth sits in the shipping-point subquery.
        // That is why vk is bound twice: once for the vkorg column and once to pick that
        // organisation's lowest tvstz_id.
        for (const QVariantList &column : {kunnr, custId, name1, city, stceg, bukrs, vk, vk})
            insert.addBindValue(column);
        if (!insert.execBatch())
            throw ApiFailure{code::internal, insert.lastError().text()};
        // Makes sure the route that every new customer refers to exists, without failing when it
        // is already there.
        run(QStringLiteral("INSERT OR IGNORE INTO routes (route) VALUES ('R00001')"));
        QSqlQuery link(m_db);
        link.prepare(QStringLiteral("INSERT INTO user_customers (user_id, kunnr) VALUES (?, ?)"));
        link.addBindValue(users);
        link.addBindValue(kunnr);
        if (!link.execBatch())
            throw ApiFailure{code::internal, link.lastError().text()};
        return okReply(QStringLiteral("已為 %1 產生 %2 位客戶").arg(userName).arg(count));
    });
    *message = reply.value(QStringLiteral("returnMsg")).toString();
    if (reply.value(QStringLiteral("returnCode")).toString() != code::ok)
        return false;
    // The long list is made now rather than while the first user waits for it.
    QSqlQuery user(m_db);
    user.prepare(QStringLiteral("SELECT user_id FROM users WHERE user_name = ?"));
    user.addBindValue(userName);
    // The user is looked up again outside the transaction. If that lookup finds nothing, the
    // method still returns true.
    if (user.exec() && user.next())
        keptReply(QStringLiteral("clientList"),
                  {{QStringLiteral("userID"), user.value(0).toString()}});
    return true;
}

QJsonArray GatewayService::outbox()
{
    QJsonArray mails;
    QSqlQuery q(m_db);
    q.exec(
        QStringLiteral("SELECT id, created_ms, user_id, order_seq, ot_vbeln, recipients, subject, "
                       "body, eml_file FROM outbox ORDER BY id"));
    while (q.next()) {
        // The recipients are stored as JSON text and parsed back; text that is not a JSON array
        // yields an empty array.
        mails.append(QJsonObject{{QStringLiteral("id"), q.value(0).toLongLong()},
                                 {QStringLiteral("created"), q.value(1).toLongLong()},
                                 {QStringLiteral("userId"), q.value(2).toString()},
                                 {QStringLiteral("orderSeq"), q.value(3).toString()},
                                 {QStringLiteral("otVbeln"), q.value(4).toString()},
                                 {QStringLiteral("recipients"),
                                  QJsonDocument::fromJson(q.value(5).toString().toUtf8()).array()},
                                 {QStringLiteral("subject"), q.value(6).toString()},
                                 {QStringLiteral("body"), q.value(7).toString()},
                                 {QStringLiteral("emlFile"), q.value(8).toString()}});
    }
    return mails;
}

// Lists all orders oldest first by created_ms, with vbeln breaking ties.
QJsonArray GatewayService::placedOrders()
{
    QJsonArray orders;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT vbeln, order_seq, root_seq, user_id, kunnr, auart, matnr, "
                          "cmpre, kwmeng, bstkd, ysdd, inco1, vstel, created_ms FROM orders "
                          "ORDER BY created_ms, vbeln"));
    while (q.next())
        orders.append(QJsonObject{{QStringLiteral("vbeln"), q.value(0).toString()},
                                  {QStringLiteral("orderSeq"), q.value(1).toString()},
                                  {QStringLiteral("rootSeq"), q.value(2).toString()},
                                  {QStringLiteral("userId"), q.value(3).toString()},
                                  {QStringLiteral("kunnr"), q.value(4).toString()},
                                  {QStringLiteral("auart"), q.value(5).toString()},
                                  {QStringLiteral("matnr"), q.value(6).toString()},
                                  {QStringLiteral("cmpre"), q.value(7).toDouble()},
                                  {QStringLiteral("kwmeng"), q.value(8).toDouble()},
                                  {QStringLiteral("bstkd"), q.value(9).toString()},
                                  {QStringLiteral("ysdd"), q.value(10).toString()},
                                  {QStringLiteral("inco1"), q.value(11).toString()},
                                  {QStringLiteral("vstel"), q.value(12).toString()},
                                  {QStringLiteral("created"), q.value(13).toLongLong()}});
    return orders;
}

} // namespace kova::gw
