// Reference lists and the shipping point of a customer.
#include "GatewayService.h"

#include <QSqlQuery>

namespace kova::gw {

namespace {
// Rows of a query as objects, the columns under the given keys, all as text.
QJsonArray rowsAsObjects(QSqlQuery &q, const QStringList &keys)
{
    // Each row becomes an object with one text value per key, the i-th key taking column i, so the
    // key list sets how many columns are read.
    QJsonArray rows;
    while (q.next()) {
        QJsonObject row;
        for (int i = 0; i < keys.size(); ++i)
            row.insert(keys[i], q.value(i).toString());
        rows.append(row);
    }
    return rows;
}
} // namespace

// Answers a customer's shipping point and route; requireCustomer checks the caller before the
// customer row is read.
QJsonObject GatewayService::shippingPointOfCustomer(const Params &p)
{
    const Caller user = caller(p);
    const QString kunnr = p.required(QStringLiteral("pKunnr"));
    // Optional: empty skips the sales organisation check.
    const QString werks = p.optional(QStringLiteral("pWerks"));
    requireCustomer(user, kunnr);
    QSqlQuery q =
        run(QStringLiteral("SELECT vstel, route, vkorg FROM customers WHERE kunnr = ?"), {kunnr});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("查無客戶: %1").arg(kunnr)};
    // pWerks is compared with the customer's vkorg column: pKunnr "1000" stored with vkorg "TW01"
    // and sent with pWerks "TW02" is refused.
    if (!werks.isEmpty() && werks != q.value(2).toString())
        throw ApiFailure{code::refused,
                         QStringLiteral("客戶 %1 不屬於銷售組織 %2").arg(kunnr, werks)};
    // Only vstel and route reach the client; vkorg is read for the check alone.
    return okReply(
        QStringLiteral("查詢成功"),
        {{QStringLiteral("tvstz"), QJsonObject{{QStringLiteral("vstel"), q.value(0).toString()},
                                               {QStringLiteral("route"), q.value(1).toString()}}}});
}

QJsonObject GatewayService::inco1List(const Params &)
{
    // The sort column decides the order, the code breaks ties.
    QSqlQuery q = run(QStringLiteral("SELECT inco1, bezei FROM inco1 ORDER BY sort, inco1"));
    return okReply(QStringLiteral("查詢成功"),
                   {{QStringLiteral("inco1List"),
                     rowsAsObjects(q, {QStringLiteral("inco1"), QStringLiteral("bezei")})}});
}

QJsonObject GatewayService::inco2List(const Params &)
{
    // No sort column here, so the order is by code alone.
    QSqlQuery q = run(QStringLiteral("SELECT inco2, bezei FROM inco2 ORDER BY inco2"));
    return okReply(QStringLiteral("查詢成功"),
                   {{QStringLiteral("inco2List"),
                     rowsAsObjects(q, {QStringLiteral("inco2"), QStringLiteral("bezei")})}});
}

QJsonObject GatewayService::transportList(const Params &)
{
    QSqlQuery q =
        run(QStringLiteral("SELECT trans_id, trans_name FROM transports ORDER BY trans_id"));
    // The columns get the client's names: trans_id becomes transID, trans_name transName.
    return okReply(QStringLiteral("查詢成功"),
                   {{QStringLiteral("transportList"),
                     rowsAsObjects(q, {QStringLiteral("transID"), QStringLiteral("transName")})}});
}

QJsonObject GatewayService::orderTypeList(const Params &)
{
    QSqlQuery q = run(QStringLiteral(
        "SELECT ot_code, ot_name, order_type, bukrs FROM order_types ORDER BY sort, ot_code"));
    return okReply(QStringLiteral("查詢成功"),
                   {{QStringLiteral("orderTypeList"),
                     rowsAsObjects(q, {QStringLiteral("otCode"), QStringLiteral("otName"),
                                       QStringLiteral("orderType"), QStringLiteral("bukrs")})}});
}

QJsonObject GatewayService::tvstzList(const Params &p)
{
    // The client sends the empty text before any login: then every shipping point.
    const QString vkorg = p.required(QStringLiteral("vkorg"));
    // vkorg is bound twice: an empty value makes "? = ''" true for every row, otherwise only that
    // organisation's points match.
    QSqlQuery q = run(QStringLiteral("SELECT vkorg, tvstz_id, tvstz_name FROM shipping_points "
                                     "WHERE ? = '' OR vkorg = ? ORDER BY tvstz_id"),
                      {vkorg, vkorg});
    return okReply(QStringLiteral("查詢成功"),
                   {{QStringLiteral("list"),
                     rowsAsObjects(q, {QStringLiteral("vkorg"), QStringLiteral("tvstzId"),
                                       QStringLiteral("tvstzName")})}});
}

QJsonObject GatewayService::noticeGroupUserList(const Params &p)
{
    // caller(p) identifies the asking user before any group data is read.
    const Caller user = caller(p);
    const QString group = p.required(QStringLiteral("ngrName"));
    // The members' phone numbers and mail addresses are for their own organisation.
    if (group != user.vkorg)
        throw ApiFailure{code::refused,
                         QStringLiteral("使用者 %1 無權查看通知群組 %2").arg(user.userId, group)};
    // A group is visible only when its name equals the caller's vkorg; members come out by sort,
    // then user_id, all thirteen columns as text.
    QSqlQuery q = run(
        QStringLiteral("SELECT user_id, pernr, nachn, vorna, tel_number, tel_extens, fax_number, "
                       "fax_extens, mobile, head_shot, email, gender, type FROM notice_members "
                       "WHERE ngr_name = ? ORDER BY sort, user_id"),
        {group});
    return okReply(
        QStringLiteral("查詢成功"),
        {{QStringLiteral("list"),
          rowsAsObjects(
              q, {QStringLiteral("userID"), QStringLiteral("pernr"), QStringLiteral("nachn"),
                  QStringLiteral("vorna"), QStringLiteral("telNumber"), QStringLiteral("telExtens"),
                  QStringLiteral("faxNumber"), QStringLiteral("faxExtens"),
                  QStringLiteral("mobile"), QStringLiteral("headShot"), QStringLiteral("email"),
                  QStringLiteral("gender"), QStringLiteral("type")})}});
}

} // namespace kova::gw
