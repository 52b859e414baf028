// The order history: the period check, what the query sends in each mode, the rows
// it shows, and the detail's modify, close and reload, against scripted replies.
#include "OrderFlow.h"
#include "history/OrderHistoryDetailViewController.h"
#include "history/OrderHistoryViewController.h"

#include <QTest>

using namespace kova;
using namespace kova::test;
using history::OrderHistoryDetailViewController;
using history::OrderHistoryViewController;

namespace {
QJsonObject line(const QString &vbeln, QJsonObject extra = {})
{
    QJsonObject o{{"vbeln", vbeln},      {"kunnr", "C0001"}, {"name3", "台北建設"},
                  {"arktx", "水泥50kg"}, {"cmpre", 100},     {"kwmeng", 50},
                  {"fkimg", 20},         {"fkimg1", 30},     {"audat", 1796947200000.0},
                  {"erzet", 36000000}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

struct History : OrderFlow
{
    History()
    {
        app.context->userInfo().bukrs = QStringLiteral("1000");
        answer("ZSD_QUERY_ORDER", ok({{"orderList", QJsonArray{line("0010000001")}}}));
        app.navigator.push(std::make_unique<OrderHistoryViewController>(*app.context));
        settle();
        list = qobject_cast<OrderHistoryViewController *>(app.navigator.top());
    }
    // Sets a date through the date button's picker.
    void pick(bool start, const QDate &date)
    {
        start ? list->pickStartDateAction() : list->pickEndDateAction();
        app.pickers.pickDate(date);
    }
    QJsonObject lastQuery() const { return lastRequest("ZSD_QUERY_ORDER")->body(); }
    OrderHistoryDetailViewController *openDetail()
    {
        list->selectRow(0);
        return qobject_cast<OrderHistoryDetailViewController *>(app.navigator.top());
    }
    OrderHistoryViewController *list = nullptr;
};
} // namespace

class TestOrderHistory : public QObject
{
    Q_OBJECT

private slots:
    void opensWithLastWeekAndQueriesAtOnce();
    void periodCheck_data();
    void periodCheck();
    void datesEndToday();
    void customerAndOrderNumberModes();
    void failedQueryKeepsTheRows();
    void rowsShowTheReply();
    void modify_data();
    void modify();
    void closeSendsTheDeliveredQuantity();
    void reloadAfterChangeAndQueryOnLeaving();
    void leavingWithoutChangeDoesNotQuery();
    void noCustomersLeavesTheScreen();
};

void TestOrderHistory::opensWithLastWeekAndQueriesAtOnce()
{
    History h;
    QVERIFY(h.list);
    QCOMPARE(h.list->title(), QString("訂單查詢"));
    QCOMPARE(h.list->startDateText(), QString("2026/12/12"));
    QCOMPARE(h.list->endDateText(), QString("2026/12/05"));
    QCOMPARE(h.requests("ZSD_QUERY_ORDER"), 1);
    // The end button's date is the earlier one: it begins the period.
    const QJsonObject q = h.lastQuery();
    QCOMPARE(q.value("pBegdat").toString(), QString("20261205"));
    QCOMPARE(q.value("pEnddat").toString(), QString("20261212"));
    QCOMPARE(q.value("userID").toString(), QString("E10001"));
    QCOMPARE(q.value("pBukrs").toString(), QString("1000"));
    QCOMPARE(q.value("pWerks").toString(), QString("1100"));
    QVERIFY(!q.contains("pKunnr") && !q.contains("pVbeln"));
    QCOMPARE(h.list->tableArray().size(), 1);
    QVERIFY(!h.app.progress.isShown());
}

void TestOrderHistory::periodCheck_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a week, start after end") << QDate(2026, 12, 12) << QDate(2026, 12, 5) << false;
    QTest::newRow("one month and twenty days")
        << QDate(2026, 10, 1) << QDate(2026, 11, 21) << false;
    QTest::newRow("one month and 27 days") << QDate(2026, 1, 1) << QDate(2026, 2, 28) << false;
    QTest::newRow("exactly two months") << QDate(2026, 1, 1) << QDate(2026, 3, 1) << true;
    QTest::newRow("two months, reversed") << QDate(2026, 11, 1) << QDate(2026, 9, 1) << true;
    QTest::newRow("one day") << QDate(2026, 12, 1) << QDate(2026, 12, 1) << false;
}

void TestOrderHistory::periodCheck()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, refused);
    History h;
    h.pick(true, start);
    h.pick(false, end);
    QCOMPARE(h.requests("ZSD_QUERY_ORDER"), 1); // picking alone does not query
    h.list->queryAction();
    h.settle();
    if (refused) {
        QCOMPARE(h.app.alerts.shown.size(), 1);
        QCOMPARE(h.app.alerts.shown.first().title, QString("無法查詢超過1個月"));
        QCOMPARE(h.app.alerts.shown.first().message, QString("請重新選擇時間區間"));
        QCOMPARE(h.requests("ZSD_QUERY_ORDER"), 1);
        return;
    }
    QVERIFY(h.app.alerts.shown.isEmpty());
    QCOMPARE(h.requests("ZSD_QUERY_ORDER"), 2);
    QCOMPARE(h.lastQuery().value("pBegdat").toString(), std::min(start, end).toString("yyyyMMdd"));
    QCOMPARE(h.lastQuery().value("pEnddat").toString(), std::max(start, end).toString("yyyyMMdd"));
}

void TestOrderHistory::datesEndToday()
{
    // The clock says 2026/12/12: the picker offers nothing later, and a later date
    // handed back counts as today.
    History h;
    for (const bool start : {true, false}) {
        start ? h.list->pickStartDateAction() : h.list->pickEndDateAction();
        QCOMPARE(h.app.pickers.dates.last().maximumDate, QDate(2026, 12, 12));
        h.app.pickers.pickDate(QDate(2026, 12, 13));
    }
    QCOMPARE(h.list->startDateText(), QString("2026/12/12"));
    QCOMPARE(h.list->endDateText(), QString("2026/12/12"));
}

void TestOrderHistory::customerAndOrderNumberModes()
{
    History h;
    // Customer mode: the pick fills the field; the query sends the code.
    h.list->queryFieldTapped();
    auto *pick = qobject_cast<context::SelectDataViewController *>(h.app.navigator.top());
    QVERIFY(pick);
    pick->searchTextEdited("C1");
    QCOMPARE(h.list->filterCustomerListArray().size(), 1);
    pick->selectRow(0);
    h.settle();
    QCOMPARE(h.list->queryInfoText(), QString("新竹營造(C1002)"));
    h.list->queryAction();
    h.settle();
    QCOMPARE(h.lastQuery().value("pKunnr").toString(), QString("C1002"));
    QVERIFY(!h.lastQuery().contains("pVbeln"));

    // Order-number mode starts empty and sends what is typed, untrimmed.
    h.list->queryTypeAction(1);
    QCOMPARE(h.list->queryInfoText(), QString());
    h.list->queryAction();
    h.settle();
    QVERIFY(!h.lastQuery().contains("pKunnr") && !h.lastQuery().contains("pVbeln"));
    h.list->queryFieldEdited(" 0010000001");
    h.list->queryAction();
    h.settle();
    QCOMPARE(h.lastQuery().value("pVbeln").toString(), QString(" 0010000001"));

    // Back to customer mode, pick list closed: the typed text stays, but the query
    // asks for the customer picked last.
    h.list->queryTypeAction(0);
    pick = qobject_cast<context::SelectDataViewController *>(h.app.navigator.top());
    QVERIFY(pick);
    pick->closeAction();
    h.settle();
    QCOMPARE(h.list->queryInfoText(), QString(" 0010000001"));
    h.list->queryAction();
    h.settle();
    QCOMPARE(h.lastQuery().value("pKunnr").toString(), QString("C1002"));
    QVERIFY(!h.lastQuery().contains("pVbeln"));
}

void TestOrderHistory::failedQueryKeepsTheRows()
{
    History h;
    h.refuse("ZSD_QUERY_ORDER", "99", "SAP 忙碌");
    h.list->queryAction();
    h.settle();
    QCOMPARE(h.app.alerts.shown.first().title, QString("無法查詢訂單"));
    QCOMPARE(h.app.alerts.shown.first().message, QString("SAP 忙碌"));
    QCOMPARE(h.list->tableArray().size(), 1);
    QVERIFY(!h.app.progress.isShown());
    // An empty list is no failure.
    QVERIFY(h.app.alerts.tap("確定"));
    h.answer("ZSD_QUERY_ORDER", OrderFlow::ok({{"orderList", QJsonArray{}}}));
    h.list->queryAction();
    h.settle();
    QVERIFY(h.app.alerts.shown.isEmpty());
    QCOMPARE(h.list->tableArray().size(), 0);
}

void TestOrderHistory::rowsShowTheReply()
{
    History h;
    QJsonObject noTime = line("0010000002");
    noTime.remove("erzet");
    QJsonObject noQuantity = line("0010000003");
    noQuantity.remove("kwmeng");
    h.answer("ZSD_QUERY_ORDER", OrderFlow::ok({{"orderList", QJsonArray{noTime, noQuantity}}}));
    h.list->queryAction();
    h.settle();
    const auto *rows = static_cast<platform::RowsModel *>(h.list->rows());
    QCOMPARE(rows->count(), 2);
    QCOMPARE(rows->row(0).value("time").toString(), QString());
    QCOMPARE(rows->row(0).value("customer").toString(), QString("台北建設"));
    QCOMPARE(rows->row(0).value("ordered").toString(), QString("50.0"));
    QCOMPARE(rows->row(0).value("remaining").toString(), QString("30.0"));
    QCOMPARE(rows->row(1).value("ordered").toString(), QString("0.0"));
    QVERIFY(!rows->row(1).value("time").toString().isEmpty());
}

void TestOrderHistory::modify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("alert");  // empty: the change goes out
    QTest::addColumn<QString>("iLfimg"); // sent quantity
    QTest::newRow("the delivered quantity") << "20"
                                            << ""
                                            << "20.0";
    QTest::newRow("more than ordered") << "65.5"
                                       << ""
                                       << "65.5";
    QTest::newRow("below delivered") << "19.9"
                                     << "开单數量不能低于已发数量"
                                     << "";
    QTest::newRow("trailing letter") << "20t"
                                     << "無法辨識數字"
                                     << "";
    QTest::newRow("empty") << ""
                           << "無法辨識數字"
                           << "";
}

void TestOrderHistory::modify()
{
    QFETCH(QString, typed);
    QFETCH(QString, alert);
    QFETCH(QString, iLfimg);
    History h;
    h.answer("ZSD_SALESORDER_MODIFY", OrderFlow::ok({}));
    OrderHistoryDetailViewController *detail = h.openDetail();
    QVERIFY(detail);
    QCOMPARE(detail->tableArray().size(), 10);
    QCOMPARE(detail->tableArray().at(6).subTitle, std::optional<QString>("¥100.00"));
    detail->modifyOrderAction();
    const platform::Alert entry = h.app.alerts.shown.first();
    QCOMPARE(entry.title, QString("請輸入开单數量"));
    QCOMPARE(entry.field->text, QString("50.0"));
    QCOMPARE(h.app.alerts.buttonTitles(), (QStringList{"確定", "取消"}));
    QVERIFY(h.app.alerts.tap("確定", typed));
    h.settle();
    if (!alert.isEmpty()) {
        QCOMPARE(h.app.alerts.shown.first().title, alert);
        QCOMPARE(h.requests("ZSD_SALESORDER_MODIFY"), 0);
        return;
    }
    QCOMPARE(h.requests("ZSD_SALESORDER_MODIFY"), 1);
    const QJsonObject sent = h.lastRequest("ZSD_SALESORDER_MODIFY")->body();
    QCOMPARE(sent.value("iLfimg").toString(), iLfimg);
    QCOMPARE(sent.value("iVbeln").toString(), QString("0010000001"));
    QCOMPARE(h.app.alerts.shown.first().title, QString("修改成功"));
}

void TestOrderHistory::closeSendsTheDeliveredQuantity()
{
    History h;
    h.answer("ZSD_QUERY_ORDER",
             OrderFlow::ok({{"orderList", QJsonArray{line("0010000009", {{"fkimg", 0}})}}}));
    h.list->queryAction();
    h.settle();
    h.refuse("ZSD_SALESORDER_MODIFY", "99", "訂單已結案");
    OrderHistoryDetailViewController *detail = h.openDetail();
    detail->closeOrderAction();
    QCOMPARE(h.app.alerts.shown.first().title, QString("关闭订单"));
    QVERIFY(h.app.alerts.tap("取消"));
    QCOMPARE(h.requests("ZSD_SALESORDER_MODIFY"), 0);
    detail->closeOrderAction();
    QVERIFY(h.app.alerts.tap("確定"));
    h.settle();
    QCOMPARE(h.lastRequest("ZSD_SALESORDER_MODIFY")->body().value("iLfimg").toString(),
             QString("0.0"));
    QCOMPARE(h.app.alerts.shown.first().title, QString("关闭失败"));
    QCOMPARE(h.app.alerts.shown.first().message, QString("訂單已結案"));
    QVERIFY(!detail->isModifyOrClose());
}

void TestOrderHistory::reloadAfterChangeAndQueryOnLeaving()
{
    History h;
    h.answer("ZSD_SALESORDER_MODIFY", OrderFlow::ok({}));
    h.answer("ZSD_GET_SALESORDER",
             OrderFlow::ok({{"order", line("0010000001", {{"kwmeng", 40}, {"fkimg1", 20}})}}));
    OrderHistoryDetailViewController *detail = h.openDetail();
    detail->modifyOrderAction();
    QVERIFY(h.app.alerts.tap("確定", "40"));
    h.settle();
    QCOMPARE(h.requests("ZSD_GET_SALESORDER"), 0); // not before the success is confirmed
    QVERIFY(h.app.alerts.tap("確定"));
    h.settle();
    QCOMPARE(h.requests("ZSD_GET_SALESORDER"), 1);
    QCOMPARE(detail->orderHistory().kwmeng, 40.0f);
    QCOMPARE(detail->tableArray().at(7).subTitle, std::optional<QString>("40.0"));

    // A reload without "order" shows an empty record.
    h.answer("ZSD_GET_SALESORDER", OrderFlow::ok({}));
    detail->modifyOrderAction();
    QVERIFY(h.app.alerts.tap("確定", "45"));
    h.settle();
    QVERIFY(h.app.alerts.tap("確定"));
    h.settle();
    QCOMPARE(detail->orderHistory(), model::OrderHistory());

    // Leaving runs the list's query again.
    const int before = h.requests("ZSD_QUERY_ORDER");
    h.app.navigator.pop(false);
    h.settle();
    QCOMPARE(h.requests("ZSD_QUERY_ORDER"), before + 1);
}

void TestOrderHistory::leavingWithoutChangeDoesNotQuery()
{
    History h;
    h.refuse("ZSD_SALESORDER_MODIFY");
    OrderHistoryDetailViewController *detail = h.openDetail();
    detail->modifyOrderAction();
    QVERIFY(h.app.alerts.tap("確定", "30"));
    h.settle();
    QCOMPARE(h.app.alerts.shown.first().title, QString("修改失败"));
    const int before = h.requests("ZSD_QUERY_ORDER");
    h.app.navigator.pop(false);
    h.settle();
    QCOMPARE(h.requests("ZSD_QUERY_ORDER"), before);
}

void TestOrderHistory::noCustomersLeavesTheScreen()
{
    OrderFlow flow;
    flow.answer("clientList", OrderFlow::ok({{"custList", QJsonArray{}}}));
    flow.answer("ZSD_QUERY_ORDER", OrderFlow::ok({{"orderList", QJsonArray{}}}));
    flow.app.navigator.push(std::make_unique<OrderHistoryViewController>(*flow.app.context));
    flow.settle();
    QCOMPARE(flow.app.alerts.shown.first().title, QString("無法取得客戶資料"));
    QCOMPARE(flow.app.alerts.shown.first().message, QString("請稍候在試"));
    QVERIFY(flow.app.alerts.tap("確定"));
    flow.settle();
    QCOMPARE(flow.app.navigator.visibleStack().size(), 1);
    QVERIFY(!flow.app.progress.isShown());
}

QTEST_GUILESS_MAIN(TestOrderHistory)
#include "tst_order_history.moc"
