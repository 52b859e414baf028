/*
 * Tests the fromJson readers of the order records and the small pieces of logic on Order itself.
 * Each reader must fall back to its default record when handed anything but an object. Each must
 * also take every string field from its own key, which keysAsValues makes visible by storing each
 * key's name as its value. Numeric fields are checked for the rule they follow: contract items and
 * history accept JSON numbers only, while price-list entries and contract numbers also take
 * numeric strings. The remaining tests cover order identity under copying, copy and cart values,
 * history times shown at UTC+8 in any process zone, and the history field mapping.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <ctime>

#include "model/Contract2.h"
#include "model/Inco1.h"
#include "model/NoticeGroup.h"
#include "model/Order.h"
#include "model/OrderCustomer.h"
#include "model/OrderHistory.h"
#include "model/OrderItem.h"
#include "model/OrderType.h"
#include "model/Transport.h"
#include "model/Tvstz.h"
#include "model/UserPushHistory.h"

using namespace kova::model;

namespace {

// An object whose every key holds its own name as text: a record read from it
// shows at once which key each field came from.
QJsonObject keysAsValues(const QStringList &keys)
{
    QJsonObject o;
    for (const QString &key : keys)
        o.insert(key, key);
    return o;
}

bool isUuidText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

class TestOrderRecords : public QObject
{
    Q_OBJECT

private slots:
    // Whatever a reply holds where an object is expected, every record still
    // builds, with its defaults.
    void nonObjectGivesDefaults_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("string") << QJsonValue("kunnr");
        QTest::newRow("number") << QJsonValue(12);
        QTest::newRow("bool") << QJsonValue(true);
        QTest::newRow("array") << QJsonValue(QJsonArray{QJsonObject{{"kunnr", "1"}}});
        // An empty object sits in the same table, so a record read from no keys must equal the
        // default record.
        QTest::newRow("empty object") << QJsonValue(QJsonObject());
    }
    void nonObjectGivesDefaults()
    {
        QFETCH(QJsonValue, value);
        // The same value goes to all ten readers, and each must return exactly its
        // default-constructed record.
        QCOMPARE(OrderCustomer::fromJson(value), OrderCustomer());
        QCOMPARE(OrderItem::fromJson(value), OrderItem());
        QCOMPARE(Contract2::fromJson(value), Contract2());
        QCOMPARE(OrderType::fromJson(value), OrderType());
        QCOMPARE(Inco1::fromJson(value), Inco1());
        QCOMPARE(Transport::fromJson(value), Transport());
        QCOMPARE(Tvstz::fromJson(value), Tvstz());
        QCOMPARE(NoticeGroup::fromJson(value), NoticeGroup());
        QCOMPARE(OrderHistory::fromJson(value), OrderHistory());
        QCOMPARE(UserPushHistory::fromJson(value), UserPushHistory());
    }

    void stringFieldsComeFromTheirKeys()
    {
        const OrderCustomer c = OrderCustomer::fromJson(keysAsValues(
            {"custID", "kunnr", "name1", "name2", "city1", "stceg", "street", "telNumber",
             "telExtens", "faxNumber", "faxExtens", "loevm", "lzone", "bzirk", "bukrs", "vkorg"}));
        // Aggregate order follows the record's fields, so the expected record reads like the key
        // list.
        const OrderCustomer expectedCustomer{
            "custID",    "kunnr",     "name1",     "name2", "city1", "stceg", "street", "telNumber",
            "telExtens", "faxNumber", "faxExtens", "loevm", "lzone", "bzirk", "bukrs",  "vkorg"};
        QCOMPARE(c, expectedCustomer);

        // otName is present but does not appear in the record: the trailing string field stays
        // empty and the three numeric fields stay 0.
        const Contract2 k = Contract2::fromJson(keysAsValues(
            {"vbeln", "auart", "auarth", "vkorg", "kunnr", "name1", "matnr", "maktx", "otName"}));
        QCOMPARE(k, (Contract2{"vbeln", "auart", "auarth", "vkorg", "kunnr", "name1", "matnr",
                               "maktx", 0, 0, 0, QString()}));

        QCOMPARE(OrderType::fromJson(keysAsValues({"otCode", "otName", "orderType", "bukrs"})),
                 (OrderType{"otCode", "otName", "orderType", "bukrs"}));
        QCOMPARE(Inco1::fromJson(keysAsValues({"inco1", "bezei"})), (Inco1{"inco1", "bezei"}));
        QCOMPARE(Transport::fromJson(keysAsValues({"transID", "transName"})),
                 (Transport{"transID", "transName"}));
        QCOMPARE(Tvstz::fromJson(keysAsValues({"vkorg", "tvstzId", "tvstzName"})),
                 (Tvstz{"vkorg", "tvstzId", "tvstzName"}));

        // inco1Bezei is in the input, yet expectedItem leaves it empty, so a contract item does
        // not read it.
        const OrderItem item =
            OrderItem::fromJson(keysAsValues({"kunnr", "matnr", "maktx", "zterm", "werks", "vstel",
                                              "route", "inco1", "inco1Bezei", "inco2", "bzirk"}));
        OrderItem expectedItem;
        expectedItem.kunnr = "kunnr";
        expectedItem.matnr = "matnr";
        expectedItem.maktx = "maktx";
        expectedItem.zterm = "zterm";
        expectedItem.werks = "werks";
        expectedItem.vstel = "vstel";
        expectedItem.route = "route";
        expectedItem.inco1 = "inco1";
        expectedItem.inco2 = "inco2";
        expectedItem.bzirk = "bzirk";
        QCOMPARE(item, expectedItem);

        // The member's id arrives as "userID"; its name is joined, not read.
        const NoticeGroup m = NoticeGroup::fromJson(keysAsValues(
            {"userID", "userId", "pernr", "userName", "nachn", "vorna", "telNumber", "telExtens",
             "faxNumber", "faxExtens", "mobile", "headShot", "email", "gender", "type"}));
        // name is nachn followed directly by vorna. The input's "userId" and "userName" keys leave
        // no trace in the record.
        QCOMPARE(m, (NoticeGroup{"userID", "pernr", "nachnvorna", "nachn", "vorna", "telNumber",
                                 "telExtens", "faxNumber", "faxExtens", "mobile", "headShot",
                                 "email", "gender", "type"}));

        QCOMPARE(
            UserPushHistory::fromJson(keysAsValues({"newsId", "content", "endDate", "startDate",
                                                    "title", "sourceId", "uploadImage", "type"})),
            (UserPushHistory{"newsId", "content", "endDate", "startDate", "title", "sourceId",
                             "uploadImage", "type"}));
    }

    // A contract item reads its numbers number-or-zero; "kbetr" fills both
    // prices.
    void contractItem_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<double>("zmeng");
        QTest::addColumn<float>("kbetr");
        QTest::addColumn<QString>("kunnr");

        // Only JSON numbers count here. Numeric strings give 0, a numeric kunnr gives empty text,
        // and true reads as 1.
        QTest::newRow("numbers") << QJsonObject{{"zmeng", 500}, {"kbetr", 352.5}, {"kunnr", "1"}}
                                 << 500.0 << 352.5f << "1";
        QTest::newRow("numeric strings")
            << QJsonObject{{"zmeng", "500"}, {"kbetr", "352.5"}} << 0.0 << 0.0f << "";
        QTest::newRow("kbetr missing") << QJsonObject{{"zmeng", 1}} << 1.0 << 0.0f << "";
        QTest::newRow("kunnr as number") << QJsonObject{{"kunnr", 1000012345}} << 0.0 << 0.0f << "";
        QTest::newRow("bool kbetr") << QJsonObject{{"kbetr", true}} << 0.0 << 1.0f << "";
    }
    void contractItem()
    {
        QFETCH(QJsonObject, json);
        QFETCH(double, zmeng);
        QFETCH(float, kbetr);
        QFETCH(QString, kunnr);
        const OrderItem item = OrderItem::fromJson(json);
        QCOMPARE(item.zmeng, zmeng);
        QCOMPARE(item.kbetr, kbetr);
        // In every row price starts equal to kbetr, while the order quantity and inco1Bezei start
        // empty.
        QCOMPARE(item.price, kbetr);
        QCOMPARE(item.kunnr, kunnr);
        QCOMPARE(item.orderNumber, 0.0f);
        QCOMPARE(item.inco1Bezei, QString());
    }

    // A price-list entry replaces only material and price of the order's own
    // line, and takes a numeric-string price.
    void priceListItem_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("matnr");
        QTest::addColumn<float>("kbetr");

        QTest::newRow("number") << QJsonObject{{"matnr", "M1"},
                                               {"maktx", "袋裝水泥"},
                                               {"kbetr", 40}}
                                << "M1" << 40.0f;
        QTest::newRow("numeric string")
            << QJsonObject{{"matnr", "M1"}, {"maktx", "袋裝水泥"}, {"kbetr", "352.5"}} << "M1"
            << 352.5f;
        // A non-numeric price text gives 0 for both kbetr and price.
        QTest::newRow("text price")
            << QJsonObject{{"matnr", "M1"}, {"kbetr", "面議"}} << "M1" << 0.0f;
        // A missing material clears matnr and maktx rather than keeping the base's.
        QTest::newRow("material missing") << QJsonObject{{"kbetr", 12}} << "" << 12.0f;
    }
    void priceListItem()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, matnr);
        QFETCH(float, kbetr);

        // Every base field holds its own value, so any field the price entry wrongly touched would
        // show in the comparison.
        OrderItem base;
        base.kunnr = "1000012345";
        base.matnr = "OLD";
        base.maktx = "舊品項";
        base.zmeng = 9;
        base.zterm = "Z030";
        base.werks = "1100";
        base.vstel = "V1";
        base.route = "R1";
        base.inco1 = "FOB";
        base.inco1Bezei = "自提";
        base.inco2 = "000";
        base.kbetr = 99;
        base.bzirk = "B1";
        base.price = 120;
        base.orderNumber = 30;

        // Expected is the base copied with only matnr, maktx, kbetr and price replaced.
        const OrderItem item = OrderItem::fromPriceJson(base, json);
        OrderItem expected = base;
        expected.matnr = matnr;
        expected.maktx = json.value("maktx").toString();
        expected.kbetr = kbetr;
        expected.price = kbetr;
        QCOMPARE(item, expected);
    }

    // Contract numbers are number-value: numeric strings count.
    void contractNumbers_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<double>("guebg");
        QTest::addColumn<float>("kbetr");

        // guebg is read as a double, and numeric strings give the same values as numbers.
        QTest::newRow("numbers") << QJsonObject{{"guebg", 20260101}, {"kbetr", 300}} << 20260101.0
                                 << 300.0f;
        QTest::newRow("numeric strings")
            << QJsonObject{{"guebg", "20260101"}, {"kbetr", "352.5"}} << 20260101.0 << 352.5f;
        QTest::newRow("text") << QJsonObject{{"guebg", "2026/01/01"}, {"kbetr", "n/a"}} << 0.0
                              << 0.0f;
        // kbetr is narrowed to float, so 1e300 becomes infinity, as with toFloat, rather than 0.
        QTest::newRow("huge price")
            << QJsonObject{{"kbetr", 1e300}} << 0.0 << std::numeric_limits<float>::infinity();
    }
    void contractNumbers()
    {
        QFETCH(QJsonObject, json);
        QFETCH(double, guebg);
        QFETCH(float, kbetr);
        const Contract2 c = Contract2::fromJson(json);
        QCOMPARE(c.guebg, guebg);
        QCOMPARE(c.kbetr, kbetr);
        // gueen is absent in every row and stays 0.
        QCOMPARE(c.gueen, 0.0);
    }

    void orderIdentity()
    {
        // Each default-constructed order draws its own UUID sequence and starts with one page and
        // no notice.
        const Order first;
        const Order second;
        QVERIFY(isUuidText(first.orderSeq));
        QVERIFY(isUuidText(second.orderSeq));
        QVERIFY(first.orderSeq != second.orderSeq);
        QCOMPARE(first.orderPage, 1);
        QCOMPARE(first.notice, false);

        // Copying and assigning carry the sequence over instead of drawing a new one, so a copied
        // order keeps its identity.
        Order copy = first;
        QCOMPARE(copy.orderSeq, first.orderSeq);
        copy = second;
        QCOMPARE(copy.orderSeq, second.orderSeq);
    }

    void orderValues_data()
    {
        QTest::addColumn<float>("price");
        QTest::addColumn<float>("quantity");
        QTest::addColumn<int>("pages");
        QTest::addColumn<float>("copyValue");
        QTest::addColumn<float>("cartValue");

        // copyValue is price × quantity and cartValue multiplies it by the pages: 40 × 3 = 120,
        // times 3 pages = 360.
        QTest::newRow("three copies") << 40.0f << 3.0f << 3 << 120.0f << 360.0f;
        QTest::newRow("one copy") << 352.5f << 30.0f << 1 << 10575.0f << 10575.0f;
        // No quantity gives 0 whatever the page count.
        QTest::newRow("no quantity yet") << 352.5f << 0.0f << 2 << 0.0f << 0.0f;
    }
    void orderValues()
    {
        QFETCH(float, price);
        QFETCH(float, quantity);
        QFETCH(int, pages);
        QFETCH(float, copyValue);
        QFETCH(float, cartValue);
        Order order;
        order.orderItem.price = price;
        order.orderItem.orderNumber = quantity;
        order.orderPage = pages;
        QCOMPARE(order.copyValue(), copyValue);
        QCOMPARE(order.cartValue(), cartValue);
    }

    // The order time is the instant date + time, shown as the wall clock in UTC+8
    // whatever zone the process runs in; both parts must be numbers.
    void historyOrderTime_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QByteArray>("processZone");
        QTest::addColumn<QString>("audat");

        // 2026-01-05 00:00 UTC and 10:30 as milliseconds: 18:30 in Taiwan.
        const double day = 1767571200000.0;
        // 37,800,000 ms is 10.5 hours, so 10:30 UTC shows as 18:30 at UTC+8.
        const double time = 37800000.0;
        // The three process zones give identical text, so the conversion must not depend on the
        // process's local zone.
        QTest::newRow("process in UTC") << QJsonObject{{"audat", day}, {"erzet", time}}
                                        << QByteArray("UTC") << "2026/01/05 18:30";
        QTest::newRow("process in UTC+8") << QJsonObject{{"audat", day}, {"erzet", time}}
                                          << QByteArray("Asia/Taipei") << "2026/01/05 18:30";
        QTest::newRow("process in UTC-5") << QJsonObject{{"audat", day}, {"erzet", time}}
                                          << QByteArray("America/New_York") << "2026/01/05 18:30";
        // 57,600,000 ms is 16:00 UTC, which is midnight at UTC+8, so the shown date moves on by
        // one day.
        QTest::newRow("after midnight in Taiwan")
            << QJsonObject{{"audat", day}, {"erzet", 57600000.0}} << QByteArray("UTC")
            << "2026/01/06 00:00";
        // 59,999 ms more still shows 18:30: seconds are dropped, not rounded.
        QTest::newRow("seconds fraction") << QJsonObject{{"audat", day}, {"erzet", time + 59999}}
                                          << QByteArray("UTC") << "2026/01/05 18:30";
        // A missing, textual, null or out-of-range part gives an empty time.
        QTest::newRow("erzet missing") << QJsonObject{{"audat", day}} << QByteArray("UTC") << "";
        QTest::newRow("audat as text")
            << QJsonObject{{"audat", "20260105"}, {"erzet", time}} << QByteArray("UTC") << "";
        QTest::newRow("erzet null")
            << QJsonObject{{"audat", day}, {"erzet", QJsonValue::Null}} << QByteArray("UTC") << "";
        // 1e300 ms lies beyond any representable date and gives empty text.
        QTest::newRow("absurd date")
            << QJsonObject{{"audat", 1e300}, {"erzet", 0}} << QByteArray("UTC") << "";
    }
    void historyOrderTime()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QByteArray, processZone);
        QFETCH(QString, audat);
        // TZ is switched and tzset called so the C library re-reads the zone. The old value is
        // restored before QCOMPARE, because a failing comparison returns at once.
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", processZone);
        tzset();
        const QString shown = OrderHistory::fromJson(json).audat;
        qputenv("TZ", before);
        tzset();
        QCOMPARE(shown, audat);
    }

    void historyFields()
    {
        // With no audat or erzet the time text is empty. The numeric-string cmpre yields no 352.5
        // anywhere in the record, while fkimg and fkimg1 carry 12.5 and 17.5.
        const QJsonObject json{{"bukrs", "1000"},   {"name1", "n1"},   {"werks", "1100"},
                               {"name2", "營業所"}, {"kunnr", "K1"},   {"name3", "客戶"},
                               {"vbeln", "0012"},   {"arktx", "水泥"}, {"cmpre", "352.5"},
                               {"fkimg", 12.5},     {"fkimg1", 17.5}};
        const OrderHistory h = OrderHistory::fromJson(json);
        const OrderHistory expected{"1000", "n1",   "1100", "營業所", "K1",  "客戶", "0012",
                                    "",     "水泥", 0.0f,   0.0f,     12.5f, 17.5f};
        QCOMPARE(h, expected);
    }
};

QTEST_APPLESS_MAIN(TestOrderRecords)
#include "tst_OrderRecords.moc"
