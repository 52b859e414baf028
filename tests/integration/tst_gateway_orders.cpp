// kova-gateway's SAP-like order handling over HTTPS: per-line results, credit,
// contracts, idempotent orderSeq, query, modify/close rules, deliveries, mails.
#include "ChildProcess.h"
#include "GatewayProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QUuid>
#include <QtTest>

using kova::test::GatewayProcess;

namespace {

// Each call gives a fresh 36-character upper-case id, so a line built with it is new to the
// gateway. The overlong-line-id row shows that 65 characters are refused.
QString newSeq()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Shifting UTC by eight hours before taking the date matters near midnight. At 17:00 UTC the
// computed date is already the next day, matching the dates the gateway keeps.
QString today()
{
    // The gateway keeps Taiwan dates.
    return QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date().toString("yyyyMMdd");
}

// Uses the same eight-hour shift as today() and then subtracts the days, so daysAgo(0) equals
// today().
QString daysAgo(int days)
{
    return QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date().addDays(-days).toString(
        "yyyyMMdd");
}

// A normal order line of demo customer 0000100001 as the client sends it.
QJsonObject baseLine()
{
    // rootSeq and orderSeq share one fresh id, so every baseLine() is a new order. Three units at
    // 2850 make an amount of 8550, the credit drop lostReplyThenResend expects.
    const QString seq = newSeq();
    return {{"auart", "ZOR"},
            {"vgbel", ""},
            {"vkorg", "1100"},
            {"vtweg", "10"},
            {"spart", "01"},
            {"kunwe", "0000100001"},
            {"kunag", "0000100001"},
            {"bstkd", "散裝罐車 "},
            {"ysdd", "台北工地"},
            {"posnr", "01"},
            {"matnr", "101001"},
            {"kwmeng", "3.0"},
            {"kbetr", "2850.0"},
            {"plant", "1100"},
            {"bzirk", "N01"},
            {"inco1", "DAP"},
            {"inco2", "000"},
            {"zterm", "NT30"},
            {"vstel", "1101"},
            {"route", "R11001"},
            {"rootSeq", seq},
            {"orderSeq", seq},
            {"matnrName", "卜特蘭I型水泥(散裝)"},
            {"kunweName", "宏達營造股份有限公司"},
            {"orderUserName", "王小明"},
            {"mailList", QJsonArray{QJsonObject{{"userId", "E10001"},
                                                {"mail", "wang.xm@kova-cement.com.tw"}}}}};
}

// Each key in changes replaces or adds the same key in the copy. In nested calls the inner changes
// apply first, so the outer call wins where both set a key.
QJsonObject with(QJsonObject line, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        line.insert(it.key(), it.value());
    return line;
}

// The changes that make baseLine() a line of 0000200001 (sales organisation 1200).
const QJsonObject southCustomer{
    {"kunag", "0000200001"}, {"kunwe", "0000200001"}, {"vkorg", "1200"}, {"plant", "1200"},
    {"vstel", "1201"},       {"route", "R12001"},     {"bzirk", "S01"},  {"kbetr", "2800.0"}};

// The request-level code goes to *code only when a pointer is passed. The per-line results are
// returned, and they form an empty array whenever the reply has no "orderList", as after a refused
// request or a lost reply.
QJsonArray placeOrders(GatewayProcess &gateway, const QJsonArray &lines, QString *code = nullptr,
                       const QString &userId = QStringLiteral("E10001"))
{
    const QJsonObject reply =
        gateway.call("ZSD_CREATE_EIP_ORDER2", {{"userID", userId}, {"eipOrder2List", lines}});
    if (code)
        *code = reply.value("returnCode").toString();
    return reply.value("orderList").toArray();
}

// Asks for the customer's credit as E10001 in credit area 1000 and returns "pOblig", which these
// tests treat as credit left. A refused or missing answer reads as -1.
double credit(GatewayProcess &gateway, const QString &kunnr)
{
    return gateway
        .call("ZBAPI_GET_CUSTOMER_CREDIT",
              {{"userID", "E10001"}, {"pKunnr", kunnr}, {"pKkber", "1000"}})
        .value("custCredit")
        .toObject()
        .value("pOblig")
        .toDouble(-1);
}

// A refused reload returns an empty object, whose fields then read as empty strings or 0.
QJsonObject salesOrder(GatewayProcess &gateway, const QString &vbeln)
{
    return gateway.call("ZSD_GET_SALESORDER", {{"pVbeln", vbeln}, {"userID", "E10001"}})
        .value("order")
        .toObject();
}

} // namespace

// Tests that only read or that place lines with fresh ids share m_gateway, started in
// initTestCase. Tests that count credit, need untouched demo orders or set faults start their own
// GatewayProcess, so lines placed elsewhere cannot shift their numbers.
class TestGatewayOrders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // m_gateway starts as nullptr, so this delete is harmless even if initTestCase never assigned
    // it.
    void cleanupTestCase() { delete m_gateway; }

    void priceList_data();
    void priceList();
    void orderLine_data();
    void orderLine();
    void linesInOrderConsumeCredit();
    void malformedOrderList_data();
    void malformedOrderList();
    void orderSeqPlacedOnce();
    void onlyTheUsersOwnCustomers_data();
    void onlyTheUsersOwnCustomers();
    void lostReplyThenResend();
    void contracts();
    void queryOrders_data();
    void queryOrders();
    void modifyAndClose_data();
    void modifyAndClose();
    void deliveries();
    void sendMail();
    void sendMailRollsBackWhole();
    void largeCustomerList();

private:
    GatewayProcess *m_gateway = nullptr;
};

void TestGatewayOrders::initTestCase()
{
    // The fixed orderSeq "SEQ-OF-LIN" is sent again by E10001 in orderLine_data. The inner with()
    // first turns the line into one of organisation 1200, the organisation of E10003, and then the
    // outer one sets the id.
    m_gateway = new GatewayProcess;
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
    // A line of E10003 (1200) whose id another user then sends.
    const QJsonArray placed = placeOrders(
        *m_gateway, {with(with(baseLine(), southCustomer), {{"orderSeq", "SEQ-OF-LIN"}})}, nullptr,
        "E10003");
    // A failure here aborts the whole case, since the later row about another user's line id would
    // otherwise test nothing.
    QCOMPARE(placed.first().toObject().value("returnCode").toString(), QStringLiteral("S"));
}

void TestGatewayOrders::priceList_data()
{
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("price101001"); // -1: material not listed

    // Every row starts from E10001 and channel 10. price101001 is the expected price of material
    // 101001, or -1 where it must not be listed.
    const QJsonObject base{{"userID", "E10001"}, {"pVtweg", "10"}};
    QTest::newRow("no order keys: user's general list") << base << "00" << 2850.0;
    // Pickup (EXW) at 2750, district N02 at 2800 and order type ZOR2 at 2950 each replace the
    // general 2850 for that material.
    QTest::newRow("pickup price") << with(base, {{"pVkorg", "1100"}, {"pInco1", "EXW"}}) << "00"
                                  << 2750.0;
    QTest::newRow("district price")
        << with(base, {{"pVkorg", "1100"}, {"pBzirk", "N02"}}) << "00" << 2800.0;
    QTest::newRow("rush order type")
        << with(base, {{"pVkorg", "1100"}, {"pAuart", "ZOR2"}}) << "00" << 2950.0;
    // Keys with no price of their own fall back to the general list rather than emptying it.
    QTest::newRow("unknown keys fall back to general")
        << with(base, {{"pVkorg", "1100"}, {"pInco1", "XXX"}, {"pInco2", "000"}, {"pBzirk", "Q9"}})
        << "00" << 2850.0;
    // E10001 is refused the list of organisation 1200, while E10003, who belongs to it, gets 2800
    // for the same material.
    QTest::newRow("other organisation") << with(base, {{"pVkorg", "1200"}}) << "01" << -1.0;
    QTest::newRow("own organisation as a user of the other")
        << with(base, {{"userID", "E10003"}, {"pVkorg", "1200"}}) << "00" << 2800.0;
    QTest::newRow("unknown user") << with(base, {{"userID", "E99999"}}) << "01" << -1.0;
    QTest::newRow("empty user") << with(base, {{"userID", ""}, {"pVkorg", "1100"}}) << "01" << -1.0;
    QTest::newRow("unknown organisation") << with(base, {{"pVkorg", "9999"}}) << "01" << -1.0;
    // Without both userID and pVkorg the request is malformed ("02"); an unknown or empty user
    // gets "01".
    QTest::newRow("no user, no organisation") << QJsonObject{{"pVtweg", "10"}} << "02" << -1.0;
}

void TestGatewayOrders::priceList()
{
    QFETCH(QJsonObject, params);
    QFETCH(QString, code);
    QFETCH(double, price101001);
    const QJsonObject reply = m_gateway->call("ZSD_GET_MATNR_PRICE", params);
    QCOMPARE(reply.value("returnCode").toString(), code);
    // found stays -1 when the material is absent or the list is empty, matching the -1 of refused
    // rows. Every listed price must be a JSON number and every name non-empty.
    double found = -1;
    for (const QJsonValue &v : reply.value("matnrPriceList").toArray()) {
        const QJsonObject row = v.toObject();
        QVERIFY(row.value("kbetr").isDouble());
        QVERIFY(!row.value("maktx").toString().isEmpty());
        if (row.value("matnr").toString() == "101001")
            found = row.value("kbetr").toDouble();
    }
    QCOMPARE(found, price101001);
}

void TestGatewayOrders::orderLine_data()
{
    QTest::addColumn<QJsonValue>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("messagePart");
    QTest::addColumn<QString>("userId");

    const QJsonObject line = baseLine();
    // The lambda gives every line a fresh orderSeq before applying the row's changes. Without it,
    // all rows on the shared gateway would repeat one id, and orderSeqPlacedOnce shows that a
    // placed id returns its first answer instead of being judged again. Rows that set orderSeq
    // themselves win because changes come last.
    auto row = [&](const char *name, const QJsonObject &changes, const char *code, const char *part,
                   const char *userId = "E10001") {
        QTest::newRow(name) << QJsonValue(with(with(line, {{"orderSeq", newSeq()}}), changes))
                            << QString(code) << QString::fromUtf8(part) << QString(userId);
    };
    row("list price", {}, "S", "");
    row("above list price", {{"kbetr", "2900.5"}}, "S", "");
    row("below list price", {{"kbetr", "2849.0"}}, "E", "牌價");
    // EXW lets 2750 pass; the same price on the delivered base line (DAP) is below list and
    // refused.
    row("pickup price applies to pickup", {{"kbetr", "2750.0"}, {"inco1", "EXW"}}, "S", "");
    row("pickup price is below delivered price", {{"kbetr", "2750.0"}}, "E", "牌價");
    // The quantity may arrive as a JSON number as well as text.
    row("quantity as a JSON number", {{"kwmeng", 2}}, "S", "");
    row("unknown material", {{"matnr", "999999"}}, "E", "物料");
    // Runs as E10003 with the organisation-1200 customer, whose price list lacks material 105001.
    row("material not sold by the organisation",
        with(southCustomer, {{"matnr", "105001"}, {"kbetr", "1900.0"}}), "E", "價目表", "E10003");
    row("zero quantity", {{"kwmeng", "0.0"}}, "E", "數量");
    // SAP-like field checks: numbers as SAP keeps them, codes from the reference data,
    // texts of bounded length.
    row("tiny quantity", {{"kwmeng", "1e-300"}}, "E", "數量");
    row("quantity with an exponent", {{"kwmeng", "3e1"}}, "E", "數量");
    row("quantity with four decimals", {{"kwmeng", "1.0005"}}, "E", "數量");
    row("quantity with three decimals", {{"kwmeng", "1.125"}}, "S", "");
    row("JSON quantity with four decimals", {{"kwmeng", 1.0005}}, "E", "數量");
    // The quantity bound lies between 999999.999, which the credit row below gets past the
    // quantity check, and 1000000.0.
    row("quantity beyond the bound", {{"kwmeng", "1000000.0"}}, "E", "數量");
    row("infinite price", {{"kbetr", "inf"}}, "E", "單價");
    row("price beyond the bound", {{"kbetr", "99999999999"}}, "E", "單價");
    // 999999.999 × 9999999.999 is about 1.0e13, far above any credit, so the line must fail on
    // credit and not on an arithmetic overflow.
    row("largest amounts are judged by credit, not overflow",
        {{"kwmeng", "999999.999"}, {"kbetr", "9999999.999"}}, "E", "信用額度");
    row("unknown order type", {{"auart", "ZXX"}}, "E", "訂單類型");
    row("no order type", {{"auart", ""}}, "E", "訂單類型");
    // A code containing quotes and comment marks is refused with a message naming the field,
    // unlike the unknown plain codes above, whose messages name the kind of value.
    row("injection as order type", {{"auart", "ZOR'; DROP TABLE orders; --"}}, "E", "欄位 auart");
    row("plant of another organisation", {{"plant", "1200"}}, "E", "工廠");
    row("unknown plant", {{"plant", "9999"}}, "E", "工廠");
    row("shipping point of another organisation", {{"vstel", "1201"}}, "E", "出貨點");
    row("unknown route", {{"route", "R99999"}}, "E", "路線");
    row("unknown delivery method", {{"inco1", "XYZ"}}, "E", "交貨條件");
    row("unknown incoterms part 2", {{"inco2", "999"}}, "E", "交貨條件地點");
    row("district of another customer", {{"bzirk", "N02"}}, "E", "銷售地區");
    row("unknown distribution channel", {{"vtweg", "20"}}, "E", "配銷通路");
    row("injection as ship-to", {{"kunwe", "' OR 1=1 --"}}, "E", "欄位 kunwe");
    // 36 characters of reference text are refused.
    row("overlong reference", {{"bstkd", QString(36, QChar(u'車'))}}, "E", "欄位 bstkd");
    // 65 characters are refused, while newSeq's 36 pass.
    row("overlong line id", {{"orderSeq", QString(65, 'A')}}, "E", "欄位 orderSeq");
    row("negative quantity", {{"kwmeng", "-3.0"}}, "E", "數量");
    row("quantity not a number", {{"kwmeng", "30t"}}, "E", "數量");
    row("empty quantity", {{"kwmeng", ""}}, "E", "數量");
    row("price not a number", {{"kbetr", "abc"}}, "E", "單價");
    row("unknown customer", {{"kunag", "0000999999"}, {"kunwe", "0000999999"}}, "E", "客戶");
    row("customer of another organisation", {{"kunag", "0000200001"}, {"kunwe", "0000200001"}}, "E",
        "銷售組織");
    // 0000100002 has 3000 of credit left.
    row("credit exceeded", {{"kunag", "0000100002"}, {"kunwe", "0000100002"}, {"kwmeng", "2.0"}},
        "E", "信用額度");
    // Contract 0040000001 allows 2700, below the 2850 list price. The next row shows that an
    // eight-digit number reaches the same contract, and the row after it that 2699 is refused as
    // below the contract price.
    row("contract line", {{"vgbel", "0040000001"}, {"auart", "ZCOR"}, {"kbetr", "2700.0"}}, "S",
        "");
    row("contract number without leading zeros",
        {{"vgbel", "40000001"}, {"auart", "ZCOR"}, {"kbetr", "2700.0"}}, "S", "");
    row("below contract price", {{"vgbel", "0040000001"}, {"auart", "ZCOR"}, {"kbetr", "2699.0"}},
        "E", "合約價");
    // Customer 0000100003 asks for 240.5 under contract 0040000003, more than the contract has
    // left.
    row("contract quantity exceeded",
        {{"kunag", "0000100003"},
         {"kunwe", "0000100003"},
         {"vgbel", "0040000003"},
         {"bzirk", "N02"},
         {"matnr", "102001"},
         {"kwmeng", "240.5"},
         {"kbetr", "2850.0"}},
        "E", "合約剩餘");
    // An expired contract is refused even though auart is still ZOR.
    row("expired contract", {{"vgbel", "0040000002"}, {"kbetr", "2700.0"}}, "E", "有效期間");
    row("material not in the contract", {{"vgbel", "0040000001"}, {"matnr", "104001"}}, "E",
        "無物料");
    // Contract 0040000003 belongs to 0000100003, so the base customer may not order against it.
    row("contract of another customer", {{"vgbel", "0040000003"}, {"kbetr", "2900.0"}}, "E",
        "合約");
    row("no orderSeq", {{"orderSeq", ""}}, "E", "orderSeq");
    // Who may order for whom: judged by the user, whatever the line says of itself.
    row("other organisation's customer, line without organisation",
        {{"kunag", "0000200001"}, {"kunwe", "0000200001"}, {"vkorg", ""}}, "E", "無權");
    row("other organisation's customer, line in its organisation", southCustomer, "E", "無權");
    // E10002 has only 0000100001–0000100003, so 0000100004 is refused for that user though it is
    // in the same organisation.
    row("colleague's customer of the same organisation",
        {{"kunag", "0000100004"}, {"kunwe", "0000100004"}, {"bzirk", "N02"}}, "E", "無權",
        "E10002");
    // Only the ship-to is foreign while the sold-to is the user's own, and the line is still
    // refused.
    row("ship-to of another organisation", {{"kunwe", "0000200001"}}, "E", "送達方");
    // This id was placed by E10003 in initTestCase, so E10001 may not use it.
    row("line id of another user's order", {{"orderSeq", "SEQ-OF-LIN"}}, "E", "orderSeq");
    // A plain string instead of an object is still answered as a line. Its toObject() is empty, so
    // orderLine compares the result's orderSeq with an empty string.
    QTest::newRow("line is not an object") << QJsonValue("line") << "E"
                                           << "格式"
                                           << "E10001";
}

void TestGatewayOrders::orderLine()
{
    QFETCH(QJsonValue, line);
    QFETCH(QString, code);
    QFETCH(QString, messagePart);
    QFETCH(QString, userId);
    QString requestCode;
    const QJsonArray results = placeOrders(*m_gateway, {line}, &requestCode, userId);
    // The request as a whole answers "00" even when its only line is refused; each line's outcome
    // is its own "S" or "E".
    QCOMPARE(requestCode, QStringLiteral("00"));
    QCOMPARE(results.size(), 1);
    const QJsonObject result = results.first().toObject();
    // Every result echoes its line's orderSeq, which lets a client match answers to lines.
    QCOMPARE(result.value("orderSeq").toString(), line.toObject().value("orderSeq").toString());
    QCOMPARE(result.value("returnCode").toString(), code);
    QVERIFY2(result.value("returnMsg").toString().contains(messagePart),
             qPrintable(result.value("returnMsg").toString()));
    const QString vbeln = result.value("otVbeln").toString();
    if (code == "S") {
        // A placed line yields a ten-character number beginning "00". Reloaded, it carries the
        // sold-to as kunnr and nothing delivered yet.
        QCOMPARE(vbeln.size(), 10);
        QVERIFY(vbeln.startsWith("00"));
        const QJsonObject order = salesOrder(*m_gateway, vbeln);
        QCOMPARE(order.value("vbeln").toString(), vbeln);
        QCOMPARE(order.value("kunnr").toString(), line.toObject().value("kunag").toString());
        QCOMPARE(order.value("fkimg").toDouble(), 0.0);
    } else {
        // Refused lines carry no order number.
        QVERIFY(vbeln.isEmpty());
    }
}

void TestGatewayOrders::linesInOrderConsumeCredit()
{
    // A fresh gateway keeps the credit of 0000100005 free of lines placed by other tests.
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // 0000100005: limit 300000, demo orders 42750 → 257250 left.
    QCOMPARE(credit(gateway, "0000100005"), 257250.0);
    const QJsonObject line =
        with(baseLine(),
             {{"kunag", "0000100005"}, {"kunwe", "0000100005"}, {"kwmeng", "30.0"}}); // 85500 each
    QJsonArray lines;
    for (int i = 0; i < 4; ++i)
        lines.append(with(line, {{"orderSeq", newSeq()}}));
    // After the insert the six quantities are 30, 1000, 30, 30, 30 and 0.25. Credit 257250 then
    // goes 85500 → 171750; 2850000 refused; 85500 → 86250; 85500 → 750; 85500 refused; 712.5 →
    // 37.5. A refused line uses nothing, and later lines are still judged.
    lines.insert(1,
                 with(line, {{"orderSeq", newSeq()}, {"kwmeng", "1000.0"}})); // refused, uses none
    lines.append(with(line, {{"orderSeq", newSeq()}, {"kwmeng", "0.25"}}));   // 712.5 still fits

    const QJsonArray results = placeOrders(gateway, lines);
    QStringList codes;
    // Results come back in the order the lines were sent.
    for (int i = 0; i < results.size(); ++i) {
        QCOMPARE(results[i].toObject().value("orderSeq").toString(),
                 lines[i].toObject().value("orderSeq").toString());
        codes << results[i].toObject().value("returnCode").toString();
    }
    QCOMPARE(codes, QStringList({"S", "E", "S", "S", "E", "S"}));
    // 257250 − 256500 − 712.5 leaves 37.5.
    QCOMPARE(credit(gateway, "0000100005"), 257250.0 - 3 * 85500.0 - 712.5);
}

void TestGatewayOrders::onlyTheUsersOwnCustomers_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("messagePart");

    // E10001 (1100) has 0000100001-0000100006; E10002 (1100) only 0000100001-0000100003.
    // 0000200001 and orders 0010000009/0010000012 and contract 0040000004 belong to 1200.
    const QJsonObject demo{{"userID", "E10001"}};
    const QJsonObject period{{"pBegdat", daysAgo(40)}, {"pEnddat", today()}};
    // Each row gives the API, its parameters, the expected code and a fragment of returnMsg. An
    // empty fragment is contained in every message, so such rows check the code alone.
    const auto row = [](const char *name, const char *api, const QJsonObject &params,
                        const char *code, const char *part) {
        QTest::newRow(name) << QString(api) << params << QString(code) << QString::fromUtf8(part);
    };
    row("own customer's credit", "ZBAPI_GET_CUSTOMER_CREDIT",
        with(demo, {{"pKunnr", "0000100001"}, {"pKkber", "1000"}}), "00", "");
    row("credit, other organisation", "ZBAPI_GET_CUSTOMER_CREDIT",
        with(demo, {{"pKunnr", "0000200001"}, {"pKkber", "1000"}}), "01", "無權");
    row("credit, colleague's customer", "ZBAPI_GET_CUSTOMER_CREDIT",
        {{"userID", "E10002"}, {"pKunnr", "0000100004"}, {"pKkber", "1000"}}, "01", "無權");
    // An empty userID gets "01" with a login message, an unknown one gets "01" naming the id, and
    // a missing one gets "02".
    row("credit, nobody logged in", "ZBAPI_GET_CUSTOMER_CREDIT",
        {{"userID", ""}, {"pKunnr", "0000100001"}, {"pKkber", "1000"}}, "01", "登入");
    row("credit, unknown user", "ZBAPI_GET_CUSTOMER_CREDIT",
        {{"userID", "E99999"}, {"pKunnr", "0000100001"}, {"pKkber", "1000"}}, "01", "E99999");
    row("credit, no user", "ZBAPI_GET_CUSTOMER_CREDIT",
        {{"pKunnr", "0000100001"}, {"pKkber", "1000"}}, "02", "userID");
    row("shipping point", "ZSD_GET_TVSTZ",
        with(demo, {{"pKunnr", "0000200001"}, {"pWerks", "1200"}}), "01", "無權");
    row("contracts", "ZSD_GET_CUST_CONTRACT2",
        with(demo, {{"pKunnr", "0000200001"}, {"pAuart", "*"}, {"pGueen", today()}}), "01", "無權");
    // For contracts, orders and mails outside the user's reach, the rows expect a message that the
    // item does not exist rather than one about permission.
    row("contract items", "ZSD_GET_CUST_CONTRACT1", with(demo, {{"pVbeln", "0040000004"}}), "01",
        "合約不存在");
    row("order query by customer", "ZSD_QUERY_ORDER",
        with(with(demo, period), {{"pKunnr", "0000200001"}}), "01", "無權");
    row("orders by an unknown user", "ZSD_CREATE_EIP_ORDER2",
        {{"userID", "E99999"}, {"eipOrder2List", QJsonArray{baseLine()}}}, "01", "E99999");
    row("order reload", "ZSD_GET_SALESORDER", with(demo, {{"pVbeln", "0010000009"}}), "01",
        "訂單不存在");
    row("order reload, no user", "ZSD_GET_SALESORDER", {{"pVbeln", "0010000001"}}, "02", "userID");
    row("order modify", "ZSD_SALESORDER_MODIFY",
        with(demo, {{"iVbeln", "0010000009"}, {"iLfimg", "20.0"}}), "01", "訂單不存在");
    row("order modify, colleague's customer", "ZSD_SALESORDER_MODIFY",
        {{"userID", "E10002"}, {"iVbeln", "0010000005"}, {"iLfimg", "25.0"}}, "01", "訂單不存在");
    row("mail of another organisation's order", "sendMail",
        {{"sendMailList",
          QJsonArray{QJsonObject{
              {"userId", "E10001"}, {"otVbeln", "0010000012"}, {"mailList", QJsonArray{}}}}}},
        "01", "訂單不存在");
    row("mail without a user", "sendMail",
        {{"sendMailList", QJsonArray{QJsonObject{{"otVbeln", "0010000001"}}}}}, "01", "登入");
    row("notice group of another organisation", "getNoticeGroupUserList",
        with(demo, {{"ngrName", "1200"}}), "01", "無權");
    // The user's own notice group is listed, with "00".
    row("own notice group", "getNoticeGroupUserList", with(demo, {{"ngrName", "1100"}}), "00", "");
    // A foreign board, and a message on one, are answered the same as a missing board.
    row("message on another organisation's board", "addBoardMsg",
        with(demo, {{"boardID", "B003"}, {"postContent", "x"}, {"postPhoto", ""}}), "01",
        "留言板不存在");
    row("reply on another organisation's board", "addBoardReplyMsg",
        with(demo, {{"msgID", "M0006"}, {"postContent", "x"}, {"postPhoto", ""}}), "01",
        "留言板不存在");
}

void TestGatewayOrders::onlyTheUsersOwnCustomers()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, params);
    QFETCH(QString, code);
    QFETCH(QString, messagePart);
    const QJsonObject reply = m_gateway->call(api, params);
    QCOMPARE(reply.value("returnCode").toString(), code);
    // After every row, order 0010000009 of organisation 1200, read back by its own user E10003,
    // must still have 40. No row, the refused modify rows included, may change it.
    QVERIFY2(reply.value("returnMsg").toString().contains(messagePart),
             qPrintable(reply.value("returnMsg").toString()));
    // Nothing of the other organisation changed hands.
    QCOMPARE(m_gateway->call("ZSD_GET_SALESORDER", {{"userID", "E10003"}, {"pVbeln", "0010000009"}})
                 .value("order")
                 .toObject()
                 .value("kwmeng")
                 .toDouble(),
             40.0);
}

void TestGatewayOrders::malformedOrderList_data()
{
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<QString>("code");

    // A missing, wrong-typed or empty list and a missing user are "02"; only a user who is present
    // but unknown gets "01".
    QTest::newRow("no list") << QJsonObject{{"userID", "E10001"}} << "02";
    QTest::newRow("list is text") << QJsonObject{{"userID", "E10001"}, {"eipOrder2List", "[]"}}
                                  << "02";
    QTest::newRow("list is an object")
        << QJsonObject{{"userID", "E10001"}, {"eipOrder2List", baseLine()}} << "02";
    QTest::newRow("empty list") << QJsonObject{{"userID", "E10001"},
                                               {"eipOrder2List", QJsonArray{}}}
                                << "02";
    QTest::newRow("no user") << QJsonObject{{"eipOrder2List", QJsonArray{baseLine()}}} << "02";
    QTest::newRow("unknown user") << QJsonObject{{"userID", "X1"},
                                                 {"eipOrder2List", QJsonArray{baseLine()}}}
                                  << "01";
}

void TestGatewayOrders::malformedOrderList()
{
    QFETCH(QJsonObject, params);
    QFETCH(QString, code);
    const QString kunnrQuery = "0000100001";
    // Counts E10001's orders of today for 0000100001. Since m_gateway is shared, the test compares
    // before and after instead of expecting a fixed number.
    const auto count = [&] {
        return m_gateway
            ->call("ZSD_QUERY_ORDER", {{"userID", "E10001"},
                                       {"pBegdat", today()},
                                       {"pEnddat", today()},
                                       {"pKunnr", kunnrQuery}})
            .value("orderList")
            .toArray()
            .size();
    };
    const qsizetype before = count();
    const QJsonObject reply = m_gateway->call("ZSD_CREATE_EIP_ORDER2", params);
    QCOMPARE(reply.value("returnCode").toString(), code);
    QVERIFY(!reply.value("returnMsg").toString().isEmpty());
    // A request-level failure returns no "orderList" at all, unlike refused lines, which are
    // listed with "E".
    QVERIFY(!reply.contains("orderList"));
    QCOMPARE(count(), before);
}

void TestGatewayOrders::orderSeqPlacedOnce()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // first and copy differ only in orderSeq.
    const QJsonObject first = baseLine();
    const QJsonObject copy = with(first, {{"orderSeq", newSeq()}});

    // The same line twice in one request: placed once, answered twice.
    QJsonArray results = placeOrders(gateway, {first, copy, first});
    const QString vbeln = results[0].toObject().value("otVbeln").toString();
    QCOMPARE(results[0].toObject().value("returnCode").toString(), QStringLiteral("S"));
    QCOMPARE(results[2].toObject(), results[0].toObject());
    QVERIFY(results[1].toObject().value("otVbeln").toString() != vbeln);
    const double afterFirst = credit(gateway, "0000100001");

    // Sent again, even changed: the order it already made, nothing new.
    results = placeOrders(gateway, {with(first, {{"kwmeng", "9.0"}}), copy});
    QCOMPARE(results[0].toObject().value("otVbeln").toString(), vbeln);
    QCOMPARE(results[0].toObject().value("returnCode").toString(), QStringLiteral("S"));
    QCOMPARE(credit(gateway, "0000100001"), afterFirst);
    QCOMPARE(salesOrder(gateway, vbeln).value("kwmeng").toDouble(), 3.0);

    // A refused line is judged again when resent (the user fixed it).
    const QJsonObject cheap = with(baseLine(), {{"kbetr", "100.0"}});
    QCOMPARE(placeOrders(gateway, {cheap})[0].toObject().value("returnCode").toString(),
             QStringLiteral("E"));
    QCOMPARE(placeOrders(gateway, {with(cheap, {{"kbetr", "2850.0"}})})[0]
                 .toObject()
                 .value("returnCode")
                 .toString(),
             QStringLiteral("S"));
}

void TestGatewayOrders::lostReplyThenResend()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QJsonObject line = baseLine();
    const double before = credit(gateway, "0000100001");

    // The fault is set for ZSD_CREATE_EIP_ORDER2 only, so placeOrders receives no orderList.
    QVERIFY(gateway.setFault("closeAfterRead", 0, "ZSD_CREATE_EIP_ORDER2"));
    QVERIFY(placeOrders(gateway, {line}).isEmpty()); // no answer reached us
    // requestCount shows that the request reached the gateway before the reply was lost.
    QVERIFY(gateway.requestCount("ZSD_CREATE_EIP_ORDER2") >= 1);
    // The fault must be cleared, or the resend would be lost as well.
    QVERIFY(gateway.clearFault());

    const QJsonArray results = placeOrders(gateway, {line});
    QCOMPARE(results[0].toObject().value("returnCode").toString(), QStringLiteral("S"));
    // Placed by the lost request, exactly once.
    QCOMPARE(credit(gateway, "0000100001"), before - 3 * 2850.0);
    const QJsonArray orders = gateway
                                  .call("ZSD_QUERY_ORDER", {{"userID", "E10001"},
                                                            {"pBegdat", today()},
                                                            {"pEnddat", today()},
                                                            {"pKunnr", "0000100001"}})
                                  .value("orderList")
                                  .toArray();
    int withThatNumber = 0;
    // Comparing two QJsonValues yields a bool, added as 0 or 1, so this counts the orders whose
    // vbeln equals the resend's otVbeln.
    for (const QJsonValue &o : orders)
        withThatNumber += o.toObject().value("vbeln") == results[0].toObject().value("otVbeln");
    QCOMPARE(withThatNumber, 1);
}

void TestGatewayOrders::contracts()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // A slashed yyyy/MM/dd date is accepted for pGueen here, though queryOrders refuses that form
    // for pBegdat.
    const QString slashed =
        QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date().toString("yyyy/MM/dd");
    const QJsonObject reply = gateway.call(
        "ZSD_GET_CUST_CONTRACT2",
        {{"userID", "E10001"}, {"pAuart", "*"}, {"pGueen", slashed}, {"pKunnr", "0000100001"}});
    QCOMPARE(reply.value("returnCode").toString(), QStringLiteral("00"));
    QSet<QString> numbers;
    for (const QJsonValue &v : reply.value("custContract2List").toArray()) {
        const QJsonObject c = v.toObject();
        numbers << c.value("vbeln").toString();
        // guebg and gueen come as numbers in yyyyMMdd form. Compared with today's string read as a
        // number, digit order matches date order, so each listed contract is in force today.
        QVERIFY(c.value("guebg").toDouble() <= today().toDouble());
        QVERIFY(c.value("gueen").toDouble() >= today().toDouble());
        QCOMPARE(c.value("auarth").toString(), QStringLiteral("ZCOR"));
        QVERIFY(c.value("kbetr").isDouble());
    }
    // 0040000002 has expired, 0040000007 starts later.
    QCOMPARE(numbers, QSet<QString>({"0040000001", "0040000006"}));

    // This request lacks userID and gives a dashed, unpadded date; either may cause the "02", and
    // the test does not tell them apart.
    QCOMPARE(gateway
                 .call("ZSD_GET_CUST_CONTRACT2",
                       {{"pAuart", "*"}, {"pGueen", "2026-1-1"}, {"pKunnr", "0000100001"}})
                 .value("returnCode")
                 .toString(),
             QStringLiteral("02"));

    // Reads zmeng of the first item of contract 0040000001, which the checks below treat as the
    // quantity left.
    auto remaining = [&] {
        const QJsonArray items =
            gateway.call("ZSD_GET_CUST_CONTRACT1", {{"userID", "E10001"}, {"pVbeln", "0040000001"}})
                .value("custContract1List")
                .toArray();
        return items.first().toObject().value("zmeng").toDouble();
    };
    QCOMPARE(remaining(), 800.0);
    // The result is not checked here. The drop in remaining quantity shows the line was placed:
    // 800 − 12.5 = 787.5.
    placeOrders(
        gateway,
        {with(baseLine(), {{"vgbel", "0040000001"}, {"kwmeng", "12.5"}, {"kbetr", "2700.0"}})});
    QCOMPARE(remaining(), 787.5);
    // An unknown contract number gets "01".
    QCOMPARE(
        gateway.call("ZSD_GET_CUST_CONTRACT1", {{"userID", "E10001"}, {"pVbeln", "0040009999"}})
            .value("returnCode")
            .toString(),
        QStringLiteral("01"));
}

void TestGatewayOrders::queryOrders_data()
{
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("numbers"); // expected vbeln, newest first

    // A thirty-day window for E10001; each row narrows it, replaces keys or drops one.
    const QJsonObject month{{"userID", "E10001"},
                            {"pBukrs", "1000"},
                            {"pWerks", "1100"},
                            {"pBegdat", daysAgo(30)},
                            {"pEnddat", today()}};
    // 0010000007 lies between seven and thirty days back, so the next row, starting seven days
    // ago, drops it.
    QTest::newRow("customer") << with(month, {{"pKunnr", "0000100001"}}) << "00"
                              << QStringList{"0010000001", "0010000002", "0010000007"};
    QTest::newRow("period narrows")
        << with(month, {{"pKunnr", "0000100001"}, {"pBegdat", daysAgo(7)}}) << "00"
        << QStringList{"0010000001", "0010000002"};
    // Swapped begin and end dates give the same result as the ordered pair.
    QTest::newRow("dates swapped")
        << with(month, {{"pKunnr", "0000100001"}, {"pBegdat", today()}, {"pEnddat", daysAgo(7)}})
        << "00" << QStringList{"0010000001", "0010000002"};
    QTest::newRow("order number") << with(month, {{"pVbeln", "0010000003"}}) << "00"
                                  << QStringList{"0010000003"};
    QTest::newRow("order number without zeros")
        << with(month, {{"pVbeln", "10000003"}}) << "00" << QStringList{"0010000003"};
    // An order outside the window, an unknown number or another organisation's order gets "00"
    // with an empty list, not a refusal.
    QTest::newRow("order outside the period")
        << with(month, {{"pVbeln", "0010000003"}, {"pBegdat", daysAgo(2)}}) << "00"
        << QStringList{};
    QTest::newRow("order number unknown")
        << with(month, {{"pVbeln", "12AB"}}) << "00" << QStringList{};
    QTest::newRow("other organisation's order")
        << with(month, {{"pVbeln", "0010000009"}}) << "00" << QStringList{};
    // Dates must be real yyyyMMdd values; a slashed form, month 13 or a missing end date gives
    // "02".
    QTest::newRow("bad begin date")
        << with(month, {{"pBegdat", "2026/01/01"}}) << "02" << QStringList{};
    QTest::newRow("impossible date")
        << with(month, {{"pEnddat", "20261340"}}) << "02" << QStringList{};
    QJsonObject noEnd = month;
    noEnd.remove("pEnddat");
    QTest::newRow("no end date") << noEnd << "02" << QStringList{};
}

void TestGatewayOrders::queryOrders()
{
    QFETCH(QJsonObject, params);
    QFETCH(QString, code);
    QFETCH(QStringList, numbers);
    GatewayProcess gateway; // untouched demo orders
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QJsonObject reply = gateway.call("ZSD_QUERY_ORDER", params);
    QCOMPARE(reply.value("returnCode").toString(), code);
    QStringList found;
    for (const QJsonValue &v : reply.value("orderList").toArray()) {
        const QJsonObject o = v.toObject();
        found << o.value("vbeln").toString();
        // Text fields must be non-empty strings, and the date, time and quantity fields must be
        // JSON numbers.
        for (const char *key :
             {"bukrs", "name1", "werks", "name2", "kunnr", "name3", "vbeln", "arktx"})
            QVERIFY2(o.value(key).isString() && !o.value(key).toString().isEmpty(), key);
        for (const char *key : {"audat", "erzet", "cmpre", "kwmeng", "fkimg", "fkimg1"})
            QVERIFY2(o.value(key).isDouble(), key);
        // The open quantity fkimg1 must equal ordered minus delivered.
        QCOMPARE(o.value("fkimg1").toDouble(),
                 o.value("kwmeng").toDouble() - o.value("fkimg").toDouble());
        // audat + erzet is the instant; its Taiwan date is within the period.
        const qint64 instant = qint64(o.value("audat").toDouble() + o.value("erzet").toDouble());
        // erzet must be less than one day, 86400000 ms.
        QVERIFY(o.value("erzet").toDouble() >= 0 && o.value("erzet").toDouble() < 86400000);
        // Adding 8 × 3600000 ms before taking the UTC date gives the instant's Taiwan date.
        const QString date = QDateTime::fromMSecsSinceEpoch(instant + 8 * 3600000, QTimeZone::utc())
                                 .date()
                                 .toString("yyyyMMdd");
        // yyyyMMdd strings sort the same way as the dates they spell, so qMin and qMax give the
        // real begin and end, even for the swapped row.
        const QString begin =
            qMin(params.value("pBegdat").toString(), params.value("pEnddat").toString());
        const QString end =
            qMax(params.value("pBegdat").toString(), params.value("pEnddat").toString());
        QVERIFY2(date >= begin && date <= end, qPrintable(date));
    }
    QCOMPARE(found, numbers);
}

void TestGatewayOrders::modifyAndClose_data()
{
    QTest::addColumn<QString>("vbeln");
    QTest::addColumn<QJsonValue>("quantity");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("kwmengAfter");

    // 0010000002: 45 ordered, 20 delivered. 0010000008: 30 at 2700 for 0000100002 (3000 credit
    // left).
    QTest::newRow("raise") << "0010000002" << QJsonValue("50.0") << "00" << 50.0;
    QTest::newRow("lower, above delivered") << "0010000002" << QJsonValue("30.5") << "00" << 30.5;
    QTest::newRow("equal to delivered closes")
        << "0010000002" << QJsonValue("20.0") << "00" << 20.0;
    QTest::newRow("below delivered") << "0010000002" << QJsonValue("19.9") << "01" << 45.0;
    QTest::newRow("number without leading zeros")
        << "10000002" << QJsonValue("40.0") << "00" << 40.0;
    // Malformed quantities, following the same number rules as order lines, get "02" and leave 45.
    QTest::newRow("not a number") << "0010000002" << QJsonValue("20t") << "02" << 45.0;
    QTest::newRow("empty") << "0010000002" << QJsonValue("") << "02" << 45.0;
    QTest::newRow("negative") << "0010000002" << QJsonValue("-1.0") << "02" << 45.0;
    QTest::newRow("tiny") << "0010000002" << QJsonValue("1e-300") << "02" << 45.0;
    QTest::newRow("four decimals") << "0010000002" << QJsonValue("30.0001") << "02" << 45.0;
    QTest::newRow("missing") << "0010000002" << QJsonValue() << "02" << 45.0;
    // For closed orders kwmengAfter is their current quantity, which must not change.
    QTest::newRow("already closed") << "0010000007" << QJsonValue("12.0") << "01" << 10.0;
    QTest::newRow("closing a closed order") << "0010000006" << QJsonValue("15.0") << "01" << 15.0;
    // -1 skips the reload, since the order does not exist.
    QTest::newRow("unknown order") << "0010099999" << QJsonValue("1.0") << "01" << -1.0;
    // 0010000008 has 30 at 2700 and 3000 of credit. Raising to 32 adds 2 × 2700 = 5400, beyond the
    // credit, while 31 adds 2700, which fits.
    QTest::newRow("raise beyond credit") << "0010000008" << QJsonValue("32.0") << "01" << 30.0;
    QTest::newRow("raise within credit") << "0010000008" << QJsonValue("31.0") << "00" << 31.0;
    // Contract order 0010000004, at 60, cannot be raised to 301, more than its contract allows.
    QTest::newRow("contract order beyond contract")
        << "0010000004" << QJsonValue("301.0") << "01" << 60.0;
}

void TestGatewayOrders::modifyAndClose()
{
    QFETCH(QString, vbeln);
    QFETCH(QJsonValue, quantity);
    QFETCH(QString, code);
    QFETCH(double, kwmengAfter);
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    QJsonObject params{{"iVbeln", vbeln}, {"userID", "E10001"}};
    // An undefined value leaves iLfimg out of the request entirely.
    if (!quantity.isUndefined())
        params.insert("iLfimg", quantity);
    const QJsonObject reply = gateway.call("ZSD_SALESORDER_MODIFY", params);
    QCOMPARE(reply.value("returnCode").toString(), code);
    QVERIFY(!reply.value("returnMsg").toString().isEmpty());
    if (kwmengAfter < 0)
        return;
    const QJsonObject order = salesOrder(gateway, vbeln);
    QCOMPARE(order.value("kwmeng").toDouble(), kwmengAfter);
    QCOMPARE(order.value("fkimg1").toDouble(), kwmengAfter - order.value("fkimg").toDouble());
    // When an order ends with nothing open, any further change must be refused, as the
    // equal-to-delivered row shows.
    if (order.value("fkimg1").toDouble() == 0) // closed: no more changes
        QCOMPARE(gateway
                     .call("ZSD_SALESORDER_MODIFY",
                           {{"iVbeln", vbeln}, {"iLfimg", "99.0"}, {"userID", "E10001"}})
                     .value("returnCode")
                     .toString(),
                 QStringLiteral("01"));
}

void TestGatewayOrders::deliveries()
{
    // A file database: the --deliver command works on it between two runs.
    QTemporaryDir dir;
    // QTemporaryDir removes the database file when the test ends.
    const QString db = dir.filePath("state.sqlite");
    {
        // The closing brace destroys this GatewayProcess before the --deliver runs below use the
        // same database file.
        GatewayProcess gateway({"--db", db});
        QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
        QVERIFY(gateway.deliver("0010000001", 5));
        // After 5 of 30 are delivered, 25 are open, so 26 is refused.
        QVERIFY(!gateway.deliver("0010000001", 26)); // only 25 open
        QVERIFY(!gateway.deliver("0010099999", 1));
        QCOMPARE(salesOrder(gateway, "0010000001").value("fkimg").toDouble(), 5.0);
    }
    auto deliver = [&](const QStringList &args) {
        // Each run starts the gateway binary in --deliver mode on the same data folder and
        // database. It counts as a success only if it finishes within 30 seconds with exit code 0.
        QProcess process;
        kova::test::endWithTest(process);
        process.start(kova::test::gatewayBinary(),
                      QStringList{"--data", dir.path(), "--db", db, "--deliver"} + args);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    // Leading zeros are optional here too; a quantity that is not a number, or is zero, must end
    // without success.
    QVERIFY(deliver({"10000001", "2.5"}));
    QVERIFY(!deliver({"0010000001", "many"}));
    QVERIFY(!deliver({"0010000001", "0"}));

    GatewayProcess gateway({"--db", db});
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QJsonObject order = salesOrder(gateway, "0010000001");
    // 5 + 2.5 = 7.5 delivered and 30 − 7.5 = 22.5 open, so deliveries from both the running
    // gateway and the command line were kept in the database.
    QCOMPARE(order.value("fkimg").toDouble(), 7.5);
    QCOMPARE(order.value("fkimg1").toDouble(), 22.5);
    // The demo seed is not loaded twice into the same database.
    QCOMPARE(gateway.call("clientList", {{"userID", "E10001"}}).value("custList").toArray().size(),
             6);
}

void TestGatewayOrders::sendMail()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QJsonObject mail{
        {"userId", "E10001"},
        {"orderSeq", newSeq()},
        {"otVbeln", "0010000001"},
        {"carNo", "KAA-1234"},
        {"remark", "早上七點前到"},
        {"kunweName", "宏達營造股份有限公司"},
        {"kunwe", "0000100001"},
        {"userName", "王小明"},
        {"matnrName", "卜特蘭I型水泥(散裝)"},
        {"kwmeng", "30.0"},
        {"vkorg", "1100"},
        {"mailList",
         QJsonArray{QJsonObject{{"userId", "E20001"}, {"mail", "chang.cm@kova-cement.com.tw"}},
                    QJsonObject{{"userId", "E20003"}, {"mail", "wu.ps@kova-cement.com.tw"}}}}};
    // Another order with an empty recipient list, sent in the same request as mail.
    const QJsonObject noRecipients =
        with(mail, {{"otVbeln", "0010000005"}, {"mailList", QJsonArray{}}});
    QCOMPARE(gateway.call("sendMail", {{"sendMailList", QJsonArray{mail, noRecipients}}})
                 .value("returnCode")
                 .toString(),
             QStringLiteral("00"));

    // One message per recipient.
    const QJsonArray outbox = gateway.outbox();
    // Two messages for mail, one per recipient, plus one for noRecipients.
    QCOMPARE(outbox.size(), 3);
    const QJsonObject first = outbox[0].toObject();
    QCOMPARE(first.value("otVbeln").toString(), QStringLiteral("0010000001"));
    QCOMPARE(first.value("recipients").toArray().size(), 1);
    QCOMPARE(outbox[1].toObject().value("otVbeln").toString(), QStringLiteral("0010000001"));
    QVERIFY(first.value("body").toString().contains("KAA-1234"));
    QVERIFY(first.value("body").toString().contains("早上七點前到"));
    // Nobody chosen: it goes to the user who ordered.
    QCOMPARE(
        outbox[2].toObject().value("recipients").toArray()[0].toObject().value("mail").toString(),
        QStringLiteral("wang.xm@kova-cement.com.tw"));

    // The stored .eml file must lie inside the gateway's data folder.
    QFile eml(first.value("emlFile").toString());
    QVERIFY(eml.open(QIODevice::ReadOnly));
    QVERIFY(QFileInfo(eml.fileName())
                .absolutePath()
                .startsWith(QDir(gateway.dataDir()).absolutePath()));
    const QByteArray text = eml.readAll();
    // Header lines end with CRLF.
    QVERIFY(text.contains("To: chang.cm@kova-cement.com.tw\r\n"));
    // Read back as a mail client would: the encoded subject and body are the Chinese text.
    const QByteArray subject = text.mid(text.indexOf("Subject: =?UTF-8?B?") + 19);
    // 19 is the length of "Subject: =?UTF-8?B?" (9 + 10 characters). The Base64 text up to "?="
    // decodes to the UTF-8 subject.
    QVERIFY(QString::fromUtf8(QByteArray::fromBase64(subject.left(subject.indexOf("?="))))
                .startsWith("【訂單通知】0010000001 宏達營造股份有限公司"));
    // The body starts after the first empty line, four bytes past the CRLF CRLF, and is decoded as
    // Base64.
    const QString body =
        QString::fromUtf8(QByteArray::fromBase64(text.mid(text.indexOf("\r\n\r\n") + 4)));
    QVERIFY(body.contains("KAA-1234"));
    QVERIFY(body.contains("備註：早上七點前到"));
}

void TestGatewayOrders::sendMailRollsBackWhole()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // good alone would succeed; each request below pairs it with, or replaces it by, one bad
    // entry.
    const QJsonObject good{
        {"userId", "E10001"},
        {"otVbeln", "0010000001"},
        {"mailList",
         QJsonArray{QJsonObject{{"userId", "E20001"}, {"mail", "chang.cm@kova-cement.com.tw"}}}}};
    auto send = [&](const QJsonValue &list) {
        QJsonObject params;
        if (!list.isUndefined())
            params.insert("sendMailList", list);
        return gateway.call("sendMail", params).value("returnCode").toString();
    };
    // One unknown order in the list fails the whole request with "01", even though the good entry
    // comes first.
    QCOMPARE(send(QJsonArray{good, with(good, {{"otVbeln", "0010099999"}})}), QStringLiteral("01"));
    QCOMPARE(send(QJsonArray{good, "text"}), QStringLiteral("02"));
    QCOMPARE(send(QJsonArray{with(good, {{"otVbeln", ""}})}), QStringLiteral("02"));
    QCOMPARE(send(QJsonArray{with(good, {{"userId", ""}, {"mailList", QJsonArray{}}})}),
             QStringLiteral("01"));
    QCOMPARE(send(QJsonArray{}), QStringLiteral("02"));
    QCOMPARE(send(QJsonValue()), QStringLiteral("02"));
    // The good entries in the refused requests left nothing in the outbox, so mail goes out only
    // when the whole list passes.
    QCOMPARE(gateway.outbox().size(), 0);
}

void TestGatewayOrders::largeCustomerList()
{
    // The extra arguments make the gateway generate 2000 customers at start-up for the user named
    // after --generate-for.
    GatewayProcess gateway({"--generate-customers", "2000", "--generate-for", "lin"});
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QJsonArray customers =
        gateway.call("clientList", {{"userID", "E10003"}}).value("custList").toArray();
    // E10003 must get 2005 customers, each with a ten-character number and no number repeated.
    QCOMPARE(customers.size(), 2005);
    QSet<QString> numbers;
    for (const QJsonValue &v : customers) {
        const QString kunnr = v.toObject().value("kunnr").toString();
        QCOMPARE(kunnr.size(), 10);
        numbers << kunnr;
    }
    QCOMPARE(numbers.size(), customers.size());
    // A generated customer can order.
    const QString kunnr = customers.last().toObject().value("kunnr").toString();
    // The last generated customer, ordered in organisation 1200 with route R00001, no district and
    // price 2800, must be placed with "S".
    const QJsonObject line = with(baseLine(), {{"kunag", kunnr},
                                               {"kunwe", kunnr},
                                               {"vkorg", "1200"},
                                               {"plant", "1200"},
                                               {"vstel", "1201"},
                                               {"route", "R00001"},
                                               {"bzirk", ""},
                                               {"kbetr", "2800.0"}});
    const QJsonObject reply = gateway.call(
        "ZSD_CREATE_EIP_ORDER2", {{"userID", "E10003"}, {"eipOrder2List", QJsonArray{line}}});
    QCOMPARE(reply.value("orderList").toArray()[0].toObject().value("returnCode").toString(),
             QStringLiteral("S"));
}

QTEST_GUILESS_MAIN(TestGatewayOrders)
#include "tst_gateway_orders.moc"
