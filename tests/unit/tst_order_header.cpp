// The normal order's header: what it starts with, its pickers and alerts, the checks
// of 下一步 and the queries it makes on arrival.

#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "model/Numbers.h"
#include "order/QuantityFilter.h"
#include "platform/TextEdit.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTest>

using namespace kova;
using namespace kova::test;
using order::EditType;

Q_DECLARE_METATYPE(kova::order::EditType)

class TestOrderHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerTextLimit_data();
    void headerTextLimit();
    void headerPreparedFromCustomer();
    void defaultOrderType_data();
    void defaultOrderType();
    void orderTypePickerPreselectsCurrent();
    void headerTextAlerts();
    void pickerWithoutCachedListAlerts();
    void nextValidation_data();
    void nextValidation();
    void appearanceQueryFailures_data();
    void appearanceQueryFailures();
    void reentryDoesNotQueryAgain();
};

void TestOrderHeader::headerTextLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    const QString fifteen = QString("一二三四五六七八九十一二三四五");
    QTest::newRow("sixteenth character refused")
        << "" << QStringList{fifteen, fifteen + "六"} << fifteen;
    QTest::newRow("paste beyond the limit refused whole")
        << "台北" << QStringList{"台北" + fifteen} << "台北";
    QTest::newRow("deleting from an over-long text")
        << fifteen + "六七" << QStringList{fifteen + "六"} << fifteen + "六";
    QTest::newRow("replacing keeps the limit")
        << fifteen << QStringList{"A" + fifteen.mid(1)} << "A" + fifteen.mid(1);
    QTest::newRow("emoji count once")
        << "" << QStringList{QString("🚚").repeated(15), QString("🚚").repeated(16)}
        << QString("🚚").repeated(15);
}

void TestOrderHeader::headerTextLimit()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    const auto filter = platform::editFilter(start, [](const platform::TextEdit &edit) {
        return platform::acceptWithinLength(edit, order::headerTextLimit);
    });
    QCOMPARE(typeInto(filter, start, steps), result);
}

void TestOrderHeader::headerPreparedFromCustomer()
{
    OrderFlow flow;
    auto *header = flow.openHeader(0);
    QVERIFY(header);
    const model::Order &o = header->order();
    QCOMPARE(o.contract2.vkorg, QString("1100"));
    QCOMPARE(o.orderItem.werks, QString("1100"));
    QCOMPARE(o.orderItem.bzirk, QString("B01"));
    QCOMPARE(o.orderItem.zterm, QString("0001"));
    QCOMPARE(o.inco2.inco2, QString("000"));
    QCOMPARE(o.orderItem.vstel, QString("V100"));
    QCOMPARE(o.orderItem.route, QString("R01"));
    QCOMPARE(o.orderPage, 1);
    QCOMPARE(rowValues(*header),
             (QStringList{"orderType=一般訂單", "seller=科瓦水泥",
                          "transType=", "transTypeRemark=", "ysdd=", "inco1=", "tvstz=台北廠"}));
    QCOMPARE(header->creditsText(), QString("¥5,000.00"));
    QCOMPARE(flow.lastRequest("ZSD_GET_TVSTZ")->body(),
             (QJsonObject{{"userID", "E10001"}, {"pKunnr", "C0001"}, {"pWerks", "1100"}}));
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(header->rows()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto *rows = static_cast<platform::RowsModel *>(header->rows());
    QCOMPARE(rows->row(2).value("value").toString(), QString("請選擇"));
    QCOMPARE(rows->row(3).value("value").toString(), QString("請輸入(選填)"));
    QCOMPARE(rows->row(4).value("value").toString(), QString("請輸入"));
    QCOMPARE(rows->row(1).value("tappable").toBool(), false);
    QVERIFY(!flow.app.progress.isShown());
}

void TestOrderHeader::defaultOrderType_data()
{
    QTest::addColumn<QJsonObject>("list");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("tappable");
    QTest::newRow("one of kind 1") << OrderFlow::orderTypes(1) << "一般訂單" << false;
    QTest::newRow("two of kind 1") << OrderFlow::orderTypes(2) << "一般訂單" << true;
    QTest::newRow("none of kind 1") << OrderFlow::orderTypes(0) << "" << false;
    QTest::newRow("list refused") << QJsonObject{{"returnCode", "99"},
                                                 {"orderTypeList", QJsonArray{}}}
                                  << "" << false;
}

void TestOrderHeader::defaultOrderType()
{
    QFETCH(QJsonObject, list);
    QFETCH(QString, shown);
    QFETCH(bool, tappable);
    OrderFlow flow;
    flow.answer("orderTypeList", list);
    auto *header = flow.openHeader();
    const auto *row = header->row("orderType");
    QCOMPARE(row->subTitle, shown);
    QCOMPARE(row->action.has_value(), tappable);
    QCOMPARE(row->editType, EditType::none);
    QCOMPARE(header->order().contract2.otName, shown);
    QCOMPARE(header->order().contract2.auarth, QString(shown.isEmpty() ? "" : "ZOR1"));
    QCOMPARE(header->order().contract2.auart, QString()); // only a pick sets it
    header->selectRow(0);
    QCOMPARE(flow.app.pickers.wheels.size(), tappable ? 1 : 0);
}

void TestOrderHeader::orderTypePickerPreselectsCurrent()
{
    OrderFlow flow;
    auto *header = flow.openHeader();
    header->selectRow(0);
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇訂單類型"));
    QCOMPARE(flow.app.pickers.wheels.last().rows, (QStringList{"一般訂單", "急單"}));
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 0);
    flow.app.pickers.pick(1);
    flow.settle();
    QCOMPARE(header->order().contract2.auart, QString("ZOR2"));
    QCOMPARE(header->order().contract2.auarth, QString("ZOR2"));
    QCOMPARE(header->row("orderType")->subTitle, QString("急單"));
    header->selectRow(0);
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 1);
    flow.app.pickers.cancelWheel();
    flow.settle();
    QCOMPARE(header->order().contract2.auarth, QString("ZOR2"));

    // Transport mode and delivery method: picked values show after the refresh.
    header->selectRow(2);
    flow.settle(); // the list comes
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇車船別"));
    flow.app.pickers.pick(1);
    header->selectRow(5);
    flow.settle();
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇交貨方式"));
    flow.app.pickers.pick(1);
    header->selectRow(6);
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇裝運點"));
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 0);
    flow.app.pickers.pick(1);
    flow.settle();
    QCOMPARE(header->order().transport.transID, QString("T2"));
    QCOMPARE(header->order().inco1.inco1, QString("02"));
    QCOMPARE(header->order().orderItem.vstel, QString("V200"));
    QCOMPARE(rowValues(*header),
             (QStringList{"orderType=急單", "seller=科瓦水泥", "transType=公司車",
                          "transTypeRemark=", "ysdd=", "inco1=送到工地", "tvstz=高雄廠"}));
}

void TestOrderHeader::headerTextAlerts()
{
    OrderFlow flow;
    auto *header = flow.openHeader();
    header->selectRow(3);
    const platform::Alert alert = flow.app.alerts.shown.last();
    QCOMPARE(alert.title, QString("請輸入車船別備註"));
    QCOMPARE(flow.app.alerts.buttonTitles(), (QStringList{"取消", "確定"}));
    QVERIFY(alert.field);
    QCOMPARE(alert.field->placeholder, QString("限制15個字"));
    QVERIFY(alert.field->accept("123456789012345"));
    QVERIFY(!alert.field->accept("1234567890123456"));
    flow.app.alerts.tap("確定", "車號ABC-123");
    flow.settle();
    QCOMPARE(header->order().transportRemark, QString("車號ABC-123"));
    QCOMPARE(header->row("transTypeRemark")->subTitle, QString("車號ABC-123"));

    header->selectRow(3);
    QCOMPARE(flow.app.alerts.shown.last().field->text, QString("車號ABC-123"));
    flow.app.alerts.tap("取消", "丟掉");
    flow.settle();
    QCOMPARE(header->order().transportRemark, QString("車號ABC-123"));

    header->selectRow(4);
    QCOMPARE(flow.app.alerts.shown.last().title, QString("请输入预送地点"));
    flow.app.alerts.tap("確定", "");
    flow.settle();
    QCOMPARE(header->order().ysdd, QString());
    QCOMPARE(header->row("ysdd")->valueText(), QString("請輸入"));
}

void TestOrderHeader::pickerWithoutCachedListAlerts()
{
    OrderFlow flow;
    flow.refuse("transportList");
    auto *header = flow.openHeader();
    header->selectRow(2);
    flow.settle();
    QVERIFY(flow.app.pickers.wheels.isEmpty());
    QCOMPARE(flow.app.alerts.shown.last().title, QString("資料錯誤請稍候再試"));
    header->selectRow(2); // the list is asked for again, not remembered as missing
    QCOMPARE(flow.requests("transportList"), 2);
}

void TestOrderHeader::nextValidation_data()
{
    QTest::addColumn<bool>("transport");
    QTest::addColumn<bool>("place");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("all filled, remark empty") << true << true << true << true;
    QTest::newRow("no transport mode") << false << true << true << false;
    QTest::newRow("no pre-delivery place") << true << false << true << false;
    QTest::newRow("no delivery method") << true << true << false << false;
    QTest::newRow("nothing") << false << false << false << false;
}

void TestOrderHeader::nextValidation()
{
    QFETCH(bool, transport);
    QFETCH(bool, place);
    QFETCH(bool, delivery);
    QFETCH(bool, goesOn);
    OrderFlow flow;
    auto *header = flow.openHeader();
    if (transport) {
        header->selectRow(2);
        flow.settle();
        flow.app.pickers.pick(0);
    }
    if (place) {
        header->selectRow(4);
        flow.app.alerts.tap("確定", "工地A");
    }
    if (delivery) {
        header->selectRow(5);
        flow.settle();
        flow.app.pickers.pick(0);
    }
    flow.settle();
    const QStringList before = rowValues(*header);
    header->nextAction();
    flow.settle();
    if (goesOn) {
        auto *items = qobject_cast<order::OrderItemsViewController *>(flow.app.navigator.top());
        QVERIFY(items);
        QCOMPARE(items->header(), header);
        QVERIFY(flow.app.alerts.shown.isEmpty());
    } else {
        QCOMPARE(flow.app.navigator.top(), header);
        QCOMPARE(flow.app.alerts.shown.last().title, QString("請輸入完整資訊"));
        QCOMPARE(flow.app.alerts.buttonTitles(), QStringList{"確定"});
        QCOMPARE(rowValues(*header), before);
    }
}

void TestOrderHeader::appearanceQueryFailures_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shippingPoint");
    QTest::newRow("credit refused")
        << "ZBAPI_GET_CUSTOMER_CREDIT"
        << QJsonObject{{"returnCode", "99"}, {"returnMsg", "客戶不存在"}} << "無法取得信用額度"
        << "客戶不存在" << true;
    QTest::newRow("shipping point refused")
        << "ZSD_GET_TVSTZ" << QJsonObject{{"returnCode", "99"}, {"returnMsg", "查無裝運點"}}
        << "無法取得裝運點"
        << "查無裝運點" << false;
    QTest::newRow("shipping point without route")
        << "ZSD_GET_TVSTZ" << OrderFlow::ok({{"tvstz", QJsonObject{{"vstel", "V100"}}}})
        << "無法取得裝運點"
        << "OK" << false;
    QTest::newRow("shipping point as numbers")
        << "ZSD_GET_TVSTZ" << OrderFlow::ok({{"tvstz", QJsonObject{{"vstel", 100}, {"route", 1}}}})
        << "無法取得裝運點"
        << "OK" << false;
}

void TestOrderHeader::appearanceQueryFailures()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, shippingPoint);
    OrderFlow flow;
    flow.answer(api, reply);
    auto *header = flow.openHeader();
    QVERIFY(header);
    QCOMPARE(flow.app.alerts.shown.size(), 1);
    QCOMPARE(flow.app.alerts.shown[0].title, title);
    QCOMPARE(flow.app.alerts.shown[0].message, message);
    QVERIFY(!flow.app.progress.isShown());
    QCOMPARE(header->row("tvstz") != nullptr, shippingPoint);
    flow.app.alerts.tap("確定");
    flow.settle();
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
}

void TestOrderHeader::reentryDoesNotQueryAgain()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    QVERIFY(items);
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 1);
    QCOMPARE(flow.requests("ZSD_GET_TVSTZ"), 1);
    flow.app.navigator.pop();
    flow.settle();
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 1);
    QCOMPARE(flow.requests("ZSD_GET_TVSTZ"), 1);
    QCOMPARE(flow.requests("getTvstzList"), 1); // the cached lists are fetched once
    QCOMPARE(flow.requests("orderTypeList"), 1);
    QVERIFY(qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top()));
}

QTEST_GUILESS_MAIN(TestOrderHeader)
#include "tst_order_header.moc"
