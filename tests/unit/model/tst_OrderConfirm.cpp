/*
 * Tests how an Order becomes OrderConfirm lines and how those lines and mail entries become
 * request JSON. createOrderConfirmArray takes the ordering user's name and returns one line per
 * page, never fewer than one. It fills each line from the customer, contract, incoterm, transport
 * and item parts of the order. The first line keeps the order's orderSeq, later copies draw fresh
 * UUIDs, and all of them share it as rootSeq. Further tests cover the fixed key set of the line
 * request, line value arithmetic, status texts, mail users built from notice-group members and the
 * mail-notice request.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "model/MailUser.h"
#include "model/NoticeGroup.h"
#include "model/Order.h"
#include "model/OrderConfirm.h"
#include "model/SapOrderStatus.h"
#include "model/SentMailOrderConfirm.h"

using namespace kova::model;

namespace {

// A normal order in which every source field holds a different value, so a
// line field copied from the wrong source shows.
Order filledOrder()
{
    // Values that could be confused are kept apart. The item carries its own kunnr, inco1 and
    // bzirk, so the line must prove it takes them from the customer and the Inco1 pair. kbetr 300
    // against price 352.5 does the same for the price.
    Order order;
    order.orderCustomer.kunnr = "1000012345";
    order.orderCustomer.name1 = "台北建材行";
    order.orderCustomer.bzirk = "TW01";
    order.orderCustomer.vkorg = "1100";
    order.contract2.vbeln = "0040000123";
    order.contract2.auart = "ZCQ";
    order.contract2.auarth = "ZOR";
    order.contract2.vkorg = "1100";
    order.inco1 = Inco1{"FOB", "自提"};
    // The second Inco2 field is left empty; only the first field reaches the line as inco2.
    order.inco2 = Inco2{"000", QString()};
    order.transport = Transport{"T1", "散裝車"};
    order.transportRemark = "上午送達";
    order.ysdd = "新北市工地";
    order.orderItem.kunnr = "ITEMKUNNR";
    order.orderItem.matnr = "CEM-001";
    order.orderItem.maktx = "一號水泥";
    order.orderItem.zterm = "Z030";
    order.orderItem.werks = "PL01";
    order.orderItem.vstel = "VS01";
    order.orderItem.route = "RT01";
    order.orderItem.inco1 = "ITEMINCO";
    order.orderItem.bzirk = "ITEMBZ";
    order.orderItem.kbetr = 300;
    order.orderItem.price = 352.5f;
    order.orderItem.orderNumber = 30;
    return order;
}

// Upper-case hex in 8-4-4-4-12 groups, with no braces: the form every order sequence is checked
// against.
bool isUuidText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

class TestOrderConfirm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The order log is for the console, not for test output.
        QLoggingCategory::setFilterRules(QStringLiteral("kova.model.order.debug=false"));
    }

    void lineFields()
    {
        const Order order = filledOrder();
        // A fresh order has one page, so one line.
        const QList<OrderConfirm> lines = order.createOrderConfirmArray("王小明");
        QCOMPARE(lines.size(), 1);

        OrderConfirm expected;
        expected.auart = "ZOR"; // the order type code, not the contract's type
        expected.vgbel = "0040000123";
        expected.vkorg = "1100";
        // Both kunwe and kunag take the customer's kunnr, never the item's.
        expected.kunwe = "1000012345";
        expected.kunag = "1000012345";
        // bstkd joins the transport name and the transport remark with one space.
        expected.bstkd = "散裝車 上午送達";
        expected.ysdd = "新北市工地";
        expected.matnr = "CEM-001";
        // Quantity and price go out as floatText strings, so 30 becomes "30.0".
        expected.kwmeng = "30.0";
        expected.kbetr = "352.5"; // the working price, not the list price
        expected.plant = "PL01";
        expected.bzirk = "TW01"; // the customer's district
        expected.inco1 = "FOB";
        expected.inco1bezei = "自提";
        expected.inco2 = "000";
        expected.zterm = "Z030";
        expected.vstel = "VS01";
        expected.route = "RT01";
        // A single line is both the root and the order's own line, so both sequences equal the
        // order's.
        expected.rootSeq = order.orderSeq;
        expected.orderSeq = order.orderSeq;
        expected.matnrName = "一號水泥";
        expected.kunweName = "台北建材行";
        expected.orderUserName = "王小明";
        QCOMPARE(lines.first(), expected);
        // vtweg, spart and posnr are fixed texts, independent of the order's contents.
        QCOMPARE(lines.first().vtweg, QString("10"));
        QCOMPARE(lines.first().spart, QString("01"));
        QCOMPARE(lines.first().posnr, QString("01"));
        // A freshly built line waits to be ordered and has no recipients yet.
        QCOMPARE(lines.first().orderStatus, SapOrderStatus::waitToOrder);
        QVERIFY(lines.first().mailList.isEmpty());
    }

    void copies_data()
    {
        QTest::addColumn<int>("orderPage");
        QTest::addColumn<int>("lineCount");

        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 3;
        // orderPage below one still yields one line, so the zero and negative rows expect a single
        // copy.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -2 << 1;
    }
    void copies()
    {
        QFETCH(int, orderPage);
        QFETCH(int, lineCount);
        Order order = filledOrder();
        order.orderPage = orderPage;
        const QList<OrderConfirm> lines = order.createOrderConfirmArray(QString());
        QCOMPARE(lines.size(), lineCount);

        // The first copy reuses the order's sequence, which keeps the first line's identity stable
        // across rebuilds.
        QCOMPARE(lines.first().orderSeq, order.orderSeq);
        QSet<QString> seqs;
        for (const OrderConfirm &line : lines) {
            QVERIFY(isUuidText(line.orderSeq));
            seqs.insert(line.orderSeq);
            QCOMPARE(line.rootSeq, order.orderSeq);
            QCOMPARE(line.posnr, QString("01"));
            // Apart from orderSeq, every copy equals the first field for field.
            OrderConfirm sameAsFirst = line;
            sameAsFirst.orderSeq = lines.first().orderSeq;
            QCOMPARE(sameAsFirst, lines.first());
        }
        // Sequences are pairwise distinct, so the set is as large as the line count.
        QCOMPARE(seqs.size(), lineCount);
    }

    void copiesGetNewIdentitiesOnEveryRebuild()
    {
        Order order = filledOrder();
        order.orderPage = 2;
        const auto first = order.createOrderConfirmArray(QString());
        const auto again = order.createOrderConfirmArray(QString());
        // Rebuilding keeps the first line's sequence but draws new ones for the other copies. Two
        // builds of a two-page order therefore differ only past the first line.
        QCOMPARE(again.first().orderSeq, first.first().orderSeq);
        QVERIFY(again.last().orderSeq != first.last().orderSeq);
    }

    void customerReference_data()
    {
        QTest::addColumn<QString>("transName");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("bstkd");

        QTest::newRow("name and remark") << "散裝車"
                                         << "上午送達"
                                         << "散裝車 上午送達";
        QTest::newRow("empty remark") << "散裝車"
                                      << ""
                                      << "散裝車 ";
        // The joining space is written even when both parts are empty, so two empty texts give "
        // ".
        QTest::newRow("nothing chosen") << ""
                                        << ""
                                        << " ";
    }
    void customerReference()
    {
        QFETCH(QString, transName);
        QFETCH(QString, remark);
        QFETCH(QString, bstkd);
        Order order = filledOrder();
        order.transport.transName = transName;
        order.transportRemark = remark;
        QCOMPARE(order.createOrderConfirmArray(QString()).first().bstkd, bstkd);
    }

    void quantityAndPriceTexts_data()
    {
        QTest::addColumn<float>("quantity");
        QTest::addColumn<float>("price");
        QTest::addColumn<QString>("kwmeng");
        QTest::addColumn<QString>("kbetr");

        QTest::newRow("whole and half") << 30.0f << 352.5f << "30.0"
                                        << "352.5";
        QTest::newRow("not entered") << 0.0f << 0.0f << "0.0"
                                     << "0.0";
        // 0.1 and one third appear as their shortest float texts, the rule floatText's own tests
        // pin down.
        QTest::newRow("float fraction") << 0.1f << 1.0f / 3.0f << "0.1"
                                        << "0.33333334";
    }
    void quantityAndPriceTexts()
    {
        QFETCH(float, quantity);
        QFETCH(float, price);
        QFETCH(QString, kwmeng);
        QFETCH(QString, kbetr);
        Order order = filledOrder();
        order.orderItem.orderNumber = quantity;
        order.orderItem.price = price;
        const OrderConfirm line = order.createOrderConfirmArray(QString()).first();
        QCOMPARE(line.kwmeng, kwmeng);
        QCOMPARE(line.kbetr, kbetr);
    }

    void requestForm_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("email");
        QTest::newRow("logged in") << "U001"
                                   << "wang@example.com";
        QTest::newRow("no stored user") << ""
                                        << "";
    }
    void requestForm()
    {
        QFETCH(QString, userId);
        QFETCH(QString, email);

        OrderConfirm line = filledOrder().createOrderConfirmArray("王小明").first();
        // Display and outcome fields must stay off the wire, as must the
        // line's own recipients.
        line.orderStatus = SapOrderStatus::fail;
        line.sapOrderNo = "0012345678";
        line.sapOrderError = "信用額度不足";
        line.mailList = {MailUser{"A", "甲", "a@example.com", "1"},
                         MailUser{"B", "乙", "b@example.com", "0"}};

        // The logged-in user's id and mail, not line.mailList, become the request's only
        // recipient.
        const QJsonObject json = line.toRequestJson(userId, email);
        const QStringList keys{
            "auart",    "vgbel",     "vkorg",     "vtweg",         "spart",   "kunwe", "kunag",
            "bstkd",    "ysdd",      "posnr",     "matnr",         "kwmeng",  "kbetr", "plant",
            "bzirk",    "inco1",     "inco2",     "zterm",         "vstel",   "route", "rootSeq",
            "orderSeq", "matnrName", "kunweName", "orderUserName", "mailList"};
        // Both lists are sorted so only the key set is compared. Status, order number, error and
        // inco1bezei are absent from it.
        QStringList sent = json.keys();
        QStringList expectedKeys = keys;
        sent.sort();
        expectedKeys.sort();
        QCOMPARE(sent, expectedKeys);
        QCOMPARE(json.value("kbetr").toString(), line.kbetr);
        QCOMPARE(json.value("auart").toString(), line.auart);
        QCOMPARE(json.value("orderSeq").toString(), line.orderSeq);
        QCOMPARE(json.value("orderUserName").toString(), QString("王小明"));
        QCOMPARE(json.value("vtweg").toString(), QString("10"));

        const QJsonArray mailList = json.value("mailList").toArray();
        QCOMPARE(mailList.size(), 1);
        // In both rows mailList holds exactly one entry, even when both strings are empty.
        QCOMPARE(mailList.first().toObject(), (QJsonObject{{"userId", userId}, {"mail", email}}));
    }

    void lineValue_data()
    {
        QTest::addColumn<QString>("kwmeng");
        QTest::addColumn<QString>("kbetr");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");

        // lineValue parses kwmeng and kbetr strictly and multiplies them: 30 × 100 = 3000, and 30
        // × 352.5 = 10575.
        QTest::newRow("both numbers") << "30.0"
                                      << "100.0" << 3000.0f << "¥3,000.00";
        QTest::newRow("fraction") << "30.0"
                                  << "352.5" << 10575.0f << "¥10,575.00";
        // A text that fails to parse, whether empty, space-led or not digits, counts as zero,
        // giving ¥0.00.
        QTest::newRow("price empty") << "30.0"
                                     << "" << 0.0f << "¥0.00";
        QTest::newRow("quantity with space") << " 30.0"
                                             << "100.0" << 0.0f << "¥0.00";
        QTest::newRow("quantity text") << "三十"
                                       << "100.0" << 0.0f << "¥0.00";
        // 1e38 × 1000 overflows float to infinity, for which currencyText gives empty text.
        QTest::newRow("overflow") << "1e38"
                                  << "1000.0" << std::numeric_limits<float>::infinity() << "";
    }
    void lineValue()
    {
        QFETCH(QString, kwmeng);
        QFETCH(QString, kbetr);
        QFETCH(float, value);
        QFETCH(QString, text);
        OrderConfirm line;
        line.kwmeng = kwmeng;
        line.kbetr = kbetr;
        QCOMPARE(line.lineValue(), value);
        QCOMPARE(line.lineValueText(), text);
    }

    void statusFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status"); // -1: no status

        // Only the exact status texts map. The empty text is the waiting status, and an English
        // name, trailing space or near-miss character gives no status.
        QTest::newRow("success") << "下單成功" << int(SapOrderStatus::success);
        QTest::newRow("fail") << "下單失敗" << int(SapOrderStatus::fail);
        QTest::newRow("empty") << "" << int(SapOrderStatus::waitToOrder);
        QTest::newRow("case name") << "success" << -1;
        QTest::newRow("trailing space") << "下單成功 " << -1;
        QTest::newRow("simplified") << "下单成功" << -1;
    }
    void statusFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        const auto parsed = sapOrderStatusFromText(text);
        QCOMPARE(parsed.has_value(), status >= 0);
        if (parsed) {
            QCOMPARE(int(*parsed), status);
            // Each recognised text round-trips, so the waiting status also displays as empty text.
            QCOMPARE(sapOrderStatusText(*parsed), text);
        }
    }

    void mailUserFromMember()
    {
        const NoticeGroup member = NoticeGroup::fromJson(QJsonObject{{"userID", "U9"},
                                                                     {"nachn", "陳"},
                                                                     {"vorna", "大文"},
                                                                     {"email", "chen@example.com"},
                                                                     {"type", "1"},
                                                                     {"mobile", "0912"}});
        // MailUser keeps the id, nachn and vorna joined with no separator, the email and the type.
        QCOMPARE(MailUser::fromNoticeGroup(member),
                 (MailUser{"U9", "陳大文", "chen@example.com", "1"}));
    }

    void noticeMailRequest()
    {
        // An entry wraps a built line plus a car number, remark, send flag and its own recipients.
        SentMailOrderConfirm entry;
        entry.orderConfirm = filledOrder().createOrderConfirmArray("王小明").first();
        entry.orderConfirm.sapOrderNo = "0012345678";
        entry.wantSendMail = true;
        entry.carNo = "ABC-1234";
        entry.remark = "請準時";
        entry.mailList = {MailUser{"B", "乙", "b@example.com", "0"},
                          MailUser{"A", "甲", "a@example.com", "1"}};

        // The request copies a subset of the line: sapOrderNo goes out as otVbeln and
        // orderUserName as userName, and wantSendMail is not sent. Recipients keep list order and
        // carry only id and mail, so B comes before A.
        const QJsonObject json = entry.toRequestJson("U001");
        const OrderConfirm &line = entry.orderConfirm;
        const QJsonObject expected{
            {"userId", "U001"},
            {"orderSeq", line.orderSeq},
            {"otVbeln", "0012345678"},
            {"carNo", "ABC-1234"},
            {"remark", "請準時"},
            {"kunweName", "台北建材行"},
            {"kunwe", "1000012345"},
            {"userName", "王小明"},
            {"matnrName", "一號水泥"},
            {"kwmeng", "30.0"},
            {"vkorg", "1100"},
            {"mailList", QJsonArray{QJsonObject{{"userId", "B"}, {"mail", "b@example.com"}},
                                    QJsonObject{{"userId", "A"}, {"mail", "a@example.com"}}}},
        };
        QCOMPARE(json, expected);

        // With no recipients, mailList reads as an empty array.
        entry.mailList.clear();
        QCOMPARE(entry.toRequestJson(QString()).value("mailList").toArray(), QJsonArray());
    }
};

QTEST_APPLESS_MAIN(TestOrderConfirm)
#include "tst_OrderConfirm.moc"
