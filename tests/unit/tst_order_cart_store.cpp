/*
 * Exercises OrderCartStore through a fresh TestApp in each test. It checks how cart orders expand
 * into confirm lines, one per copy, and how the cart totals and formats their amount. It also
 * covers how canAddOrderValue weighs an added value against the credit, and how a customer credit
 * query through CustomerService writes its answer into the cart. For the credit query, the test
 * first checks the request on the scripted transport, then scripts a reply and drains the event
 * queue before reading the completion and the cart.
 */
#include "TestPlatform.h"
#include "context/CustomerService.h"
#include "context/OrderCartStore.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

#include <limits>

using namespace kova;
using namespace kova::test;
using context::OrderCartStore;
using model::Order;

namespace {

// Every order gets customer C100. The quantity goes into orderItem.orderNumber, and pages go into
// orderPage, which the cart treats as a copy count: 3 pages yield 3 confirm lines.
Order makeOrder(const QString &matnr, float price, float quantity, int pages)
{
    Order order;
    order.orderCustomer.kunnr = QStringLiteral("C100");
    order.orderItem.matnr = matnr;
    order.orderItem.price = price;
    order.orderItem.orderNumber = quantity;
    order.orderPage = pages;
    return order;
}

} // namespace

class TestOrderCartStore : public QObject
{
    Q_OBJECT

private slots:
    void rebuildFromOrdersWithCopies();
    void amounts_data();
    void amounts();
    void canAddOrderValue_data();
    void canAddOrderValue();
    void creditQuery_data();
    void creditQuery();
    void creditReplyOfAnEarlierPickIsDropped();
};

// Two orders with 3 and 1 copies must become 4 lines, in cart order. Each line carries its order's
// material and rootSeq and the current user's name.
void TestOrderCartStore::rebuildFromOrdersWithCopies()
{
    TestApp app;
    app.context->userInfo().setUserName("王小明");
    context::OrderCartStore &cart = app.context->cart();
    const Order three = makeOrder("M-1", 40, 3, 3);
    const Order one = makeOrder("M-2", 100, 30, 1);
    cart.setCartOrders({three, one});

    const auto &lines = cart.cartConfirmLines();
    // Three copies of the first order plus one of the second.
    QCOMPARE(lines.size(), 4);
    QStringList seqs;
    for (int i = 0; i < 4; ++i) {
        const Order &from = i < 3 ? three : one;
        QCOMPARE(lines[i].matnr, from.orderItem.matnr);
        QCOMPARE(lines[i].rootSeq, from.orderSeq);
        QCOMPARE(lines[i].orderUserName, QString("王小明"));
        seqs << lines[i].orderSeq;
    }
    // Only the first copy of an order reuses the order's own orderSeq; seqs[3] is the single copy
    // of the second order.
    QCOMPARE(seqs[0], three.orderSeq);
    QCOMPARE(seqs[3], one.orderSeq);
    QCOMPARE(QSet<QString>(seqs.begin(), seqs.end()).size(), 4); // every copy a line of its own
    QCOMPARE(cart.cartConfirmAmount(), 40.0f * 3 * 3 + 100.0f * 30);
    QCOMPARE(cart.formattedCartConfirmAmount(), QString("¥3,360.00"));

    // Editing the first order: the lines follow at once, copies get new identities.
    QList<Order> edited = cart.cartOrders();
    // Dropping to 2 copies shrinks the lines to 3. The first copy keeps the order's orderSeq,
    // while the remaining copy must not reuse the id it had before.
    edited[0].orderPage = 2;
    cart.setCartOrders(edited);
    QCOMPARE(cart.cartConfirmLines().size(), 3);
    QCOMPARE(cart.cartConfirmLines()[0].orderSeq, three.orderSeq);
    QVERIFY(cart.cartConfirmLines()[1].orderSeq != seqs[1]);
    QCOMPARE(cart.cartConfirmAmount(), 40.0f * 3 * 2 + 100.0f * 30);

    // An empty cart gives no lines, a zero amount and a zero amount still in currency format.
    cart.setCartOrders({});
    QVERIFY(cart.cartConfirmLines().isEmpty());
    QCOMPARE(cart.cartConfirmAmount(), 0.0f);
    QCOMPARE(cart.formattedCartConfirmAmount(), QString("¥0.00"));
}

// Rows vary only the second order, which has one copy. The first order contributes 50 × 30 × 2 =
// 3000 in every row.
void TestOrderCartStore::amounts_data()
{
    QTest::addColumn<float>("price");
    QTest::addColumn<float>("quantity");
    QTest::addColumn<float>("amount");
    QTest::addColumn<QString>("formatted");

    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Every row is added to a readable order worth 3000 (30 × 100, two copies of 1500).
    QTest::newRow("readable") << 2.5f << 4.0f << 3010.0f << "¥3,010.00";
    QTest::newRow("price not a number: line adds 0") << nan << 4.0f << 3000.0f << "¥3,000.00";
    QTest::newRow("infinite quantity: line adds 0") << 2.5f << inf << 3000.0f << "¥3,000.00";
    // 3.0e38 × 10 exceeds the float range, so the sum becomes infinity, and the expected formatted
    // text is the plain "0.0" rather than a currency string.
    QTest::newRow("overflowing product cannot be formatted") << 3.0e38f << 10.0f << inf << "0.0";
}

void TestOrderCartStore::amounts()
{
    QFETCH(float, price);
    QFETCH(float, quantity);
    QFETCH(float, amount);
    QFETCH(QString, formatted);

    TestApp app;
    context::OrderCartStore &cart = app.context->cart();
    cart.setCartOrders({makeOrder("M-1", 50, 30, 2), makeOrder("M-2", price, quantity, 1)});
    // Two copies of the first order plus one of the second.
    QCOMPARE(cart.cartConfirmLines().size(), 3);
    QCOMPARE(cart.cartConfirmAmount(), amount);
    QCOMPARE(cart.formattedCartConfirmAmount(), formatted);
}

// Rows compare now + added against credit. The sum may reach the credit exactly but not pass it:
// 900 + 100 = 1000 is accepted, while 900 + 100.5 = 1000.5 is refused.
void TestOrderCartStore::canAddOrderValue_data()
{
    QTest::addColumn<float>("now");
    QTest::addColumn<float>("credit");
    QTest::addColumn<float>("added");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("up to the limit") << 900.0f << 1000.0f << 100.0f << true;
    QTest::newRow("half over the limit") << 900.0f << 1000.0f << 100.5f << false;
    QTest::newRow("nothing added at the limit") << 1000.0f << 1000.0f << 0.0f << true;
    QTest::newRow("lowering a quantity") << 900.0f << 1000.0f << -50.0f << true;
    // A negative value is still refused when the result stays over the credit: 1200 − 100 = 1100 >
    // 1000.
    QTest::newRow("lowering while over the limit") << 1200.0f << 1000.0f << -100.0f << false;
    // With zero credit, any positive addition is refused.
    QTest::newRow("no credit yet") << 0.0f << 0.0f << 0.5f << false;
    QTest::newRow("unreadable value is refused")
        << 0.0f << 1000.0f << std::numeric_limits<float>::quiet_NaN() << false;
}

void TestOrderCartStore::canAddOrderValue()
{
    QFETCH(float, now);
    QFETCH(float, credit);
    QFETCH(float, added);
    QFETCH(bool, accepted);

    TestApp app;
    context::OrderCartStore &cart = app.context->cart();
    cart.setCreditValue(credit);
    cart.setNowOrderValue(now);
    // canAddOrderValue must emit these three debug lines; QTest fails the test if an expected
    // ignored message never arrives. The %f format matches the six-decimal text, for example
    // 900.000000.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QString::asprintf("creditValue:%f", double(credit))));
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QString::asprintf("nowOrderValue:%f", double(now))));
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QString::asprintf("newAddValue:%f", double(added))));
    QCOMPARE(cart.canAddOrderValue(added), accepted);
}

// A parsed reply with returnCode "00" counts as success even when pOblig is missing or not
// numeric, and the credit then becomes 0. A refused or unparseable reply reports failure and
// leaves the preset credit untouched.
void TestOrderCartStore::creditQuery_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<float>("credit");
    QTest::addColumn<bool>("success");

    // The credit starts at 77 so that an untouched value shows.
    QTest::newRow("number")
        << QByteArray(R"({"returnCode":"00","returnMsg":"OK","custCredit":{"pOblig":1500.5}})")
        << 1500.5f << true;
    QTest::newRow("numeric text")
        << QByteArray(R"({"returnCode":"00","returnMsg":"OK","custCredit":{"pOblig":"2000"}})")
        << 2000.0f << true;
    QTest::newRow("text that is no number")
        << QByteArray(R"({"returnCode":"00","returnMsg":"OK","custCredit":{"pOblig":"n/a"}})")
        << 0.0f << true;
    QTest::newRow("no credit object")
        << QByteArray(R"({"returnCode":"00","returnMsg":"OK"})") << 0.0f << true;
    QTest::newRow("refused keeps the credit")
        << QByteArray(R"({"returnCode":"01","returnMsg":"客戶不存在","custCredit":{"pOblig":5}})")
        << 77.0f << false;
    QTest::newRow("unreadable reply keeps the credit") << QByteArray("<html>") << 77.0f << false;
}

void TestOrderCartStore::creditQuery()
{
    QFETCH(QByteArray, reply);
    QFETCH(float, credit);
    QFETCH(bool, success);

    TestApp app;
    // The user id set here must come back as userID in the request body.
    app.context->userInfo().setUserId("E10001");
    context::OrderCartStore &cart = app.context->cart();
    cart.setCreditValue(77);
    model::OrderCustomer customer;
    customer.kunnr = "C100";
    customer.bukrs = "1000";
    QList<gateway::ApiStatus> got;
    app.context->customers().queryCustomerCredit(customer, cart, this,
                                                 [&](const auto &answer) { got << answer.status; });
    // The query must send exactly one request, with kunnr as pKunnr and bukrs as pKkber.
    QCOMPARE(app.transport.sent.size(), size_t(1));
    QCOMPARE(app.transport.sent[0].apiName(), QString("ZBAPI_GET_CUSTOMER_CREDIT"));
    QCOMPARE(app.transport.sent[0].body(),
             (QJsonObject{{"userID", "E10001"}, {"pKunnr", "C100"}, {"pKkber", "1000"}}));

    // The reply is delivered through the event queue, so drainEvents must run before the
    // completion count is read.
    app.transport.reply(ScriptedTransport::raw(reply));
    drainEvents();
    // Each reply must complete the query exactly once, success or not.
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].isSuccess, success);
    QCOMPARE(cart.creditValue(), credit);
}

// A credit set after the query was sent must win over the late reply. The completion still runs
// once, but the reply's 900 must not reach the cart.
void TestOrderCartStore::creditReplyOfAnEarlierPickIsDropped()
{
    TestApp app;
    context::OrderCartStore &cart = app.context->cart();
    model::OrderCustomer first;
    first.kunnr = "C100";
    int completions = 0;
    app.context->customers().queryCustomerCredit(first, cart, this,
                                                 [&](const auto &) { ++completions; });
    // The user picks another customer before the first answer is in.
    cart.setCreditValue(0);
    app.transport.replyJson(
        {{"returnCode", "00"}, {"returnMsg", "OK"}, {"custCredit", QJsonObject{{"pOblig", 900}}}});
    drainEvents();
    QCOMPARE(completions, 1);
    // The zero set while the request was pending survives the reply.
    QCOMPARE(cart.creditValue(), 0.0f);
}

QTEST_GUILESS_MAIN(TestOrderCartStore)
#include "tst_order_cart_store.moc"
