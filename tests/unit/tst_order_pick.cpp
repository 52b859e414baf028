// The order type screen and the customer pick: search as typed, the list's load and
// failures, and what the pick leaves behind.

#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "order/ChooseOrderTypeViewController.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTest>

using namespace kova;
using namespace kova::test;
using order::EditType;

// Registers EditType with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(kova::order::EditType)

class TestOrderPick : public QObject
{
    Q_OBJECT

private slots:
    void customerFilter_data();
    void customerFilter();
    void customerSearchAsTyped_data();
    void customerSearchAsTyped();
    void pickAfterFilterOpensPickedCustomer();
    void customerListLoad_data();
    void customerListLoad();
    void appearanceEmptiesCart();
};

void TestOrderPick::customerFilter_data()
{
    // Search text typed into the customer pick.
    QTest::addColumn<QString>("text");
    // Customer numbers expected, in list order.
    QTest::addColumn<QStringList>("kunnrs");
    QTest::newRow("empty text shows all") << "" << QStringList{"C0001", "C0002", "C1002"};
    QTest::newRow("part of a name") << "台北" << QStringList{"C0001"};
    // Only C1002 contains "100"; C0001 does not.
    QTest::newRow("part of a number") << "100" << QStringList{"C1002"};
    // "002" sits in two numbers.
    QTest::newRow("number part in several") << "002" << QStringList{"C0002", "C1002"};
    // Matching is case-sensitive: "kova" finds nothing, "Kova" finds C0002.
    QTest::newRow("case differs") << "kova" << QStringList{};
    QTest::newRow("case matches") << "Kova" << QStringList{"C0002"};
    QTest::newRow("nothing matches") << "高雄" << QStringList{};
}

void TestOrderPick::customerFilter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kunnrs);
    OrderFlow flow;
    auto *types = flow.openOrderTypes();
    // The normal order opens the customer pick.
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    // The tester checks the rows model's signals and counts as the filter changes it, reporting
    // through QtTest.
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(pick->rows()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The customer list can be reloaded, unlike the materials.
    QVERIFY(pick->showReload());
    pick->searchTextEdited(text);
    QStringList found;
    for (const auto &c : types->filterCustomerListArray())
        found << c.kunnr;
    QCOMPARE(found, kunnrs);
    QCOMPARE(pickTitles(pick).size(), kunnrs.size());
    // The cancel button shows once the search was edited, even to an empty text.
    QVERIFY(pick->showsCancelButton());

    // Cancelling restores all three customers, hides the cancel button and empties the text.
    pick->cancelSearchAction();
    QCOMPARE(types->filterCustomerListArray().size(), 3);
    QCOMPARE(pickTitles(pick).first(), QString("台北建設|客戶編號:C0001"));
    QVERIFY(!pick->showsCancelButton());
    QCOMPARE(pick->searchText(), QString());
}

// The search goes keystroke by keystroke, as a person types and deletes; each step is
// answered from the whole list, never from what an earlier step left.
void TestOrderPick::customerSearchAsTyped_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("kunnrs");
    // "C" alone matches all three, yet "C10" leaves only C1002.
    QTest::newRow("extended after shortened")
        << QStringList{"C00", "C0", "C", "C1", "C10"} << QStringList{"C1002"};
    // "台x" matches nothing; going back to "台" must find C0001 again, which filtering the empty
    // result could not.
    QTest::newRow("shortened after a miss")
        << QStringList{"台", "台x", "台"} << QStringList{"C0001"};
    // "Kova" matched only C0002, yet "新竹" still finds C1002.
    QTest::newRow("replaced by another text")
        << QStringList{"Kova", "新竹"} << QStringList{"C1002"};
    // Name and number are searched apart, not as one joined title, so a text running from a name's
    // end into its number finds nothing.
    QTest::newRow("name running into number") << QStringList{"設", "設C"} << QStringList{};
    // Nor does a text running from one customer's number into the next customer's name.
    QTest::newRow("number running into next name") << QStringList{"1", "1K"} << QStringList{};
    QTest::newRow("emptied again")
        << QStringList{"K", ""} << QStringList{"C0001", "C0002", "C1002"};
    // A non-character finds nothing and must leave the model consistent.
    QTest::newRow("non-character typed") << QStringList{QString(QChar(0xFFFF))} << QStringList{};
}

void TestOrderPick::customerSearchAsTyped()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, kunnrs);
    OrderFlow flow;
    auto *types = flow.openOrderTypes();
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    QAbstractItemModelTester tester(pick->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString &text : texts)
        pick->searchTextEdited(text);
    QStringList found;
    for (const auto &c : types->filterCustomerListArray())
        found << c.kunnr;
    QCOMPARE(found, kunnrs);
    QStringList shown;
    // Takes the number after the bar and the colon, e.g. "name|客戶編號:C0001" gives "C0001".
    for (const QString &row : pickTitles(pick))
        shown << row.section(u'|', 1).section(u':', 1);
    // The shown rows follow the filtered array in order.
    QCOMPARE(shown, kunnrs);
}

void TestOrderPick::pickAfterFilterOpensPickedCustomer()
{
    OrderFlow flow;
    auto *types = flow.openOrderTypes();
    // Nonzero values, so their reset to 0 on a pick can be seen.
    flow.app.context->cart().setCreditValue(999);
    flow.app.context->cart().setNowOrderValue(50);
    flow.answers.remove("ZBAPI_GET_CUSTOMER_CREDIT"); // keep the credit query pending
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    // "新竹" leaves only C1002, in row 0.
    pick->searchTextEdited("新竹");
    pick->selectRow(0);
    pick->selectRow(0); // a second tap while leaving reports nothing more
    flow.settle();
    auto *header = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(header);
    QCOMPARE(flow.app.navigator.visibleStack().size(), 3);
    // The filtered row's customer is opened, not row 0 of the whole list.
    QCOMPARE(header->order().orderCustomer.kunnr, QString("C1002"));
    QCOMPARE(header->customNameText(), QString("客戶:新竹營造"));
    // Both values are reset while the credit query is pending, and the header shows ¥0.00.
    QCOMPARE(flow.app.context->cart().creditValue(), 0.0f);
    QCOMPARE(flow.app.context->cart().nowOrderValue(), 0.0f);
    QCOMPARE(header->creditsText(), QString("¥0.00"));
    // The credit is asked for the picked customer.
    QCOMPARE(flow.lastRequest("ZBAPI_GET_CUSTOMER_CREDIT")->body().value("pKunnr").toString(),
             QString("C1002"));
    // The indicator stays up until that query is answered.
    QVERIFY(flow.app.progress.isShown());
}

void TestOrderPick::customerListLoad_data()
{
    // Answer given to the clientList request.
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("alert");
    // Visible screens once any alert is tapped away.
    QTest::addColumn<int>("depthAfterTap");
    QTest::newRow("customers") << OrderFlow::customers() << "" << 2;
    // An empty or a missing custList raises the alert, and its tap leaves one visible screen.
    QTest::newRow("empty list") << OrderFlow::ok({{"custList", QJsonArray{}}}) << "無法取得客戶資料"
                                << 1;
    QTest::newRow("list missing") << OrderFlow::ok({}) << "無法取得客戶資料" << 1;
    // A refusal shows no alert and leaves two screens.
    QTest::newRow("refused") << QJsonObject{{"returnCode", "99"}, {"returnMsg", "x"}} << "" << 2;
}

void TestOrderPick::customerListLoad()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QString, alert);
    QFETCH(int, depthAfterTap);
    OrderFlow flow;
    // Set before opening, since the screen asks for the list when it appears.
    flow.answer("clientList", reply);
    flow.openOrderTypes();
    // One request per opening.
    QCOMPARE(flow.requests("clientList"), 1);
    QVERIFY(!flow.app.progress.isShown());
    if (alert.isEmpty()) {
        QVERIFY(flow.app.alerts.shown.isEmpty());
    } else {
        QCOMPARE(flow.app.alerts.shown.size(), 1);
        QCOMPARE(flow.app.alerts.shown[0].title, alert);
        QCOMPARE(flow.app.alerts.shown[0].message, QString("請稍候在試"));
        QVERIFY(flow.app.alerts.tap("確定"));
    }
    QCOMPARE(flow.app.navigator.visibleStack().size(), depthAfterTap);
}

void TestOrderPick::appearanceEmptiesCart()
{
    OrderFlow flow;
    // The customer list is loaded before the screen opens.
    flow.app.context->customers().loadCustomerList(nullptr);
    flow.settle();
    // Two orders in the cart, so emptying it can be seen.
    flow.app.context->cart().setCartOrders({model::Order(), model::Order()});
    flow.openOrderTypes();
    QVERIFY(flow.app.context->cart().cartOrders().isEmpty());
    QVERIFY(flow.app.context->cart().cartConfirmLines().isEmpty());
    QCOMPARE(flow.requests("clientList"), 1); // loaded lists are not fetched again
    // No indicator was ever raised, since nothing was fetched.
    QVERIFY(flow.app.progress.shows == 0);
}

QTEST_GUILESS_MAIN(TestOrderPick)
#include "tst_order_pick.moc"
