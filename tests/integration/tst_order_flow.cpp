// The order operations end to end: the client core with the real transport against
// a kova-gateway on loopback (demo data). Placing, credit refusal per line, a
// repeated or lost-reply submission placing nothing twice, the history query, and
// the modify/close rules.

#include "GatewayProcess.h"
#include "TestPlatform.h"
#include "gateway/OrderApi.h"
#include "model/Order.h"
#include "model/OrderHistory.h"
#include "order/CartViewController.h"
#include "order/ContractItemsViewController.h"
#include "order/ContractViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderScreens.h"
#include "platform/CurlTransport.h"
#include "platform/RowsModel.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace kova;
using namespace kova::test;
using gateway::ApiStatus;
using gateway::OrderApi;
using model::Order;

namespace {
// The cast is unchecked, so the model must be a RowsModel; the values are read as strings, in row
// order.
QStringList rowTexts(QAbstractItemModel *model, const char *role)
{
    QStringList out;
    for (const QVariantMap &r : static_cast<platform::RowsModel *>(model)->rows())
        out << r.value(QString::fromLatin1(role)).toString();
    return out;
}
} // namespace

namespace {

const QString northCustomer = QStringLiteral("0000100001");
// These customer numbers must exist in the gateway's demo data; lookups by customer() return
// nullopt otherwise.
const QString lowCreditCustomer = QStringLiteral("0000100002"); // 3000 of credit left

// The test application context, its requests carried to a fresh gateway by the
// real transport with their exact bytes and flags (only the host is the gateway's),
// logged in as the demo user (identity travels only as parameters).
struct LiveApp
{
    // Declaration order matters: gw is built first because live takes its CA certificates in its
    // initializer, and test must exist before context and clock bind to it.
    GatewayProcess gw;
    platform::CurlTransport live{{.extraCaCertificates = gw.caCertificates()}};
    TestApp test;
    context::AppContext *context = test.context.get();
    FakeClock &clock = test.clock;

    LiveApp()
    {
        // Each request the app hands to the scripted transport is re-sent on the live transport
        // with only its URL path kept. No exchange is returned here; the live answer is delivered
        // later through reply with the request's position in sent.
        test.transport.autoReply =
            [this](const ScriptedTransport::Sent &sent) -> std::optional<platform::HttpExchange> {
            // The request just handed over is the last one in sent, so size - 1 is its position.
            const int index = int(test.transport.sent.size()) - 1;
            platform::HttpRequest request = sent.request;
            request.url = gw.gatewayUrl().resolved(QUrl(request.url.path()));
            live.post(request, [this, index](const platform::HttpExchange &ex) {
                test.transport.reply(ex, index);
            });
            return std::nullopt;
        };
        context->userInfo().setUserId(QStringLiteral("E10001"));
        // The session token comes straight from the gateway for E10001, so no login request is
        // made.
        context->gateway().setSessionToken(gw.sessionFor(QStringLiteral("E10001")));
        context->userInfo().setUserName(QStringLiteral("王小明"));
        context->userInfo().email = QStringLiteral("demo@kova.example");
        context->userInfo().bukrs = QStringLiteral("1000");
        context->userInfo().vkorg = QStringLiteral("1100");
    }

    // Each call builds a fresh OrderApi over the context's gateway and user info and the fake
    // clock, which lets the tests move time.
    OrderApi api() { return OrderApi(context->gateway(), context->userInfo(), clock); }

    // Runs one operation and waits for its completion.
    template <typename Start> ApiStatus run(Start start)
    {
        std::optional<ApiStatus> got;
        start([&](const auto &reply) { got = reply.status; });
        // The event loop is spun for up to 30 s; if no completion arrives, the synthetic "TEST"
        // status makes the caller's checks fail instead of hanging.
        if (!QTest::qWaitFor([&] { return got.has_value(); }, 30'000))
            return {false, "TEST", "no completion within 30 s", std::nullopt};
        return *got;
    }

    std::optional<model::OrderCustomer> customer(const QString &kunnr)
    {
        bool done = false;
        // The customer list is reloaded on every call. The result is nullopt on a timeout, on an
        // empty list, or when no customer has kunnr.
        context->customers().loadCustomerList(nullptr, [&](const auto &) { done = true; });
        if (!QTest::qWaitFor([&] { return done; }, 30'000) || !context->customers().customerList())
            return std::nullopt;
        for (const auto &c : *context->customers().customerList())
            if (c.kunnr == kunnr)
                return c;
        return std::nullopt;
    }

    // An order as the header screen prepares it, priced from the gateway's list.
    std::optional<Order> order(const model::OrderCustomer &c, const QString &matnr, float quantity,
                               int pages)
    {
        Order o;
        o.orderCustomer = c;
        o.contract2.vkorg = c.vkorg;
        o.contract2.auart = o.contract2.auarth = QStringLiteral("ZOR");
        o.orderItem.werks = c.vkorg;
        o.orderItem.bzirk = c.bzirk;
        o.orderItem.zterm = QStringLiteral("0001");
        o.inco1 = {QStringLiteral("FCA"), QStringLiteral("轉運站交貨")};
        o.inco2.inco2 = QStringLiteral("000");
        o.transport = {QStringLiteral("01"), QStringLiteral("散裝車")};
        o.transportRemark = QStringLiteral("上午");
        // The prices are queried for this order. The row with the requested matnr is merged into
        // orderItem, and only after that are quantity and pages set, so the price row cannot
        // overwrite them.
        const ApiStatus prices = run([&](auto done) { api().getMatnrPrice(&o, nullptr, done); });
        if (!prices.isSuccess)
            return std::nullopt;
        for (const QJsonValue &row : prices.object().value("matnrPriceList").toArray())
            if (row["matnr"].toString() == matnr) {
                o.orderItem = model::OrderItem::fromPriceJson(o.orderItem, row);
                o.orderItem.orderNumber = quantity;
                o.orderPage = pages;
                return o;
            }
        // If the price list has no such material, the result is nullopt.
        return std::nullopt;
    }

    // The cart holding one order of the north customer; its lines as a submission sends them.
    QList<model::OrderConfirm> cartWithOneOrder(float quantity, int pages)
    {
        // The cart's contents are replaced. An empty list comes back when the customer or the
        // material is missing, so the caller's size check fails.
        const auto north = customer(northCustomer);
        const auto o =
            north ? order(*north, QStringLiteral("101001"), quantity, pages) : std::nullopt;
        if (!o)
            return {};
        context->cart().setCartOrders({*o});
        return context->cart().cartConfirmLines();
    }

    ApiStatus submit(const QList<model::OrderConfirm> &lines)
    {
        return run([&](auto done) { api().createOrder(lines, nullptr, done); });
    }

    // Result per line of a submission reply: orderSeq -> {returnCode, otVbeln, returnMsg}.
    static QHash<QString, QStringList> results(const ApiStatus &status)
    {
        // Lines are keyed by orderSeq; a repeated orderSeq would keep only the last line.
        QHash<QString, QStringList> out;
        for (const QJsonValue &v : status.object().value("orderList").toArray())
            out.insert(
                v["orderSeq"].toString(),
                {v["returnCode"].toString(), v["otVbeln"].toString(), v["returnMsg"].toString()});
        return out;
    }

    // The orders of a customer the history query finds around today (SAP runs on Taiwan time).
    QList<model::OrderHistory> history(const QString &kunnr, const QString &vbeln = {})
    {
        // "Today" is UTC plus 8 hours. Asking from yesterday to tomorrow finds today's orders
        // whatever the local date boundary.
        const QDate taiwanToday = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
        gateway::OrderQuery q{
            "E10001",     "1000",      "1100", taiwanToday.addDays(-1), taiwanToday.addDays(1),
            std::nullopt, std::nullopt};
        if (!kunnr.isEmpty())
            q.kunnr = kunnr;
        if (!vbeln.isEmpty())
            q.vbeln = vbeln;
        // A failed query has no orderList, so the result is an empty list and not an error.
        const ApiStatus status = run([&](auto done) { api().queryOrder(q, nullptr, done); });
        QList<model::OrderHistory> out;
        for (const QJsonValue &v : status.object().value("orderList").toArray())
            out.append(model::OrderHistory::fromJson(v));
        return out;
    }
};

// Counts the history entries whose vbeln is in the set; an order listed twice counts twice.
int countOf(const QList<model::OrderHistory> &orders, const QSet<QString> &vbelns)
{
    int n = 0;
    for (const auto &o : orders)
        n += vbelns.contains(o.vbeln) ? 1 : 0;
    return n;
}

} // namespace

class TestOrderFlow : public QObject
{
    Q_OBJECT

private slots:
    void submissionWithCopiesAndCreditRefusal();
    void sameRequestTwicePlacesNothingTwice();
    void lostReplyThenGuardThenResubmission();
    void modifyAndCloseRules();
    void contractLinesThroughTheCart();
};

void TestOrderFlow::submissionWithCopiesAndCreditRefusal()
{
    LiveApp app;
    QVERIFY2(app.gw.isRunning(), qPrintable(app.gw.errorString()));
    const auto north = app.customer(northCustomer);
    const auto low = app.customer(lowCreditCustomer);
    QVERIFY(north && low);

    // The credit query fills the cart's credit; two copies of 1650 do not fit in it.
    auto &cart = app.context->cart();
    // The completion is wrapped so that run receives a reply carrying status.
    const ApiStatus credit = app.run([&](auto done) {
        app.context->customers().queryCustomerCredit(*low, cart, nullptr,
                                                     [done](const auto &reply) { done(reply); });
    });
    QVERIFY2(credit.isSuccess, qPrintable(credit.message));
    // Worked numbers: the credit is 3000, one copy of the bags is 10 × 165 = 1650 and fits, two
    // copies are 3300 and do not.
    QCOMPARE(cart.creditValue(), 3000.0f);

    const auto bulk = app.order(*north, "101001", 10, 3);
    const auto bags = app.order(*low, "101002", 10, 2); // 165 a bag
    QVERIFY(bulk && bags);
    QVERIFY(cart.canAddOrderValue(bags->copyValue()));
    QVERIFY(!cart.canAddOrderValue(bags->cartValue()));

    cart.setCartOrders({*bulk, *bags});
    const QList<model::OrderConfirm> lines = cart.cartConfirmLines();
    // Five lines: each page becomes a line, 3 for bulk and 2 for bags, listed in cart order.
    QCOMPARE(lines.size(), 5);
    const ApiStatus status = app.submit(lines);
    QVERIFY2(status.isSuccess, qPrintable(status.message));
    QVERIFY(!app.context->gateway().submissionGuard().orderGuardArmed());

    const auto results = LiveApp::results(status);
    QCOMPARE(results.size(), 5);
    QSet<QString> placed;
    // The first four lines (three bulk copies, then the first bag copy) are placed; the fifth, the
    // second bag copy, runs past the credit.
    for (int i = 0; i < 4; ++i) {
        const QStringList r = results.value(lines[i].orderSeq);
        QCOMPARE(r.value(0), QString("S"));
        QVERIFY(!r.value(1).isEmpty());
        placed.insert(r.value(1));
    }
    QCOMPARE(placed.size(), 4); // every copy its own sales order
    const QStringList refused = results.value(lines[4].orderSeq);
    QCOMPARE(refused.value(0), QString("E"));
    QVERIFY(refused.value(1).isEmpty());
    QVERIFY2(refused.value(2).contains("信用"), qPrintable(refused.value(2)));

    // The history finds what was placed, under the right customer.
    QCOMPARE(countOf(app.history(northCustomer), placed), 3);
    QCOMPARE(countOf(app.history(lowCreditCustomer), placed), 1);
    const QString one = results.value(lines[0].orderSeq).value(1);
    const auto byNumber = app.history({}, one);
    QCOMPARE(byNumber.size(), 1);
    QCOMPARE(byNumber[0].vbeln, one);
    QCOMPARE(byNumber[0].kwmeng, 10.0f);
}

void TestOrderFlow::sameRequestTwicePlacesNothingTwice()
{
    LiveApp app;
    QVERIFY2(app.gw.isRunning(), qPrintable(app.gw.errorString()));
    const QList<model::OrderConfirm> lines = app.cartWithOneOrder(5, 2);
    QCOMPARE(lines.size(), 2);
    const int before = app.history(northCustomer).size();

    const ApiStatus first = app.submit(lines);
    const ApiStatus second = app.submit(lines);
    QVERIFY2(first.isSuccess && second.isSuccess, qPrintable(first.message + second.message));
    // Sending the same lines again returns the same results without placing anything new. The
    // gateway did receive two requests, yet the history grows by only the first submission's two
    // lines.
    QCOMPARE(LiveApp::results(second), LiveApp::results(first)); // same sales orders again
    QCOMPARE(app.gw.requestCount("ZSD_CREATE_EIP_ORDER2"), 2);
    QCOMPARE(app.history(northCustomer).size(), before + 2);
}

void TestOrderFlow::lostReplyThenGuardThenResubmission()
{
    LiveApp app;
    QVERIFY2(app.gw.isRunning(), qPrintable(app.gw.errorString()));
    const QList<model::OrderConfirm> lines = app.cartWithOneOrder(7, 3);
    QCOMPARE(lines.size(), 3);
    const int before = app.history(northCustomer).size();

    // SAP places the lines, the answer is lost on the way back.
    QVERIFY(app.gw.setFault("closeAfterRead", 0, "ZSD_CREATE_EIP_ORDER2", 1));
    const ApiStatus lost = app.submit(lines);
    // A lost reply shows up to the client as returnCode 9999.
    QCOMPARE(lost.returnCode, QString("9999"));
    QCOMPARE(app.gw.requestCount("ZSD_CREATE_EIP_ORDER2"), 1);
    QCOMPARE(app.history(northCustomer).size(), before + 3);

    // 30 s after the lost reply, the submission guard refuses locally with ORDER_TIME_LIMIT; the
    // request count stays 1, so nothing reached the gateway.
    app.clock.advance(30);
    const ApiStatus refused = app.submit(lines);
    QCOMPARE(refused.returnCode, QString("ORDER_TIME_LIMIT"));
    QCOMPARE(app.gw.requestCount("ZSD_CREATE_EIP_ORDER2"), 1);

    // At 61 s in total the guard lets the same lines through. All three come back S, and the
    // history still shows only the three from the lost attempt.
    app.clock.advance(31);
    const ApiStatus again = app.submit(lines);
    QVERIFY2(again.isSuccess, qPrintable(again.message));
    const auto results = LiveApp::results(again);
    QCOMPARE(results.size(), 3);
    for (const auto &line : lines)
        QCOMPARE(results.value(line.orderSeq).value(0), QString("S"));
    QCOMPARE(app.gw.requestCount("ZSD_CREATE_EIP_ORDER2"), 2);
    QCOMPARE(app.history(northCustomer).size(), before + 3);
}

void TestOrderFlow::modifyAndCloseRules()
{
    LiveApp app;
    QVERIFY2(app.gw.isRunning(), qPrintable(app.gw.errorString()));
    const QList<model::OrderConfirm> lines = app.cartWithOneOrder(10, 1);
    QCOMPARE(lines.size(), 1);
    const ApiStatus placed = app.submit(lines);
    QVERIFY2(placed.isSuccess, qPrintable(placed.message));
    const QString vbeln = LiveApp::results(placed).value(lines[0].orderSeq).value(1);
    QVERIFY(!vbeln.isEmpty());

    // Each step either changes the order or records a delivery, and is followed by a reload that
    // checks the ordered quantity.
    struct Step
    {
        const char *what;
        float quantity; // < 0: record a delivery of -quantity instead
        bool accepted;
        float ordered; // after the step, as the reload shows it
    };
    // Trace: 10 lowered to 8; 5 delivered; 4.5 is below the delivered 5 and refused; raised to
    // 12.5; set to 5, equal to the delivered quantity, which closes the order; 6 is then refused
    // and the order stays at 5.
    const Step steps[] = {
        {"lower", 8, true, 8},
        {"deliver 5", -5, true, 8},
        {"below the delivered quantity", 4.5f, false, 8},
        {"raise", 12.5f, true, 12.5f},
        {"close: quantity = delivered", 5, true, 5},
        {"a closed order stays closed", 6, false, 5},
    };
    for (const Step &step : steps) {
        if (step.quantity < 0) {
            QVERIFY2(app.gw.deliver(vbeln, -step.quantity), step.what);
        } else {
            const ApiStatus s = app.run([&](auto done) {
                app.api().modifySalesOrder(vbeln, step.quantity, nullptr, done);
            });
            QVERIFY2(s.isSuccess == step.accepted,
                     qPrintable(QString("%1: %2").arg(step.what, s.message)));
            if (!step.accepted)
                QVERIFY2(!s.message.isEmpty(), step.what);
        }
        const ApiStatus reload =
            app.run([&](auto done) { app.api().getSalesOrder(vbeln, nullptr, done); });
        QVERIFY2(reload.isSuccess, qPrintable(reload.message));
        const auto record = model::OrderHistory::fromJson(reload.object().value("order"));
        QCOMPARE(record.vbeln, vbeln);
        // An exact float comparison: 8, 12.5 and 5 are exactly representable.
        QVERIFY2(record.kwmeng == step.ordered, step.what);
    }
}

// Lines of two contracts go out in one request through the contract screens and the
// cart; the line beyond what a contract has left is refused by SAP, the others placed,
// and the item list shows the balance afterwards.
void TestOrderFlow::contractLinesThroughTheCart()
{
    LiveApp app;
    QVERIFY2(app.gw.isRunning(), qPrintable(app.gw.errorString()));
    const auto north = app.customer(northCustomer);
    QVERIFY(north);
    auto &nav = app.test.navigator;
    nav.setRoot(std::make_unique<RootScreen>());
    order::ContractOrderScreens screens = order::makeContractOrderScreens(*app.context, *north);
    auto *contracts = qobject_cast<order::ContractViewController *>(screens.main.get());
    nav.push(std::move(screens.main));
    // The cart panel is attached beside the contracts screen, which later hands it out through
    // orderCart().
    nav.setRightPanel(contracts, std::move(screens.cartPanel), screens.cartWidth);
    // Waits for the contracts to arrive from the gateway before selecting any row.
    QTRY_VERIFY_WITH_TIMEOUT(contracts->rows()->rowCount() > 0, 30'000);
    QVERIFY(app.test.alerts.shown.isEmpty());
    // Valid today: the contract with two items and the nearly used-up one.
    QCOMPARE(rowTexts(contracts->rows(), "vbeln"), (QStringList{"0040000001", "0040000006"}));

    order::ContractItemsViewController *items = nullptr;
    // Selecting a contract row pushes its item screen. This fails if the top screen is not the
    // item list or its rows do not load within 30 s.
    const auto openContract = [&](int row) {
        contracts->selectRow(row);
        items = qobject_cast<order::ContractItemsViewController *>(nav.top());
        return items && QTest::qWaitFor([&] { return items->rows()->rowCount() > 0; }, 30'000);
    };
    // Adds one item line through the order entry screen. It succeeds only when the add action
    // returns the navigation to the contracts screen.
    const auto add = [&](int itemRow, const QString &quantity) {
        items->selectRow(itemRow);
        auto *entry = qobject_cast<order::EnterOrderInfoViewController *>(nav.top());
        if (!entry)
            return false;
        entry->orderTypeAction();
        // The transport modes come from the gateway the first time.
        if (!QTest::qWaitFor([&] { return app.test.pickers.pick(0); }, 10'000))
            return false;
        entry->quantityEdited(quantity);
        entry->placeEdited(QStringLiteral("台北工地"));
        entry->addToCartAction();
        return QTest::qWaitFor([&] { return nav.top() == contracts; }, 10'000);
    };
    QVERIFY(openContract(0));
    // The first contract has 800 and 500 left; 12.5 and 20 are added to them.
    QCOMPARE(rowTexts(items->rows(), "amountText"), (QStringList{"800.0", "500.0"}));
    QVERIFY(add(0, "12.5"));
    QVERIFY(openContract(0));
    QVERIFY(add(1, "20"));
    // 8 t left: each line alone fits, together they do not.
    QVERIFY(openContract(1));
    QCOMPARE(rowTexts(items->rows(), "amountText"), (QStringList{"8.0"}));
    // 5 and 4 each fit within the 8 left, together 9 do not; the app accepts both, and only SAP
    // refuses the later one.
    QVERIFY(add(0, "5"));
    QVERIFY(openContract(1));
    QVERIFY(add(0, "4"));
    QVERIFY(app.test.alerts.shown.isEmpty());
    QCOMPARE(app.context->cart().cartOrders().size(), 4);

    order::CartViewController *cart = contracts->orderCart();
    // orderDone leads to the confirm screen; orderAction submits, and the EditOrder button appears
    // once the answer is in.
    cart->orderDone();
    QTRY_VERIFY(qobject_cast<order::OrderConfirmViewController *>(nav.top()));
    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(nav.top());
    confirm->orderAction();
    QTRY_VERIFY_WITH_TIMEOUT(
        confirm->buttonRow().contains(order::OrderConfirmViewController::Button::EditOrder),
        30'000);
    const QList<model::OrderConfirm> &lines = confirm->tableArray();
    QCOMPARE(lines.size(), 4);
    QStringList statuses;
    for (const model::OrderConfirm &line : lines)
        statuses << line.vgbel + "=" + model::sapOrderStatusText(line.orderStatus);
    // The lines keep cart order, so the refused one, the second line of 0040000006, is last.
    QCOMPARE(statuses, (QStringList{"0040000001=下單成功", "0040000001=下單成功",
                                    "0040000006=下單成功", "0040000006=下單失敗"}));
    QVERIFY2(lines.last().sapOrderError.contains("超過合約剩餘數量"),
             qPrintable(lines.last().sapOrderError));
    for (int i = 0; i < 3; ++i)
        QVERIFY(!lines[i].sapOrderNo.isEmpty());
    QCOMPARE(app.context->gateway().submissionGuard().orderGuardArmed(), false);

    // The refused line stays in the cart; the balances are SAP's.
    confirm->closeAction(order::OrderConfirmViewController::Button::EditOrder);
    QCOMPARE(app.context->cart().cartOrders().size(), 1);
    QCOMPARE(app.context->cart().cartOrders().first().orderItem.orderNumber, 4.0f);
    QVERIFY(openContract(0));
    // The balances after SAP: 800 - 12.5 = 787.5, 500 - 20 = 480, and for the second contract 8 -
    // 5 = 3.
    QCOMPARE(rowTexts(items->rows(), "amountText"), (QStringList{"787.5", "480.0"}));
    // Goes back to the contracts screen, since openContract selects on it and then reads the new
    // top screen.
    nav.pop();
    QVERIFY(openContract(1));
    QCOMPARE(rowTexts(items->rows(), "amountText"), (QStringList{"3.0"}));
}

QTEST_GUILESS_MAIN(TestOrderFlow)
#include "tst_order_flow.moc"
