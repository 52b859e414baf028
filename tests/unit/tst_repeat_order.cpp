// 再下一單: an order placed before opens the normal road again, filled from it, and
// goes through every check of a new order: the customer still the user's, today's
// lists and price list, the credit; its lines are new submissions.
#include "OrderFlow.h"
#include "history/OrderHistoryDetailViewController.h"
#include "model/Numbers.h"

#include <QSet>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

// Puts both the orderSeq and the rootSeq of every line into one set. intersects then fails if any
// ID of a new line repeats either ID of an earlier line.
QSet<QString> lineIds(const QList<model::OrderConfirm> &lines)
{
    QSet<QString> ids;
    for (const model::OrderConfirm &line : lines)
        ids << line.orderSeq << line.rootSeq;
    return ids;
}

// The material name follows matnr: M-100 gets 水泥50kg and any other code gets 水泥袋裝. transID lets a
// case pass T9, a transport that the lists no longer hold.
model::Order rememberedHeader(const QString &transID, const QString &matnr)
{
    model::Order o;
    o.orderCustomer.kunnr = QStringLiteral("C0001");
    o.contract2.auart = o.contract2.auarth = QStringLiteral("ZOR2");
    o.transport = {transID, QStringLiteral("公司車")};
    o.transportRemark = QStringLiteral("上午");
    o.ysdd = QStringLiteral("台中市西屯區");
    o.inco1 = {QStringLiteral("02"), QStringLiteral("送到工地")};
    o.orderItem.vstel = QStringLiteral("V200");
    o.orderItem.matnr = matnr;
    o.orderItem.maktx =
        matnr == QLatin1String("M-100") ? QStringLiteral("水泥50kg") : QStringLiteral("水泥袋裝");
    return o;
}

// Builds a price list reply. M-200 at 352.5 is always present; M-100 is added only when
// m100Listed, at the given price, so a case can change its price or drop it.
QJsonObject priceList(double m100Price, bool m100Listed)
{
    QJsonArray list;
    if (m100Listed)
        list.append(QJsonObject{{"matnr", "M-100"}, {"maktx", "水泥50kg"}, {"kbetr", m100Price}});
    list.append(QJsonObject{{"matnr", "M-200"}, {"maktx", "水泥袋裝"}, {"kbetr", 352.5}});
    return OrderFlow::ok({{"matnrPriceList", list}});
}

QString lastAlertTitle(const OrderFlow &flow)
{
    // An empty string when no alert was shown, so rows that expect no alert compare against
    // QString().
    return flow.app.alerts.shown.isEmpty() ? QString() : flow.app.alerts.shown.last().title;
}

} // namespace

class TstRepeatOrder : public QObject
{
    Q_OBJECT

private slots:
    void fromConfirmation();
    void fromHistory_data();
    void fromHistory();
    void backWhileTheListsComeDropsIt();
    void backWhileTheCustomersComeDropsIt();
};

void TstRepeatOrder::fromConfirmation()
{
    OrderFlow flow;
    flow.app.context->beginSession();
    // 2.0 of 水泥50kg at 100.0 for C0001 (自備車, 台北市信義路, 工廠交貨)
    order::OrderConfirmViewController *confirm = flow.placeFromItems(flow.openItems());
    QVERIFY(confirm);
    // The first placement's IDs are kept to prove that the repeat below is placed under new ones.
    const QSet<QString> firstIds = lineIds(confirm->tableArray());
    QCOMPARE(confirm->tableArray().first().sapOrderNo, QStringLiteral("10000001"));
    // The placed line offers it, as the view is told.
    const QAbstractItemModel *lines = confirm->lines();
    // The role is looked up by its name in roleNames, the way a view finds it.
    const int repeatableRole = lines->roleNames().key("repeatable");
    QVERIFY(lines->index(0, 0).data(repeatableRole).toBool());
    const QStringList entered{"orderType=一般訂單", "transType=自備車", "transTypeRemark=",
                              "ysdd=台北市信義路",  "inco1=工廠交貨",   "tvstz=台北廠"};

    // Today the list price is higher.
    flow.answer("ZSD_GET_MATNR_PRICE", priceList(120, true));
    // The price answer was changed just before, so the repeated line fills at today's 120.0. That
    // gives 2.0 × 120.0 = 240.0, which is also the cart's order value.
    confirm->repeatAction(0);
    flow.settle();
    auto *items = qobject_cast<order::OrderItemsViewController *>(flow.app.navigator.top());
    QVERIFY(items);
    // The normal road: home, order type, header, items; the header as it was sent.
    QCOMPARE(flow.app.navigator.visibleStack().size(), 4);
    QCOMPARE(headerValues(*items->header()), entered);
    QCOMPARE(rowValues(*items),
             (QStringList{"itemNo=M-100", "itemName=水泥50kg", "itemPrice=120.0", "orderNumber=2.0",
                          "allPrice=" + model::currencyText(240.0)}));
    QVERIFY(flow.app.alerts.shown.isEmpty());
    // nowOrderValue is compared as a float, hence 240.0f.
    QCOMPARE(flow.app.context->cart().nowOrderValue(), 240.0f);

    // Placed as a new SAP order, under new ids.
    items->orderAction();
    // The repeat's one line must share no orderSeq or rootSeq with the first placement and must
    // carry the new price as the text 120.0.
    flow.settle();
    auto *again = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
    QVERIFY(again);
    QCOMPARE(again->tableArray().size(), 1);
    QVERIFY(!lineIds(again->tableArray()).intersects(firstIds));
    QCOMPARE(again->tableArray().first().kbetr, QStringLiteral("120.0"));
    // The placed answer is changed before the second orderAction, so the confirmation shows
    // 10000002 instead of the first 10000001.
    flow.answerPlaced(10000002);
    again->orderAction();
    flow.settle();
    QCOMPARE(again->tableArray().first().sapOrderNo, QStringLiteral("10000002"));

    // Back from a repeat's items goes to its filled header, as on any order.
    again->repeatAction(0);
    // Repeating from the second confirmation lands on items again. One pop then reveals the
    // header, filled with the values first entered.
    flow.settle();
    QVERIFY(qobject_cast<order::OrderItemsViewController *>(flow.app.navigator.top()));
    flow.app.navigator.pop(false);
    flow.settle();
    auto *header = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(header);
    QCOMPARE(headerValues(*header), entered);
}

void TstRepeatOrder::fromHistory_data()
{
    QTest::addColumn<std::optional<model::Order>>("remembered");
    QTest::addColumn<QJsonObject>("prices");
    QTest::addColumn<double>("credit");
    QTest::addColumn<bool>("listInMemory");
    QTest::addColumn<QStringList>("customers"); // the user's list today; empty: as always
    QTest::addColumn<QString>("landsOn");       // "items", "header" or "history"
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QStringList>("rows"); // of the screen it lands on

    // Gives the six header rows a remembered header yields, with only transport and inco1 varied.
    // For example, header("", "送到工地") is the case where T9 is dropped.
    const auto header = [](const char *transType, const char *inco1) {
        return QStringList{"orderType=急單",          QString("transType=") + transType,
                           "transTypeRemark=上午",    "ysdd=台中市西屯區",
                           QString("inco1=") + inco1, "tvstz=高雄廠"};
    };
    // 2.0 at 100.0 gives 200.0: the items as filled when everything is still on offer at the
    // listed price.
    const QStringList filledItems{"itemNo=M-100", "itemName=水泥50kg", "itemPrice=100.0",
                                  "orderNumber=2.0", "allPrice=" + model::currencyText(200.0)};

    QTest::newRow("everything still offered")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(100, true) << 5000.0 << true
        << QStringList() << "items" << QString() << filledItems;
    // The remembered matnr is M-200, yet items show M-100. The line matches the history's arktx
    // 水泥50kg against the price list, whatever material the remembered header holds.
    QTest::newRow("material known only by its name")
        << std::optional(rememberedHeader("T2", "M-200")) << priceList(100, true) << 5000.0 << true
        << QStringList() << "items" << QString() << filledItems;
    // 2.0 × 95.5 = 191.0, so the total follows today's price.
    QTest::newRow("price changed")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(95.5, true) << 5000.0 << true
        << QStringList() << "items" << QString()
        << QStringList{"itemNo=M-100", "itemName=水泥50kg", "itemPrice=95.5", "orderNumber=2.0",
                       "allPrice=" + model::currencyText(191.0)};
    // 2.0 at 100 is 200, above the 150 credit value. The flow still reaches items and raises the
    // credit alert, but leaves the quantity blank and the total at 0.
    QTest::newRow("quantity above the credit")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(100, true) << 150.0 << true
        << QStringList() << "items"
        << "已超過信用額度，無法在下單"
        << QStringList{"itemNo=M-100", "itemName=水泥50kg", "itemPrice=100.0",
                       "orderNumber=", "allPrice=" + model::currencyText(0.0)};
    // Without M-100 in the price list, the flow stops at the filled header with an alert.
    QTest::newRow("material no longer listed")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(100, false) << 5000.0 << true
        << QStringList() << "header"
        << "無法再下一單" << header("公司車", "送到工地");
    // T9 is not in the transport list, so that row is blank and the flow stops at the header
    // without an alert.
    QTest::newRow("header value no longer listed")
        << std::optional(rememberedHeader("T9", "M-100")) << priceList(100, true) << 5000.0 << true
        << QStringList() << "header" << QString() << header("", "送到工地");
    // With no remembered header, the repeat stops at the default empty header.
    QTest::newRow("no header remembered")
        << std::optional<model::Order>() << priceList(100, true) << 5000.0 << true << QStringList()
        << "header" << QString()
        << QStringList{"orderType=一般訂單", "transType=", "transTypeRemark=", "ysdd=", "inco1=",
                       "tvstz=台北廠"};
    // A customer list holding only C0002 means C0001 is no longer the user's, so the flow stays on
    // the history detail.
    QTest::newRow("customer gone, list in memory")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(100, true) << 5000.0 << true
        << QStringList{"C0002"} << "history"
        << "無法再下一單" << QStringList();
    // The same check applies when the repeat itself has to fetch the customer list.
    QTest::newRow("customer gone, list loaded on the way")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(100, true) << 5000.0 << false
        << QStringList{"C0002"} << "history"
        << "無法再下一單" << QStringList();
    // Here the fetched list is the flow's usual answer, which includes C0001, so the repeat
    // reaches items.
    QTest::newRow("list loaded on the way")
        << std::optional(rememberedHeader("T2", "M-100")) << priceList(100, true) << 5000.0 << false
        << QStringList() << "items" << QString() << filledItems;
}

void TstRepeatOrder::fromHistory()
{
    QFETCH(std::optional<model::Order>, remembered);
    QFETCH(QJsonObject, prices);
    QFETCH(double, credit);
    QFETCH(bool, listInMemory);
    QFETCH(QStringList, customers);
    QFETCH(QString, landsOn);
    QFETCH(QString, alert);
    QFETCH(QStringList, rows);

    OrderFlow flow;
    flow.app.context->beginSession();
    if (remembered)
        flow.app.context->noteCustomersOrdered({"C0001"}, {*remembered});
    // A non-empty column replaces the clientList answer with only these customers.
    if (!customers.isEmpty()) {
        QJsonArray list;
        for (const QString &kunnr : customers)
            list.append(QJsonObject{
                {"kunnr", kunnr}, {"name1", "Kova Build"}, {"vkorg", "1100"}, {"bzirk", "B01"}});
        flow.answer("clientList", OrderFlow::ok({{"custList", list}}));
    }
    // When the column is true, the list is loaded and confirmed before the repeat; otherwise
    // repeatOrderAction has to fetch it on the way.
    if (listInMemory) {
        flow.app.context->customers().loadCustomerList(flow.app.context.get(), [](const auto &) {});
        flow.settle();
        QVERIFY(flow.app.context->customers().customerList());
    }
    // Price and credit answers are registered before the repeat starts, since the flow asks for
    // both on its road.
    flow.answer("ZSD_GET_MATNR_PRICE", prices);
    flow.answer("ZBAPI_GET_CUSTOMER_CREDIT",
                OrderFlow::ok({{"custCredit", QJsonObject{{"pOblig", credit}}}}));

    // The history line has no matnr or header values, and its cmpre of 88 is not what items show:
    // the price comes from the price list, for example 100.0.
    model::OrderHistory placed;
    placed.kunnr = QStringLiteral("C0001");
    placed.name3 = QStringLiteral("台北建設");
    placed.vbeln = QStringLiteral("0010000001");
    placed.arktx = QStringLiteral("水泥50kg");
    placed.cmpre = 88;
    placed.kwmeng = 2;
    auto history = std::make_unique<history::OrderHistoryDetailViewController>(*flow.app.context,
                                                                               placed, [] {});
    // A raw pointer is kept because ownership of the detail screen moves to the navigator below.
    history::OrderHistoryDetailViewController *detail = history.get();
    flow.app.navigator.push(std::move(history));
    flow.settle();
    detail->repeatOrderAction();
    flow.settle();

    QCOMPARE(lastAlertTitle(flow), alert);
    platform::ViewController *top = flow.app.navigator.top();
    if (landsOn == "history") {
        QCOMPARE(top, detail);
        // The flow never asks for credit here, so the customer check comes before the credit
        // request.
        QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 0);
        return;
    }
    // Over home, as the road is from there.
    QCOMPARE(flow.app.navigator.visibleStack().size(), landsOn == "items" ? 4 : 3);
    if (landsOn == "header") {
        auto *header = qobject_cast<order::OrderHeaderViewController *>(top);
        QVERIFY(header);
        QCOMPARE(headerValues(*header), rows);
        // A repeat that stops at the header keeps no material in the order.
        QVERIFY(header->order().orderItem.matnr.isEmpty());
        return;
    }
    auto *items = qobject_cast<order::OrderItemsViewController *>(top);
    QVERIFY(items);
    QCOMPARE(rowValues(*items), rows);
    QCOMPARE(headerValues(*items->header()),
             (QStringList{"orderType=急單", "transType=公司車", "transTypeRemark=上午",
                          "ysdd=台中市西屯區", "inco1=送到工地", "tvstz=高雄廠"}));
    // name1 on the header comes from the history's name3.
    QCOMPARE(items->header()->order().orderCustomer.name1, QStringLiteral("台北建設"));
}

void TstRepeatOrder::backWhileTheListsComeDropsIt()
{
    OrderFlow flow;
    flow.app.context->beginSession();
    flow.app.context->noteCustomersOrdered({"C0001"}, {rememberedHeader("T2", "M-100")});
    // Without a canned answer, the transport list request stays unanswered, so the header is still
    // waiting when Back is pressed.
    flow.answers.remove("transportList"); // stays pending until answered below
    model::Order source = rememberedHeader("T2", "M-100");
    // The source order carries a quantity of 2, like the one a history line gives.
    source.orderItem.orderNumber = 2;
    flow.app.context->routes().repeatOrder(source);
    flow.settle();
    auto *header = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(header);
    QVERIFY(flow.app.progress.isShown()); // the waiting card, with Back usable
    // Back is taken while the list is still pending, leaving the header for the chooser.
    flow.app.navigator.pop(false);
    flow.settle();
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));

    // The late list changes nothing of where the user went.
    int pending = -1;
    // Finds the last transportList request that is still unanswered. pending stays -1 if there is
    // none, which the QVERIFY below rejects.
    for (int i = 0; i < int(flow.app.transport.sent.size()); ++i)
        if (flow.app.transport.sent.at(i).apiName() == "transportList" &&
            !flow.app.transport.sent.at(i).answered)
            pending = i;
    QVERIFY(pending >= 0);
    // The late reply goes to that exact request, so the test shows that an answer arriving after
    // Back is dropped.
    flow.app.transport.replyJson(
        OrderFlow::ok({{"transportList",
                        QJsonArray{QJsonObject{{"transID", "T2"}, {"transName", "公司車"}}}}}),
        pending);
    flow.settle();
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
    // No price request was made, so the repeat did not carry on after the user left.
    QCOMPARE(flow.requests("ZSD_GET_MATNR_PRICE"), 0);
    QVERIFY(!flow.app.progress.isShown());
}

void TstRepeatOrder::backWhileTheCustomersComeDropsIt()
{
    OrderFlow flow;
    flow.app.context->beginSession();
    // Without a canned answer, the customer list stays pending, so the customer cannot yet be
    // confirmed as the user's.
    flow.answers.remove("clientList"); // stays pending until answered below
    model::OrderHistory placed;
    placed.kunnr = QStringLiteral("C0001");
    placed.arktx = QStringLiteral("水泥50kg");
    placed.kwmeng = 2;
    flow.app.navigator.push(std::make_unique<history::OrderHistoryDetailViewController>(
        *flow.app.context, placed, [] {}));
    flow.settle();
    auto *detail = flow.app.navigator.top();
    qobject_cast<history::OrderHistoryDetailViewController *>(detail)->repeatOrderAction();
    flow.settle();
    // Nothing moves before the customer is known to be the user's; the card lets Back go.
    QCOMPARE(flow.app.navigator.top(), detail);
    QVERIFY(flow.app.progress.isShown());
    // The waiting card allows Back, so the user is not held on the detail while the list is
    // loading.
    QCOMPARE(flow.app.progress.lastBack, platform::Progress::Back::Allowed);
    flow.app.navigator.pop(false);
    flow.settle();
    QVERIFY(!flow.app.progress.isShown());

    // The customer list arrives only after the detail has been popped.
    flow.app.transport.replyJson(OrderFlow::customers());
    flow.settle();
    // The late list moves no screen and starts no credit request, yet the list itself is kept for
    // later use.
    QCOMPARE(flow.app.navigator.visibleStack().size(), 1); // home, and nothing over it
    QVERIFY(flow.app.context->customers().customerList()); // a good list is kept
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 0);
    QVERIFY(flow.app.alerts.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TstRepeatOrder)
#include "tst_repeat_order.moc"
