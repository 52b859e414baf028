// A normal order for a customer starts from the header of the last one placed for
// that customer, as far as today's reference lists still hold its values; kept per
// user on the device, and forgotten from the More tab.
#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "order/OrderConfirmViewController.h"
#include "shell/MoreViewController.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

// Builds a remembered header for customer C0001. The order type, transport, delivery terms and
// shipping point come from the arguments, while the transport remark and ysdd stay fixed, so a
// case can vary only the values a reference list may drop.
model::Order header(const QString &auart, const model::Transport &transport,
                    const model::Inco1 &inco1, const QString &vstel)
{
    model::Order o;
    o.orderCustomer.kunnr = QStringLiteral("C0001");
    // Both type fields get the same code, so a case does not depend on which of the two the header
    // reads.
    o.contract2.auart = o.contract2.auarth = auart;
    o.transport = transport;
    o.transportRemark = QStringLiteral("上午");
    o.ysdd = QStringLiteral("台北市信義路");
    o.inco1 = inco1;
    o.orderItem.vstel = vstel;
    return o;
}

// Places the normal order on the items screen and closes the confirmation.
bool place(OrderFlow &flow, order::OrderItemsViewController *items)
{
    // A null confirmation makes the helper return false, so the caller's QVERIFY fails instead of
    // using a null screen.
    order::OrderConfirmViewController *confirm = flow.placeFromItems(items);
    if (!confirm)
        return false;
    confirm->buttonAction(order::OrderConfirmViewController::Button::Close);
    // Settling after Close lets the flow finish moving back before the caller inspects the top
    // screen; rememberedAfterPlacing expects the order type chooser there.
    flow.settle();
    return true;
}

} // namespace

// Every slot builds its own OrderFlow or TestApp. The slots that make a QTemporaryDir open two app
// instances over it, the second after the first is destroyed, to check what the device keeps
// across a restart.
class TstRememberedHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerStartsFilled_data();
    void headerStartsFilled();
    void rememberedAfterPlacing();
    void keptPerUser();
    void moreTabForgetsThem();
};

// The case with no kept header gives the defaults. The last case uses codes (ZOLD, T9, 99, V999)
// that the lists no longer hold: the order type and shipping point fall back to those defaults and
// the transport and inco1 rows go blank, while the free-text remark and ysdd survive.
void TstRememberedHeader::headerStartsFilled_data()
{
    QTest::addColumn<std::optional<model::Order>>("kept");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("nothing remembered")
        << std::optional<model::Order>()
        << QStringList{"orderType=一般訂單", "transType=", "transTypeRemark=", "ysdd=", "inco1=",
                       "tvstz=台北廠"};
    QTest::newRow("every value still listed")
        << std::optional(header("ZOR2", {"T2", "公司車"}, {"02", "送到工地"}, "V200"))
        << QStringList{"orderType=急單",    "transType=公司車", "transTypeRemark=上午",
                       "ysdd=台北市信義路", "inco1=送到工地",   "tvstz=高雄廠"};
    QTest::newRow("values the lists no longer hold")
        << std::optional(header("ZOLD", {"T9", "停用車"}, {"99", "停用"}, "V999"))
        << QStringList{"orderType=一般訂單", "transType=", "transTypeRemark=上午",
                       "ysdd=台北市信義路",  "inco1=",     "tvstz=台北廠"};
}

void TstRememberedHeader::headerStartsFilled()
{
    QFETCH(std::optional<model::Order>, kept);
    QFETCH(QStringList, rows);

    OrderFlow flow;
    flow.app.context->beginSession();
    // The header is noted before the header screen opens, so it is already stored when the screen
    // fills its rows.
    if (kept)
        flow.app.context->noteCustomersOrdered({"C0001"}, {*kept});
    auto *header = flow.openHeader();
    QVERIFY(header);
    // Rows are compared only after settle, once the flow has delivered what it was waiting on.
    flow.settle();
    QCOMPARE(headerValues(*header), rows);
    // A dropped value is gone from the order too, not only from its row.
    const model::Order &order = header->order();
    // This runs only for a kept header whose transport row came out blank, which is the stale
    // case; the transport ID and inco1 code must be cleared in the model as well.
    if (kept && rows.contains("transType="))
        QVERIFY(order.transport.transID.isEmpty() && order.inco1.inco1.isEmpty());
    // The expected shipping point follows the last row: 高雄廠 means V200, as in the second case;
    // anything else means V100. For example, the stale case drops V999 and shows 台北廠, so V100 is
    // expected.
    QCOMPARE(order.orderItem.vstel, QString(rows.last() == "tvstz=高雄廠" ? "V200" : "V100"));
    // Dropping stale values must happen quietly, with no alert.
    QVERIFY(flow.app.alerts.shown.isEmpty());
}

void TstRememberedHeader::rememberedAfterPlacing()
{
    OrderFlow flow;
    flow.app.context->beginSession();
    auto *items = flow.openItems(); // 自備車, 台北市信義路, 工廠交貨 for C0001
    QVERIFY(items);
    // The header is captured before placing, so the comparison below checks the values as they
    // were sent.
    const QStringList entered = headerValues(*items->header());
    QVERIFY(place(flow, items));
    // After Close the chooser is on top. The types pointer taken next is reused after popping back
    // to this same screen.
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));

    // The next normal order for that customer starts as the last one was sent ...
    auto *types = qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top());
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    // This depends on placing having put C0001 at the head of the list.
    pick->selectRow(0); // the customer stands first now
    flow.settle();
    auto *again = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(again);
    // The customer comes back from the remembered header, with no customer chosen on the header
    // screen itself.
    QCOMPARE(again->order().orderCustomer.kunnr, QStringLiteral("C0001"));
    QCOMPARE(headerValues(*again), entered);
    // ... and goes on to the items without anything typed.
    again->nextAction();
    flow.settle();
    QVERIFY(qobject_cast<order::OrderItemsViewController *>(flow.app.navigator.top()));

    // Another customer starts empty.
    flow.app.navigator.pop(false);
    // Two pops leave the items and header screens, so the chooser that types points to is on top
    // again.
    flow.app.navigator.pop(false);
    flow.settle();
    types->normalOrderAction();
    pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    // The recent C0001 takes row 0, and the whole list then starts at row 1 with its first
    // customer, so C0002 is at row 2.
    pick->selectRow(2); // below the recent one: the whole list's second customer
    flow.settle();
    auto *other = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(other);
    QCOMPARE(other->order().orderCustomer.kunnr, QStringLiteral("C0002"));
    // A blank transport row shows that what was noted for C0001 does not carry over to C0002.
    QCOMPARE(other->row("transType")->subTitle, QString());
}

void TstRememberedHeader::keptPerUser()
{
    // The directory stands for the device's storage. It outlives the inner scope, so the second
    // app reads what the first one wrote.
    QTemporaryDir device;
    const model::Order kept = header("ZOR2", {"T2", "公司車"}, {"02", "送到工地"}, "V200");
    {
        // The inner scope destroys this TestApp before OrderFlow opens the same path, which is the
        // restart.
        TestApp app(device.path());
        app.secureStore.entries.insert("userId", "E10001");
        app.context->beginSession();
        app.context->noteCustomersOrdered({"C0001"}, {kept});
        app.context->endSession();
        // Even for the same user, nothing is returned for C0001 once the session has ended.
        QVERIFY(!app.context->rememberedHeader("C0001"));
        // A different user ID in the secure store gets no header for C0001, so headers are kept
        // under the user who noted them.
        app.secureStore.entries.insert("userId", "E20002");
        app.context->beginSession();
        QVERIFY(!app.context->rememberedHeader("C0001"));
    }
    OrderFlow flow(device.path()); // E10001 again, after a restart
    flow.app.context->beginSession();
    // This is found only if the first app wrote the header to the device directory.
    QVERIFY(flow.app.context->rememberedHeader("C0001"));
    auto *header = flow.openHeader();
    QVERIFY(header);
    flow.settle();
    // 公司車 comes from the kept transport T2, not from a default.
    QCOMPARE(header->row("transType")->subTitle, QStringLiteral("公司車"));
}

void TstRememberedHeader::moreTabForgetsThem()
{
    QTemporaryDir device;
    {
        TestApp app(device.path());
        app.secureStore.entries.insert("userId", "E10001");
        app.context->beginSession();
        model::Order order = header("ZOR2", {"T2", "公司車"}, {"02", "送到工地"}, "V200");
        app.context->noteCustomersOrdered({"C0001"}, {order});
        // A cart order is set beside the remembered data, so the restart below can show that
        // clearing leaves it alone.
        app.context->cart().setCartOrders({order});
        auto more = std::make_unique<shell::MoreViewController>(*app.context);
        // A raw pointer is kept because ownership of the screen moves to the navigator on the next
        // line.
        shell::MoreViewController *screen = more.get();
        app.navigator.setRoot(std::move(more));
        // The clear entry is expected last. Its title is checked before selecting it, so a changed
        // menu order fails here instead of running another action.
        const int row = int(screen->menuRows().size()) - 1;
        QCOMPARE(screen->menuRows().at(row).name, QStringLiteral("清除常用資料"));
        screen->selectRow(row);
        // Selecting the row only asks for confirmation; nothing is cleared until 清除 is tapped.
        QCOMPARE(app.alerts.buttonTitles(), (QStringList{"清除", "取消"}));
        QVERIFY(app.alerts.tap("清除"));
        // The recent customers and the remembered headers are cleared by the same tap.
        QVERIFY(app.context->recentCustomers().isEmpty());
        QVERIFY(!app.context->rememberedHeader("C0001"));
    }
    // A fresh app over the same directory shows that the clearing reached storage, while the cart
    // order set earlier is still counted once.
    TestApp app(device.path());
    app.secureStore.entries.insert("userId", "E10001");
    app.context->beginSession();
    QVERIFY(app.context->recentCustomers().isEmpty());
    QVERIFY(!app.context->rememberedHeader("C0001"));
    QCOMPARE(app.context->cart().cartOrders().size(), 1); // the cart is not what it clears
}

QTEST_GUILESS_MAIN(TstRememberedHeader)
#include "tst_remembered_header.moc"
