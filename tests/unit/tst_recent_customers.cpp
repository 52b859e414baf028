// The customer pick of a new order shows the customers the user last ordered for
// first, under "最近的客戶", above the whole list; a search looks through the whole
// list. What is remembered is kept per user on the device.
#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "order/OrderConfirmViewController.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

// Each row as "heading|name".
QStringList pickRows(context::SelectDataViewController *pick)
{
    QStringList out;
    QAbstractItemModel *rows = pick->rows();
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QModelIndex i = rows->index(r, 0);
        // Rows of the whole list carry an empty Section, so they read "|name"; recent rows carry
        // the "最近的客戶" heading.
        out << rows->data(i, context::SelectDataRows::Section).toString() + "|" +
                   rows->data(i, context::SelectDataRows::Title).toString();
    }
    return out;
}

context::SelectDataViewController *openPick(OrderFlow &flow)
{
    // Null if the order type screen could not be opened; callers check the result with QVERIFY.
    order::ChooseOrderTypeViewController *types = flow.openOrderTypes();
    if (!types)
        return nullptr;
    types->normalOrderAction();
    // The normal order action leaves the customer pick on top. qobject_cast gives null if another
    // screen is there.
    return qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
}

const QString recent = QStringLiteral("最近的客戶");
// The whole customer list in its own order, with an empty section, as pickRows reads it.
const QStringList wholeList{"|台北建設", "|Kova Build", "|新竹營造"};

} // namespace

class TstRecentCustomers : public QObject
{
    Q_OBJECT

private slots:
    void recentFirst_data();
    void recentFirst();
    void searchLooksThroughTheWholeList();
    void placedLinesAreRemembered();
    void keptPerUser();
};

void TstRecentCustomers::recentFirst_data()
{
    // Customer numbers noted one order at a time, and the rows expected ahead of the whole list.
    QTest::addColumn<QStringList>("ordered");
    QTest::addColumn<QStringList>("shownFirst");

    QTest::newRow("nothing ordered yet") << QStringList{} << QStringList{};
    QTest::newRow("one customer") << QStringList{"C0002"} << QStringList{recent + "|Kova Build"};
    // C0001 is ordered again last, so it moves ahead of C0002 and is shown once, not twice.
    QTest::newRow("most recent first") << QStringList{"C0001", "C0002", "C0001"}
                                       << QStringList{recent + "|台北建設", recent + "|Kova Build"};
    // A remembered number missing from the customer list is skipped, not shown as a blank row.
    QTest::newRow("customer no longer in the list")
        << QStringList{"C9999", "C0002"} << QStringList{recent + "|Kova Build"};
    // Newest first, the six notes are X6, X5, X4, C1002, C0002, C0001. Five are kept, which drops
    // C0001. Of the kept five, only C1002 and C0002 are in the list, so two recent rows show.
    QTest::newRow("five at most") << QStringList{"C0001", "C0002", "C1002", "X4", "X5", "X6"}
                                  << QStringList{recent + "|新竹營造", recent + "|Kova Build"};
}

void TstRecentCustomers::recentFirst()
{
    QFETCH(QStringList, ordered);
    QFETCH(QStringList, shownFirst);

    OrderFlow flow;
    flow.app.context->beginSession();
    // Each customer is noted by its own call, so the recency order follows the loop.
    for (const QString &kunnr : ordered)
        flow.app.context->noteCustomersOrdered({kunnr});
    QVERIFY(flow.app.context->recentCustomers().size() <= 5);
    auto *pick = openPick(flow);
    QVERIFY(pick);
    // Recent customers come first, and the whole list still follows in full, repeating them.
    QCOMPARE(pickRows(pick), shownFirst + wholeList);

    // A recent row picks its customer.
    if (!shownFirst.isEmpty()) {
        // Row 0 is the newest recent row. Picking it must open the order header for that customer,
        // whose name is the text after "|".
        pick->selectRow(0);
        flow.settle();
        auto *header = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
        QVERIFY(header);
        QCOMPARE(header->order().orderCustomer.name1, shownFirst.first().section(u'|', 1));
    }
}

void TstRecentCustomers::searchLooksThroughTheWholeList()
{
    OrderFlow flow;
    flow.app.context->beginSession();
    flow.app.context->noteCustomersOrdered({"C0002"});
    auto *pick = openPick(flow);
    QVERIFY(pick);
    // "C0" matches C0001 and C0002 but not C1002. The recent section is gone while searching, so
    // row 0 is C0001.
    pick->searchTextEdited("C0");
    QCOMPARE(pickRows(pick), (QStringList{"|台北建設", "|Kova Build"}));
    pick->selectRow(0);
    flow.settle();
    auto *header = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(header);
    QCOMPARE(header->order().orderCustomer.kunnr, QStringLiteral("C0001"));
}

void TstRecentCustomers::placedLinesAreRemembered()
{
    OrderFlow flow;
    flow.app.context->beginSession();
    auto *items = flow.openItems(); // for the first customer, C0001
    QVERIFY(items);
    // C0002 is noted before the order is placed. A placed line for C0001 must then put C0001 ahead
    // of it.
    flow.app.context->noteCustomersOrdered({"C0002"});
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    items->selectRow(3);
    QVERIFY(flow.app.alerts.tap("確定", "2"));
    items->orderAction();
    flow.settle();
    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
    QVERIFY(confirm);
    // The scripted reply must name the orderSeq of the cart's first line, or it would not match
    // the line being placed.
    const QString seq = flow.app.context->cart().cartConfirmLines().first().orderSeq;

    // A placed line puts its customer first.
    flow.answer("ZSD_CREATE_EIP_ORDER2",
                OrderFlow::ok({{"orderList", QJsonArray{QJsonObject{{"orderSeq", seq},
                                                                    {"returnCode", "S"},
                                                                    {"otVbeln", "0010000001"}}}}}));
    confirm->orderAction();
    flow.settle();
    // The line's success status shows the reply was applied before the recent list is checked.
    QCOMPARE(confirm->tableArray().first().orderStatus, model::SapOrderStatus::success);
    // Success moved C0001 ahead of the earlier C0002.
    QCOMPARE(flow.app.context->recentCustomers(), (QStringList{"C0001", "C0002"}));
}

void TstRecentCustomers::keptPerUser()
{
    // Both OrderFlow objects use this one directory, so it acts as the device's storage across app
    // runs.
    QTemporaryDir device;
    {
        OrderFlow flow(device.path());
        flow.app.context->beginSession();
        flow.app.context->noteCustomersOrdered({"C1002"});
        // Ending the session empties the list held in memory.
        flow.app.context->endSession();
        QVERIFY(flow.app.context->recentCustomers().isEmpty());
        // Another user on the same device.
        flow.app.secureStore.entries.insert("userId", "E20002");
        flow.app.context->beginSession();
        QVERIFY(flow.app.context->recentCustomers().isEmpty());
        auto *pick = openPick(flow);
        QVERIFY(pick);
        QCOMPARE(pickRows(pick), wholeList);
    }
    // A fresh flow on the same directory, without the userId change, finds the first user's C1002
    // again.
    OrderFlow flow(device.path());
    flow.app.context->beginSession();
    auto *pick = openPick(flow);
    QVERIFY(pick);
    QCOMPARE(pickRows(pick), QStringList{recent + "|新竹營造"} + wholeList);
}

QTEST_GUILESS_MAIN(TstRecentCustomers)
#include "tst_recent_customers.moc"
