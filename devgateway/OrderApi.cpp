// SAP-like order handling: prices, contracts, credit, sales orders.
#include "GatewayService.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace kova::gw {

namespace {

// Tolerance used in every quantity, price and credit comparison below, because these values are
// held as doubles and a sum such as 0.1 + 0.2 does not compare exactly equal to 0.3.
constexpr double epsilon = 1e-6;
// Lines of one creation request; a cart holds a handful.
constexpr qsizetype maxLinesPerRequest = 200;

// Fixed two decimals for messages, so 37.5 prints as "37.50".
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// Up to 12 significant digits with trailing zeros dropped, so 3.0 prints as "3" and 2.25 as
// "2.25".
QString quantity(double value)
{
    return QString::number(value, 'g', 12);
}

// "yyyyMMdd", or "yyyy/MM/dd" where slashes are allowed (the contract query sends them).
std::optional<QDate> parseDate(const QString &text, bool slashes)
{
    // Slashes are stripped only when the text is exactly 10 characters with '/' at positions 4 and
    // 7; any other text must already be eight digits.
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    QString plain = text;
    if (slashes && text.size() == 10 && text[4] == QLatin1Char('/') && text[7] == QLatin1Char('/'))
        plain.remove(QLatin1Char('/'));
    if (!digits.match(plain).hasMatch())
        return std::nullopt;
    // The digit check alone would admit impossible values such as a month of 13; fromString
    // returns an invalid date for those, and they are rejected here.
    const QDate date = QDate::fromString(plain, QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Throws a badParameter failure naming the key when the value is not a real date; the absent-key
// case is left to Params::required.
QDate requiredDate(const Params &p, const QString &key, bool slashes = false)
{
    const auto date = parseDate(p.required(key), slashes);
    if (!date)
        throw ApiFailure{code::badParameter,
                         QStringLiteral("參數格式錯誤: %1 (須為 8 位數字日期)").arg(key)};
    return *date;
}

// Eight-digit keys sort as text in the same order as the dates, which is what lets the SQL compare
// audat, guebg and gueen as strings.
QString dateKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Field lengths as SAP keeps them, a little wider for the free texts.
struct FieldLimit
{
    const char *key;
    qsizetype maxLength;
};
// A key absent from a line reads as empty text and so always passes its limit.
constexpr FieldLimit lineFieldLimits[] = {
    {"auart", 4},    {"vgbel", 10},    {"vkorg", 4},      {"vtweg", 2},      {"spart", 2},
    {"kunwe", 10},   {"kunag", 10},    {"bstkd", 35},     {"ysdd", 35},      {"posnr", 6},
    {"matnr", 18},   {"kwmeng", 20},   {"kbetr", 20},     {"plant", 4},      {"bzirk", 6},
    {"inco1", 3},    {"inco2", 28},    {"zterm", 4},      {"vstel", 4},      {"route", 6},
    {"rootSeq", 64}, {"orderSeq", 64}, {"matnrName", 40}, {"kunweName", 40}, {"orderUserName", 40}};

// Builds the validity rule quoted in refusal messages; zeroAllowed switches the lower bound
// wording, and the bound is printed with no decimals.
QString amountRule(double bound, bool zeroAllowed = false)
{
    return QStringLiteral("須為%1、最多三位小數且小於 %2 的數字")
        .arg(zeroAllowed ? QStringLiteral("不小於 0") : QStringLiteral("大於 0"))
        .arg(bound, 0, 'f', 0);
}

// Numbers are turned into text with up to 15 significant digits, so 12.5 gives "12.5"; any other
// JSON type, or a missing key, gives an empty string, which the callers treat as the field being
// left out.
QString lineText(const QJsonObject &line, const char *key)
{
    const QJsonValue v = line.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

// Column positions here are the indices that orderObject reads (vbeln at 0 through werks at 12),
// so reordering or inserting a column shifts every field of the reply.
const QString orderColumns = QStringLiteral(
    "o.vbeln, o.kunnr, c.name1, o.vkorg, s.name, s.bukrs, co.name, o.arktx, o.cmpre, o.kwmeng, "
    "o.fkimg, o.created_ms, o.werks");
const QString orderJoins = QStringLiteral(
    "FROM orders o JOIN customers c ON c.kunnr = o.kunnr JOIN sales_orgs s ON s.vkorg = o.vkorg "
    "JOIN companies co ON co.bukrs = s.bukrs");

} // namespace

std::optional<double> GatewayService::listPrice(const QString &vkorg, const QString &bzirk,
                                                const QString &inco1, const QString &auart,
                                                const QString &matnr)
{
    // Rows whose bzirk, inco1 or auart is empty match any value; ordering by how many of those
    // three columns are filled picks the most specific matching price, and the lowest id among
    // equally specific ones. For example, a row with matching bzirk and inco1 scores 2 and beats a
    // general row scoring 0. No row gives nullopt.
    QSqlQuery q = run(
        QStringLiteral("SELECT kbetr FROM prices WHERE vkorg = ? AND matnr = ? "
                       "AND bzirk IN ('', ?) AND inco1 IN ('', ?) AND auart IN ('', ?) "
                       "ORDER BY (bzirk <> '') + (inco1 <> '') + (auart <> '') DESC, id LIMIT 1"),
        {vkorg, matnr, bzirk, inco1, auart});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

double GatewayService::availableCredit(const QString &kunnr)
{
    // Available credit is the limit minus credit_base minus the value (quantity × unit price) of
    // every order the customer has. With a limit of 1000, a base of 200 and orders worth 3 × 100,
    // it is 500. An unknown customer gives 0.
    QSqlQuery q = run(
        QStringLiteral("SELECT c.credit_limit - c.credit_base - COALESCE((SELECT SUM(o.kwmeng * "
                       "o.cmpre) FROM orders o WHERE o.kunnr = c.kunnr), 0) FROM customers c "
                       "WHERE c.kunnr = ?"),
        {kunnr});
    return q.next() ? q.value(0).toDouble() : 0.0;
}

QJsonObject GatewayService::orderObject(const QSqlQuery &row) const
{
    const qint64 created = row.value(11).toLongLong();
    // Midnight is taken in Taiwan time for the creation date, so erzet is always between 0 and one
    // day in milliseconds.
    const qint64 midnight = taipeiMidnightMs(taipeiDate(created));
    const double kwmeng = row.value(9).toDouble();
    const double fkimg = row.value(10).toDouble();
    // "audat" is the Taiwan midnight of the order date and "erzet" the time since
    // it, both in milliseconds, so their sum is the instant the order was made.
    return {{QStringLiteral("bukrs"), row.value(5).toString()},
            {QStringLiteral("name1"), row.value(6).toString()},
            {QStringLiteral("werks"), row.value(12).toString()},
            {QStringLiteral("name2"), row.value(4).toString()},
            {QStringLiteral("kunnr"), row.value(1).toString()},
            {QStringLiteral("name3"), row.value(2).toString()},
            {QStringLiteral("vbeln"), row.value(0).toString()},
            {QStringLiteral("audat"), double(midnight)},
            {QStringLiteral("erzet"), double(created - midnight)},
            {QStringLiteral("arktx"), row.value(7).toString()},
            {QStringLiteral("cmpre"), row.value(8).toDouble()},
            {QStringLiteral("kwmeng"), kwmeng},
            {QStringLiteral("fkimg"), fkimg},
            {QStringLiteral("fkimg1"), kwmeng - fkimg}};
}

// The sales organisation may be named but must equal the caller's own; a different one throws
// instead of returning an empty list.
QJsonObject GatewayService::priceList(const Params &p)
{
    const Caller user = caller(p);
    const QString vkorg = p.optional(QStringLiteral("pVkorg"), user.vkorg);
    if (vkorg != user.vkorg)
        throw ApiFailure{code::refused,
                         QStringLiteral("使用者 %1 無權查詢銷售組織 %2").arg(user.userId, vkorg)};
    // Keys left out select the general prices only.
    QSqlQuery q =
        run(QStringLiteral("SELECT p.matnr, m.maktx, p.kbetr FROM prices p "
                           "JOIN materials m ON m.matnr = p.matnr WHERE p.vkorg = ? "
                           "AND p.bzirk IN ('', ?) AND p.inco1 IN ('', ?) AND p.auart IN ('', ?) "
                           "ORDER BY p.matnr, (p.bzirk <> '') + (p.inco1 <> '') + (p.auart <> '') "
                           "DESC, p.id"),
            {vkorg, p.optional(QStringLiteral("pBzirk")), p.optional(QStringLiteral("pInco1")),
             p.optional(QStringLiteral("pAuart"))});
    QJsonArray list;
    QString previous;
    while (q.next()) {
        // The query sorts by material and then by specificity, so the first row of each material
        // is its best price; skipping later rows relies on rows of one material being consecutive.
        if (q.value(0).toString() == previous)
            continue; // a less specific price of the same material
        previous = q.value(0).toString();
        list.append(QJsonObject{{QStringLiteral("matnr"), previous},
                                {QStringLiteral("maktx"), q.value(1).toString()},
                                {QStringLiteral("kbetr"), q.value(2).toDouble()}});
    }
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("matnrPriceList"), list}});
}

// Dates may come with slashes here, and the customer must belong to the caller before anything is
// read.
QJsonObject GatewayService::contracts(const Params &p)
{
    const Caller user = caller(p);
    const QString kunnr = p.required(QStringLiteral("pKunnr"));
    const QString auart = p.optional(QStringLiteral("pAuart"), QStringLiteral("*"));
    const QDate date = requiredDate(p, QStringLiteral("pGueen"), true);
    requireCustomer(user, kunnr);
    // An auart of "*" or empty disables the order-type filter; a contract is listed when the
    // requested date falls between guebg and gueen inclusive, with one row per contract item.
    QSqlQuery q =
        run(QStringLiteral("SELECT k.vbeln, k.auart, k.auarth, k.vkorg, k.kunnr, c.name1, i.matnr, "
                           "m.maktx, k.guebg, k.gueen, i.kbetr FROM contracts k "
                           "JOIN customers c ON c.kunnr = k.kunnr "
                           "JOIN contract_items i ON i.vbeln = k.vbeln "
                           "JOIN materials m ON m.matnr = i.matnr "
                           "WHERE k.kunnr = ? AND (? = '*' OR ? = '' OR k.auart = ?) "
                           "AND k.guebg <= ? AND k.gueen >= ? ORDER BY k.vbeln, i.posnr"),
            {kunnr, auart, auart, auart, dateKey(date), dateKey(date)});
    QJsonArray list;
    while (q.next()) {
        list.append(QJsonObject{{QStringLiteral("vbeln"), q.value(0).toString()},
                                {QStringLiteral("auart"), q.value(1).toString()},
                                {QStringLiteral("auarth"), q.value(2).toString()},
                                {QStringLiteral("vkorg"), q.value(3).toString()},
                                {QStringLiteral("kunnr"), q.value(4).toString()},
                                {QStringLiteral("name1"), q.value(5).toString()},
                                {QStringLiteral("matnr"), q.value(6).toString()},
                                {QStringLiteral("maktx"), q.value(7).toString()},
                                {QStringLiteral("guebg"), q.value(8).toString().toDouble()},
                                {QStringLiteral("gueen"), q.value(9).toString().toDouble()},
                                {QStringLiteral("kbetr"), q.value(10).toDouble()}});
    }
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("custContract2List"), list}});
}

// The contract number is normalised by sapNumber so the same contract is found however the caller
// formats it.
QJsonObject GatewayService::contractItems(const Params &p)
{
    const Caller user = caller(p);
    const QString vbeln = sapNumber(p.required(QStringLiteral("pVbeln")));
    QSqlQuery q =
        run(QStringLiteral("SELECT k.kunnr, i.matnr, m.maktx, i.zmeng, i.zterm, i.werks, i.vstel, "
                           "i.route, i.inco1, i.inco2, i.kbetr, c.bzirk FROM contracts k "
                           "JOIN contract_items i ON i.vbeln = k.vbeln "
                           "JOIN materials m ON m.matnr = i.matnr "
                           "JOIN customers c ON c.kunnr = k.kunnr "
                           "WHERE k.vbeln = ? ORDER BY i.posnr"),
            {vbeln});
    QJsonArray list;
    while (q.next()) {
        // All rows share one contract and so one customer, which means the first row decides; a
        // contract of another user's customer ends with an empty list and the same "does not
        // exist" refusal as a missing one.
        if (!isCustomerOf(user, q.value(0).toString()))
            break; // another user's contract is not shown to exist
        list.append(QJsonObject{{QStringLiteral("kunnr"), q.value(0).toString()},
                                {QStringLiteral("matnr"), q.value(1).toString()},
                                {QStringLiteral("maktx"), q.value(2).toString()},
                                {QStringLiteral("zmeng"), q.value(3).toDouble()},
                                {QStringLiteral("zterm"), q.value(4).toString()},
                                {QStringLiteral("werks"), q.value(5).toString()},
                                {QStringLiteral("vstel"), q.value(6).toString()},
                                {QStringLiteral("route"), q.value(7).toString()},
                                {QStringLiteral("inco1"), q.value(8).toString()},
                                {QStringLiteral("inco2"), q.value(9).toString()},
                                {QStringLiteral("kbetr"), q.value(10).toDouble()},
                                {QStringLiteral("bzirk"), q.value(11).toString()}});
    }
    if (list.isEmpty())
        throw ApiFailure{code::refused, QStringLiteral("合約不存在: %1").arg(vbeln)};
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("custContract1List"), list}});
}

// The caller's right to the customer is checked before the customer row is read, so a foreign
// customer never reaches the not-found message.
QJsonObject GatewayService::customerCredit(const Params &p)
{
    const Caller user = caller(p);
    const QString kunnr = p.required(QStringLiteral("pKunnr"));
    requireCustomer(user, kunnr);
    QSqlQuery q =
        run(QStringLiteral("SELECT bukrs, credit_limit FROM customers WHERE kunnr = ?"), {kunnr});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("查無客戶: %1").arg(kunnr)};
    const QString area = p.optional(QStringLiteral("pKkber"));
    // An empty pKkber skips the check; otherwise it must equal the customer's bukrs.
    if (!area.isEmpty() && area != q.value(0).toString())
        throw ApiFailure{code::refused,
                         QStringLiteral("客戶 %1 不在信用控制範圍 %2").arg(kunnr, area)};
    // skfor is limit minus available, that is credit_base plus the value of all the customer's
    // orders; with a limit of 1000 and 500 available it is 500.
    const double limit = q.value(1).toDouble();
    const double available = availableCredit(kunnr);
    // "pOblig" carries what the customer may still order for.
    return okReply(QStringLiteral("查詢成功"),
                   {{QStringLiteral("custCredit"),
                     QJsonObject{{QStringLiteral("kunnr"), kunnr},
                                 {QStringLiteral("kkber"), q.value(0).toString()},
                                 {QStringLiteral("klimk"), limit},
                                 {QStringLiteral("skfor"), limit - available},
                                 {QStringLiteral("pOblig"), available}}}});
}

// Request-level problems (missing, non-array, empty or over 200 lines) throw; past that point each
// line is answered on its own, and a refused line does not stop the rest.
QJsonObject GatewayService::createOrders(const Params &p)
{
    const Caller user = caller(p);
    const QJsonValue lines = p.value(QStringLiteral("eipOrder2List"));
    if (lines.isUndefined())
        throw ApiFailure{code::badParameter, QStringLiteral("缺少參數: eipOrder2List")};
    if (!lines.isArray())
        throw ApiFailure{code::badParameter,
                         QStringLiteral("參數格式錯誤: eipOrder2List (須為陣列)")};
    if (lines.toArray().isEmpty())
        throw ApiFailure{code::badParameter, QStringLiteral("eipOrder2List 沒有任何訂單")};
    if (lines.toArray().size() > maxLinesPerRequest)
        throw ApiFailure{code::badParameter,
                         QStringLiteral("eipOrder2List 超過 %1 筆訂單").arg(maxLinesPerRequest)};
    QJsonArray results;
    int placed = 0;
    // Lines are placed in array order, so an earlier line's order already counts against the
    // customer's credit and contract quantity when a later line is checked, and a repeated
    // orderSeq within one request gets the first line's order.
    for (const QJsonValue &line : lines.toArray()) {
        const QJsonObject result = placeLine(line, user);
        // Counts only lines answered "S", which includes resent lines that return an existing
        // order.
        placed += result.value(QStringLiteral("returnCode")).toString() == QLatin1String("S");
        results.append(result);
    }
    return okReply(QStringLiteral("共 %1 筆，成功 %2 筆").arg(results.size()).arg(placed),
                   {{QStringLiteral("orderList"), results}});
}

// Checks run from cheapest to costliest and the first failure is returned as an "E" result rather
// than thrown: shape and field lengths, resend lookup, customer and organisation rights, codes,
// material, amounts, contract or list price, credit, then the insert.
QJsonObject GatewayService::placeLine(const QJsonValue &value, const Caller &user)
{
    const QString &userId = user.userId;
    const QJsonObject line = value.toObject();
    // orderSeq is read before the object check so both reply builders can echo it; for a
    // non-object value it is empty.
    const QString seq = lineText(line, "orderSeq");
    auto refuse = [&seq](const QString &message) {
        return QJsonObject{{QStringLiteral("orderSeq"), seq},
                           {QStringLiteral("returnCode"), QStringLiteral("E")},
                           {QStringLiteral("otVbeln"), QString()},
                           {QStringLiteral("returnMsg"), message}};
    };
    auto placedReply = [&seq](const QString &vbeln) {
        return QJsonObject{
            {QStringLiteral("orderSeq"), seq},
            {QStringLiteral("returnCode"), QStringLiteral("S")},
            {QStringLiteral("otVbeln"), vbeln},
            {QStringLiteral("returnMsg"), QStringLiteral("已建立銷售訂單 %1").arg(vbeln)}};
    };
    if (!value.isObject())
        return refuse(QStringLiteral("訂單資料格式錯誤"));
    if (seq.isEmpty())
        return refuse(QStringLiteral("缺少 orderSeq"));
    // Numeric fields are measured on their lineText form, so a number counts by its printed
    // digits.
    for (const FieldLimit &field : lineFieldLimits) {
        if (lineText(line, field.key).size() > field.maxLength)
            return refuse(QStringLiteral("欄位 %1 超過 %2 個字元")
                              .arg(QLatin1String(field.key))
                              .arg(field.maxLength));
    }

    // A line is placed once: a resent line gets the order it already made.
    QSqlQuery existing =
        run(QStringLiteral("SELECT vbeln, kunnr FROM orders WHERE order_seq = ?"), {seq});
    // An orderSeq already stored short-circuits every later check and returns the stored order
    // number, so a resent line cannot create a second order.
    if (existing.next()) {
        // Another user's line id answers nothing about that user's order.
        if (!isCustomerOf(user, existing.value(1).toString()))
            return refuse(QStringLiteral("orderSeq %1 已被其他訂單使用").arg(seq));
        return placedReply(existing.value(0).toString());
    }

    // The sold-to party is kunag, falling back to kunwe when kunag is left out.
    QString kunnr = lineText(line, "kunag");
    if (kunnr.isEmpty())
        kunnr = lineText(line, "kunwe");
    QSqlQuery customer = run(QStringLiteral("SELECT vkorg, bzirk, vstel, route FROM customers "
                                            "WHERE kunnr = ?"),
                             {kunnr});
    if (!customer.next())
        return refuse(QStringLiteral("客戶不存在: %1").arg(kunnr));
    const QString customerVkorg = customer.value(0).toString();
    // An omitted vkorg takes the customer's own, which then passes the next comparison.
    const QString vkorg =
        lineText(line, "vkorg").isEmpty() ? customerVkorg : lineText(line, "vkorg");
    if (vkorg != customerVkorg)
        return refuse(QStringLiteral("客戶 %1 不屬於銷售組織 %2").arg(kunnr, vkorg));
    // Judged against the user, not against what the line says of itself.
    if (vkorg != user.vkorg)
        return refuse(QStringLiteral("使用者 %1 無權在銷售組織 %2 下單").arg(userId, vkorg));
    if (!isCustomerOf(user, kunnr))
        return refuse(QStringLiteral("使用者 %1 無權處理客戶 %2").arg(userId, kunnr));
    const QString kunwe = lineText(line, "kunwe");
    // A ship-to that differs from the sold-to must also be one of the caller's customers.
    if (!kunwe.isEmpty() && kunwe != kunnr && !isCustomerOf(user, kunwe))
        return refuse(QStringLiteral("送達方 %1 不是使用者 %2 的客戶").arg(kunwe, userId));

    // Any non-empty return is a ready-made refusal message; empty means every code on the line is
    // known.
    const QString reference = checkLineCodes(line, vkorg, customer.value(1).toString());
    if (!reference.isEmpty())
        return refuse(reference);

    const QString matnr = lineText(line, "matnr");
    QSqlQuery material =
        run(QStringLiteral("SELECT maktx FROM materials WHERE matnr = ?"), {matnr});
    if (!material.next())
        return refuse(QStringLiteral("物料不存在: %1").arg(matnr));
    const QString maktx = material.value(0).toString();

    // Both amounts must parse within their bounds and be strictly positive; the message echoes the
    // raw field text.
    const auto qty = readAmount(line.value(QStringLiteral("kwmeng")), maxQuantity);
    if (!qty || *qty <= 0)
        return refuse(QStringLiteral("訂購數量 %1 無效：%2")
                          .arg(lineText(line, "kwmeng"), amountRule(maxQuantity)));
    const auto price = readAmount(line.value(QStringLiteral("kbetr")), maxPrice);
    if (!price || *price <= 0)
        return refuse(
            QStringLiteral("單價 %1 無效：%2").arg(lineText(line, "kbetr"), amountRule(maxPrice)));

    const QString vgbel = sapNumber(lineText(line, "vgbel"));
    // An omitted district takes the customer's; checkLineCodes has already refused a different
    // one, so bzirk is always the customer's district here.
    const QString bzirk =
        lineText(line, "bzirk").isEmpty() ? customer.value(1).toString() : lineText(line, "bzirk");
    if (!vgbel.isEmpty()) {
        // The LEFT JOIN finds the contract even when it lacks this material, so a missing contract
        // and a missing item give different refusals.
        QSqlQuery contract =
            run(QStringLiteral("SELECT k.guebg, k.gueen, i.kbetr, i.zmeng FROM contracts k "
                               "LEFT JOIN contract_items i ON i.vbeln = k.vbeln AND i.matnr = ? "
                               "WHERE k.vbeln = ? AND k.kunnr = ?"),
                {matnr, vgbel, kunnr});
        if (!contract.next())
            return refuse(QStringLiteral("客戶 %1 無合約 %2").arg(kunnr, vgbel));
        const QString today = dateKey(taipeiDate(QDateTime::currentMSecsSinceEpoch()));
        // Today is the Taiwan date as an eight-digit key, compared as text with guebg and gueen,
        // both inclusive.
        if (today < contract.value(0).toString() || today > contract.value(1).toString())
            return refuse(QStringLiteral("合約 %1 不在有效期間").arg(vgbel));
        if (contract.value(2).isNull())
            return refuse(QStringLiteral("合約 %1 無物料 %2").arg(vgbel, matnr));
        const double remaining = contract.value(3).toDouble();
        // zmeng is the quantity still open on the contract item; ordering up to it plus epsilon is
        // allowed.
        if (*qty > remaining + epsilon)
            return refuse(QStringLiteral("超過合約剩餘數量 (剩餘 %1)").arg(quantity(remaining)));
        if (*price < contract.value(2).toDouble() - epsilon)
            return refuse(QStringLiteral("單價低於合約價 (合約價 %1)")
                              .arg(money(contract.value(2).toDouble())));
    } else {
        // Without a contract the price may not undercut the most specific list price; a material
        // with no matching price row is refused.
        const auto list =
            listPrice(vkorg, bzirk, lineText(line, "inco1"), lineText(line, "auart"), matnr);
        if (!list)
            return refuse(QStringLiteral("物料 %1 不在銷售組織 %2 的價目表").arg(matnr, vkorg));
        if (*price < *list - epsilon)
            return refuse(QStringLiteral("單價低於牌價 (牌價 %1)").arg(money(*list)));
    }

    // For example, 3 units at 12.5 give 37.5, which must not exceed the customer's available
    // credit plus epsilon.
    const double orderValue = *qty * *price;
    const double available = availableCredit(kunnr);
    if (orderValue > available + epsilon)
        return refuse(QStringLiteral("信用額度不足 (本筆金額 %1，可用額度 %2)")
                          .arg(money(orderValue), money(available)));

    const QString vbeln = nextNumber(QStringLiteral("order"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // An omitted plant defaults to the sales organisation code; vstel and route fall back to the
    // customer's master data.
    const QString werks = lineText(line, "plant").isEmpty() ? vkorg : lineText(line, "plant");
    const QString vstel =
        lineText(line, "vstel").isEmpty() ? customer.value(2).toString() : lineText(line, "vstel");
    const QString route =
        lineText(line, "route").isEmpty() ? customer.value(3).toString() : lineText(line, "route");
    // fkimg starts at 0, and audat stores the Taiwan date of the same instant as created_ms, which
    // queryOrders filters on.
    run(QStringLiteral(
            "INSERT INTO orders (vbeln, order_seq, root_seq, user_id, order_user_name, kunnr, "
            "vkorg, "
            "werks, auart, vgbel, matnr, arktx, cmpre, kwmeng, fkimg, inco1, inco2, vstel, route, "
            "bstkd, ysdd, bzirk, zterm, created_ms, audat) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {vbeln,
         seq,
         lineText(line, "rootSeq"),
         userId,
         lineText(line, "orderUserName"),
         kunnr,
         vkorg,
         werks,
         lineText(line, "auart"),
         vgbel,
         matnr,
         maktx,
         *price,
         *qty,
         lineText(line, "inco1"),
         lineText(line, "inco2"),
         vstel,
         route,
         lineText(line, "bstkd"),
         lineText(line, "ysdd"),
         bzirk,
         lineText(line, "zterm"),
         now,
         dateKey(taipeiDate(now))});
    // The contract's open quantity is reduced only after the order row exists.
    if (!vgbel.isEmpty())
        run(QStringLiteral(
                "UPDATE contract_items SET zmeng = zmeng - ? WHERE vbeln = ? AND matnr = ?"),
            {*qty, vgbel, matnr});
    pushNotice(
        userId, QStringLiteral("訂單 %1 已建立").arg(vbeln),
        QStringLiteral("%1 %2 × %3").arg(lineText(line, "kunweName"), maktx, quantity(*qty)));
    return placedReply(vbeln);
}

QString GatewayService::checkLineCodes(const QJsonObject &line, const QString &vkorg,
                                       const QString &customerBzirk)
{
    // True when the lookup returns any row.
    const auto known = [this](const QString &sql, const QVariantList &binds) {
        return run(sql, binds).next();
    };
    const QString auart = lineText(line, "auart");
    // Order type is the only code checked even when empty; the others below are checked only when
    // given.
    if (!known(QStringLiteral("SELECT 1 FROM order_types WHERE ot_code = ?"), {auart}))
        return QStringLiteral("訂單類型 %1 未定義").arg(auart);
    const QString vtweg = lineText(line, "vtweg");
    // Distribution channel and division are accepted only as the literal values "10" and "01".
    if (!vtweg.isEmpty() && vtweg != QLatin1String("10"))
        return QStringLiteral("配銷通路 %1 未定義").arg(vtweg);
    const QString spart = lineText(line, "spart");
    if (!spart.isEmpty() && spart != QLatin1String("01"))
        return QStringLiteral("產品別 %1 未定義").arg(spart);
    const QString plant = lineText(line, "plant");
    // Plant and shipping point must belong to the order's sales organisation, not merely exist.
    if (!plant.isEmpty() &&
        !known(QStringLiteral("SELECT 1 FROM plants WHERE werks = ? AND vkorg = ?"),
               {plant, vkorg}))
        return QStringLiteral("工廠 %1 不屬於銷售組織 %2").arg(plant, vkorg);
    const QString vstel = lineText(line, "vstel");
    if (!vstel.isEmpty() &&
        !known(QStringLiteral("SELECT 1 FROM shipping_points WHERE tvstz_id = ? AND vkorg = ?"),
               {vstel, vkorg}))
        return QStringLiteral("出貨點 %1 不屬於銷售組織 %2").arg(vstel, vkorg);
    const QString route = lineText(line, "route");
    if (!route.isEmpty() && !known(QStringLiteral("SELECT 1 FROM routes WHERE route = ?"), {route}))
        return QStringLiteral("路線 %1 未定義").arg(route);
    const QString inco1 = lineText(line, "inco1");
    if (!inco1.isEmpty() && !known(QStringLiteral("SELECT 1 FROM inco1 WHERE inco1 = ?"), {inco1}))
        return QStringLiteral("交貨條件 %1 未定義").arg(inco1);
    const QString inco2 = lineText(line, "inco2");
    if (!inco2.isEmpty() && !known(QStringLiteral("SELECT 1 FROM inco2 WHERE inco2 = ?"), {inco2}))
        return QStringLiteral("交貨條件地點 %1 未定義").arg(inco2);
    // The district sets the price; it is the customer's, as in the customer master.
    const QString bzirk = lineText(line, "bzirk");
    if (!bzirk.isEmpty() && bzirk != customerBzirk)
        return QStringLiteral("銷售地區 %1 與客戶的銷售地區 %2 不符").arg(bzirk, customerBzirk);
    // Empty string means every check passed.
    return {};
}

QJsonObject GatewayService::queryOrders(const Params &p)
{
    const Caller user = caller(p);
    const QString &userId = user.userId;
    // Both dates are required, but the pKunnr right check runs between them, so an invalid begin
    // date fails before a foreign customer does.
    QDate begin = requiredDate(p, QStringLiteral("pBegdat"));
    const QString kunnrFilter = p.optional(QStringLiteral("pKunnr"));
    if (!kunnrFilter.isEmpty())
        requireCustomer(user, kunnrFilter);
    QDate end = requiredDate(p, QStringLiteral("pEnddat"));
    // Reversed bounds are swapped rather than refused; the range is inclusive at both ends.
    if (begin > end)
        std::swap(begin, end);
    // Orders are limited to customers linked to the user in user_customers, whatever filters
    // follow.
    QString sql = QStringLiteral("SELECT %1 %2 WHERE o.kunnr IN (SELECT kunnr FROM user_customers "
                                 "WHERE user_id = ?) AND o.audat BETWEEN ? AND ?")
                      .arg(orderColumns, orderJoins);
    QVariantList binds = {userId, dateKey(begin), dateKey(end)};
    // Each filter appends one placeholder and one bind in the same order, keeping the bind list
    // aligned with the SQL; empty parameters add nothing.
    const auto filter = [&](const QString &key, const QString &column) {
        const QString value = p.optional(key);
        if (value.isEmpty())
            return;
        sql += QStringLiteral(" AND %1 = ?").arg(column);
        binds << (key == QLatin1String("pVbeln") ? sapNumber(value) : value);
    };
    filter(QStringLiteral("pBukrs"), QStringLiteral("s.bukrs"));
    // pWerks filters on the order's sales organisation column.
    filter(QStringLiteral("pWerks"), QStringLiteral("o.vkorg"));
    filter(QStringLiteral("pKunnr"), QStringLiteral("o.kunnr"));
    filter(QStringLiteral("pVbeln"), QStringLiteral("o.vbeln"));
    sql += QStringLiteral(" ORDER BY o.created_ms DESC, o.vbeln DESC");
    QSqlQuery q = run(sql, binds);
    QJsonArray list;
    while (q.next())
        list.append(orderObject(q));
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("orderList"), list}});
}

// requireOrder runs before the read, so the not-found failure below is reached only for orders the
// caller may see.
QJsonObject GatewayService::salesOrder(const Params &p)
{
    const Caller user = caller(p);
    const QString vbeln = sapNumber(p.required(QStringLiteral("pVbeln")));
    requireOrder(user, vbeln);
    QSqlQuery q = run(
        QStringLiteral("SELECT %1 %2 WHERE o.vbeln = ?").arg(orderColumns, orderJoins), {vbeln});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("訂單不存在: %1").arg(vbeln)};
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("order"), orderObject(q)}});
}

QJsonObject GatewayService::modifySalesOrder(const Params &p)
{
    const Caller user = caller(p);
    const QString vbeln = sapNumber(p.required(QStringLiteral("iVbeln")));
    // iLfimg arrives as a string parameter and is wrapped in a JSON value so readAmount applies
    // the same bound as order creation; the message states that zero is accepted.
    const auto newQty = readAmount(QJsonValue(p.required(QStringLiteral("iLfimg"))), maxQuantity);
    if (!newQty)
        throw ApiFailure{
            code::badParameter,
            QStringLiteral("參數格式錯誤: iLfimg (%1)").arg(amountRule(maxQuantity, true))};
    requireOrder(user, vbeln);
    QSqlQuery q = run(QStringLiteral("SELECT kwmeng, fkimg, cmpre, kunnr, vgbel, matnr FROM orders "
                                     "WHERE vbeln = ?"),
                      {vbeln});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("訂單不存在: %1").arg(vbeln)};
    const double kwmeng = q.value(0).toDouble();
    const double fkimg = q.value(1).toDouble();
    const double price = q.value(2).toDouble();
    const QString vgbel = q.value(4).toString();
    const QString matnr = q.value(5).toString();
    // An order whose ordered quantity is already fully billed (kwmeng no more than fkimg) is
    // closed and cannot change.
    if (kwmeng <= fkimg + epsilon)
        throw ApiFailure{code::refused, QStringLiteral("訂單 %1 已結案，無法修改").arg(vbeln)};
    if (*newQty < fkimg - epsilon)
        throw ApiFailure{code::refused,
                         QStringLiteral("開單數量不能低於已發數量 (已發 %1)").arg(quantity(fkimg))};
    // Only an increase is checked against credit and the contract. With kwmeng 10, fkimg 4, a new
    // quantity 12 and price 50, delta is 2 and 100 of credit is needed.
    const double delta = *newQty - kwmeng;
    if (delta > epsilon) {
        const double available = availableCredit(q.value(3).toString());
        if (delta * price > available + epsilon)
            throw ApiFailure{code::refused,
                             QStringLiteral("信用額度不足 (增加金額 %1，可用額度 %2)")
                                 .arg(money(delta * price), money(available))};
        if (!vgbel.isEmpty()) {
            QSqlQuery item =
                run(QStringLiteral("SELECT zmeng FROM contract_items WHERE vbeln = ? AND "
                                   "matnr = ?"),
                    {vgbel, matnr});
            // When the order's contract has no item row for the material, the open quantity is not
            // checked.
            if (item.next() && delta > item.value(0).toDouble() + epsilon)
                throw ApiFailure{code::refused, QStringLiteral("超過合約剩餘數量 (剩餘 %1)")
                                                    .arg(quantity(item.value(0).toDouble()))};
        }
    }
    run(QStringLiteral("UPDATE orders SET kwmeng = ? WHERE vbeln = ?"), {*newQty, vbeln});
    // Subtracting delta also works for a decrease: a delta of -3 returns 3 units to the contract's
    // open quantity.
    if (!vgbel.isEmpty())
        run(QStringLiteral(
                "UPDATE contract_items SET zmeng = zmeng - ? WHERE vbeln = ? AND matnr = ?"),
            {delta, vgbel, matnr});
    // A new quantity equal to the billed quantity closes the order, and the reply says so.
    if (std::abs(*newQty - fkimg) <= epsilon)
        return okReply(QStringLiteral("訂單 %1 已結案").arg(vbeln));
    return okReply(QStringLiteral("訂單 %1 開單數量已修改為 %2").arg(vbeln, quantity(*newQty)));
}

} // namespace kova::gw
