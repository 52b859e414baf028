/*
 * Tests OrderApi against the scripted transport and fake clock that TestApp provides. The
 * parameters table runs one API call per row, then checks the single captured request: its API
 * name, its JSON body, whether it is marked sendAtMostOnce, and how its raw body is formatted.
 * guardTimeline replays scripts of submissions, answers and clock moves against the gateway's
 * submission guard, which refuses new orders for a while after a failed one. The remaining cases
 * feed canned answers and check how contract lists and customer credit are read into Reply values.
 */
#include "TestPlatform.h"
#include "gateway/OrderApi.h"
#include "model/Order.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <limits>

using namespace kova;
using namespace kova::test;
using gateway::ApiStatus;
using gateway::OrderApi;

using Invoke = std::function<void(OrderApi &)>;
// Registers these types as metatypes so that QTest data columns can hold them.
Q_DECLARE_METATYPE(Invoke)
Q_DECLARE_METATYPE(kova::platform::HttpExchange)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Aborts on malformed expected JSON, because a failed parse would otherwise yield an empty object
// that could match a wrong body unnoticed.
QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad expected JSON in the table: %s", qPrintable(error.errorString()));
    return doc.object();
}

// Fills the header fields once so that each request row can show which fields it draws from. The
// customer district N01 and the item district N02 differ: the price list sends N02 as pBzirk,
// while an order line sends N01 as bzirk.
model::Order headerOrder()
{
    model::Order order;
    order.orderSeq = QStringLiteral("0A000000-0000-4000-8000-000000000001");
    order.orderCustomer.kunnr = QStringLiteral("C100");
    order.orderCustomer.name1 = QStringLiteral("台北建材行");
    order.orderCustomer.bzirk = QStringLiteral("N01");
    order.contract2.vkorg = QStringLiteral("1100");
    order.contract2.auarth = QStringLiteral("ZOR");
    order.contract2.vbeln = QStringLiteral("40000123");
    order.orderItem.bzirk = QStringLiteral("N02");
    order.orderItem.matnr = QStringLiteral("M-425");
    order.orderItem.maktx = QStringLiteral("水泥 425");
    // 352.5 is exactly representable as a float, so the line text "352.5" involves no rounding.
    order.orderItem.price = 352.5f;
    // Sent as the line's kwmeng in float text, "30.0".
    order.orderItem.orderNumber = 30;
    order.inco1 = {QStringLiteral("FOB"), QStringLiteral("自取")};
    order.inco2.inco2 = QStringLiteral("000");
    // The transport text and transportRemark are joined with one space into the line's bstkd.
    order.transport = {QStringLiteral("T1"), QStringLiteral("散裝車")};
    order.transportRemark = QStringLiteral("早上");
    return order;
}

// What the gateway answers for an order line: compact, every key of the line.
const char lineJson[] =
    R"({"auart":"ZOR","vgbel":"40000123","vkorg":"1100","vtweg":"10","spart":"01",
    "kunwe":"C100","kunag":"C100","bstkd":"散裝車 早上","ysdd":"","posnr":"01","matnr":"M-425",
    "kwmeng":"30.0","kbetr":"352.5","plant":"","bzirk":"N01","inco1":"FOB","inco2":"000","zterm":"",
    "vstel":"","route":"","rootSeq":"0A000000-0000-4000-8000-000000000001",
    "orderSeq":"0A000000-0000-4000-8000-000000000001","matnrName":"水泥 425","kunweName":"台北建材行",
    "orderUserName":"","mailList":[{"userId":"E10001","mail":"demo@kova.example"}]})";

} // namespace

class TestOrderApi : public QObject
{
    Q_OBJECT

private slots:
    void parameters_data();
    void parameters();
    void guardTimeline_data();
    void guardTimeline();
    void guardLearnsOutcomeWhenScreenIsGone();
    void contractListsRead_data();
    void contractListsRead();
    void customerCreditRead_data();
    void customerCreditRead();
};

void TestOrderApi::parameters_data()
{
    QTest::addColumn<Invoke>("invoke");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("apiName");
    QTest::addColumn<QJsonObject>("expected");

    // Fixed midday time, far from midnight, so the date sent never depends on the hour.
    const QDateTime noon(QDate(2026, 12, 12), QTime(12, 0));
    const model::Order order = headerOrder();

    // With an order, the price list adds sales org, item district, incoterms and order type to the
    // constant pVtweg "10".
    QTest::newRow("price list for an order")
        << Invoke([order](OrderApi &a) { a.getMatnrPrice(&order, nullptr, {}); }) << true << noon
        << "ZSD_GET_MATNR_PRICE"
        << json(R"({"userID":"E10001","pVtweg":"10","pVkorg":"1100","pBzirk":"N02","pInco1":"FOB",
                    "pInco2":"000","pAuart":"ZOR"})");
    // Without an order only userID and the constant pVtweg remain.
    QTest::newRow("price list without an order keeps pVtweg")
        << Invoke([](OrderApi &a) { a.getMatnrPrice(nullptr, nullptr, {}); }) << true << noon
        << "ZSD_GET_MATNR_PRICE" << json(R"({"userID":"E10001","pVtweg":"10"})");
    // Without a login the userID key is still sent, just with no text.
    QTest::newRow("price list before any login")
        << Invoke([](OrderApi &a) { a.getMatnrPrice(nullptr, nullptr, {}); }) << false << noon
        << "ZSD_GET_MATNR_PRICE" << json(R"({"userID":"","pVtweg":"10"})");
    // Contracts of any type are asked for with "*", and pGueen is the fake clock's date written
    // with slashes.
    QTest::newRow("contracts: any type, valid today")
        << Invoke([](OrderApi &a) { a.getCustContract2("C100", nullptr, {}); }) << true << noon
        << "ZSD_GET_CUST_CONTRACT2"
        << json(R"({"userID":"E10001","pAuart":"*","pGueen":"2026/12/12","pKunnr":"C100"})");
    // Thirty seconds after midnight the date sent is the new local day, not the previous one.
    QTest::newRow("contracts: today is the local date just after midnight")
        << Invoke([](OrderApi &a) { a.getCustContract2("C100", nullptr, {}); }) << true
        << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)) << "ZSD_GET_CUST_CONTRACT2"
        << json(R"({"userID":"E10001","pAuart":"*","pGueen":"2027/01/01","pKunnr":"C100"})");
    QTest::newRow("contract items")
        << Invoke([](OrderApi &a) { a.getCustContract1("40000123", nullptr, {}); }) << true << noon
        << "ZSD_GET_CUST_CONTRACT1" << json(R"({"userID":"E10001","pVbeln":"40000123"})");
    // The customer's company code bukrs is sent as the credit area pKkber.
    QTest::newRow("customer credit: company code as credit area")
        << Invoke([order](OrderApi &a) {
               model::OrderCustomer customer = order.orderCustomer;
               customer.bukrs = QStringLiteral("1000");
               a.getCustomerCredit(customer, nullptr, {});
           })
        << true << noon << "ZBAPI_GET_CUSTOMER_CREDIT"
        << json(R"({"userID":"E10001","pKunnr":"C100","pKkber":"1000"})");
    // Two copies give two lines. The second line keeps rootSeq from the first but has its own
    // orderSeq, and its own mailList is replaced by the sender's entry, so the two expected lines
    // differ only in orderSeq.
    QTest::newRow("create orders: one line per copy, sender as the only mail entry")
        << Invoke([order](OrderApi &a) {
               model::Order two = order;
               two.orderPage = 2;
               QList<model::OrderConfirm> lines = two.createOrderConfirmArray(QString());
               lines[1].orderSeq = QStringLiteral("0A000000-0000-4000-8000-000000000002");
               lines[1].mailList = {model::MailUser{"X", "某人", "x@kova.example", "1"}};
               a.createOrder(lines, nullptr, {});
           })
        << true << noon << "ZSD_CREATE_EIP_ORDER2" <<
        [] {
            const QJsonObject first = json(lineJson);
            QJsonObject second = first;
            second.insert("orderSeq", "0A000000-0000-4000-8000-000000000002");
            return QJsonObject{{"userID", "E10001"}, {"eipOrder2List", QJsonArray{first, second}}};
        }();
    QTest::newRow("history by customer")
        << Invoke([](OrderApi &a) {
               // Dates go out as yyyyMMdd, and the absent order number leaves out pVbeln
               // altogether.
               a.queryOrder({"E10001", "1000", "1100", QDate(2026, 11, 12), QDate(2026, 12, 12),
                             "C100", std::nullopt},
                            nullptr, {});
           })
        << true << noon << "ZSD_QUERY_ORDER"
        << json(R"({"userID":"E10001","pBukrs":"1000","pWerks":"1100","pBegdat":"20261112",
                    "pEnddat":"20261212","pKunnr":"C100"})");
    QTest::newRow("history by order number, no company data")
        << Invoke([](OrderApi &a) {
               // Absent company, plant and customer keys are omitted entirely; the order number is
               // sent with its leading space unchanged.
               a.queryOrder({"", std::nullopt, std::nullopt, QDate(2026, 1, 5), QDate(2026, 2, 5),
                             std::nullopt, " 0010000001"},
                            nullptr, {});
           })
        << true << noon << "ZSD_QUERY_ORDER"
        << json(
               R"({"userID":"","pBegdat":"20260105","pEnddat":"20260205","pVbeln":" 0010000001"})");
    QTest::newRow("reload one order")
        << Invoke([](OrderApi &a) { a.getSalesOrder("0010000001", nullptr, {}); }) << true << noon
        << "ZSD_GET_SALESORDER" << json(R"({"pVbeln":"0010000001","userID":"E10001"})");
    // An integral quantity still goes out with one decimal, so 30 becomes "30.0".
    QTest::newRow("modify: quantity as float text")
        << Invoke([](OrderApi &a) { a.modifySalesOrder("0010000001", 30, nullptr, {}); }) << true
        << noon << "ZSD_SALESORDER_MODIFY"
        << json(R"({"iVbeln":"0010000001","iLfimg":"30.0","userID":"E10001"})");
    QTest::newRow("modify: fractional quantity")
        << Invoke([](OrderApi &a) { a.modifySalesOrder("0010000001", 12.5f, nullptr, {}); }) << true
        << noon << "ZSD_SALESORDER_MODIFY"
        << json(R"({"iVbeln":"0010000001","iLfimg":"12.5","userID":"E10001"})");
    // The mail list is passed through as given under sendMailList, and no userID is added.
    QTest::newRow("notice mail")
        << Invoke([](OrderApi &a) {
               a.sendMail(QJsonArray{QJsonObject{{"orderSeq", "S1"}, {"carNo", "ABC-123"}}},
                          nullptr, {});
           })
        << true << noon << "sendMail"
        << json(R"({"sendMailList":[{"orderSeq":"S1","carNo":"ABC-123"}]})");
}

void TestOrderApi::parameters()
{
    QFETCH(Invoke, invoke);
    QFETCH(bool, loggedIn);
    QFETCH(QDateTime, now);
    QFETCH(QString, apiName);
    QFETCH(QJsonObject, expected);

    // Each row gets a fresh TestApp, so the transport holds only this row's request.
    TestApp app;
    // The email becomes the sender's mail entry in the submission row's lines.
    if (loggedIn) {
        app.context->userInfo().setUserId("E10001");
        app.context->userInfo().email = "demo@kova.example";
    }
    app.clock.set(now);
    OrderApi api(app.context->gateway(), app.context->userInfo(), app.clock);
    invoke(api);

    // Every call in the table sends exactly one request and waits for no answer.
    QCOMPARE(app.transport.sent.size(), size_t(1));
    const auto &sent = app.transport.sent.front();
    QCOMPARE(sent.apiName(), apiName);
    QCOMPARE(sent.body(), expected);
    // Only the submission goes compact, and only it must never be resent by the stack.
    const bool submission = apiName == "ZSD_CREATE_EIP_ORDER2";
    QCOMPARE(sent.request.sendAtMostOnce, submission);
    // The raw bytes must equal the body re-serialized in the matching format: compact for the
    // submission and indented for all others.
    QCOMPARE(sent.rawBody(),
             QJsonDocument(sent.body())
                 .toJson(submission ? QJsonDocument::Compact : QJsonDocument::Indented));
}

// A script of submissions against the fake clock. Steps:
//   send     a submission that must reach the transport
//   refuse   a submission that must be refused at once without a request
//   ok | error | timeout | garbage   the answer to the oldest open submission
//   wait:S   the clock moves S seconds
void TestOrderApi::guardTimeline_data()
{
    QTest::addColumn<QStringList>("steps");

    // A timeout arms the guard, and 30 s is inside the window, so the second submission is
    // refused.
    QTest::newRow("time-out, 30 s later refused")
        << QStringList{"send", "timeout", "wait:30", "refuse"};
    // 61 s is past the window, so the send goes; its ok answer disarms the guard and the next send
    // is not refused.
    QTest::newRow("time-out, 61 s later sent, success lifts the guard")
        << QStringList{"send", "timeout", "wait:61", "send", "ok", "send"};
    QTest::newRow("error code arms the guard")
        << QStringList{"send", "error", "wait:59.9", "refuse"};
    // Even at 60 s the window has not ended; only time past 60 s lets a send through.
    QTest::newRow("exactly 60 s is still refused")
        << QStringList{"send", "error", "wait:60", "refuse"};
    // The refusal at 59 s keeps the guard time from the error, so 59 + 11 = 70 s later the send
    // goes.
    QTest::newRow("refusal at 59 s does not move the time: 70 s goes")
        << QStringList{"send", "error", "wait:59", "refuse", "wait:11", "send"};
    QTest::newRow("unreadable reply arms the guard")
        << QStringList{"send", "garbage", "wait:10", "refuse"};
    // The timeout arrives 50 s after the send; 30 s later is refused, and 61 s after the reply
    // goes.
    QTest::newRow("the wait counts from the reply, not from the send")
        << QStringList{"send", "wait:50", "timeout", "wait:30", "refuse", "wait:31", "send"};
    QTest::newRow("success never arms") << QStringList{"send", "ok", "send", "ok", "send"};
    // The second send is not blocked while the first waits; the first is answered ok, the timeout
    // on the second arms the guard, and the third is refused.
    QTest::newRow("a waiting submission does not block another")
        << QStringList{"send", "send", "ok", "timeout", "refuse"};
    QTest::newRow("a failure after the wait is over arms again")
        << QStringList{"send", "error", "wait:61", "send", "error", "wait:1", "refuse"};
}

// Each row runs against one OrderApi and one guard, starting from a fixed clock time.
void TestOrderApi::guardTimeline()
{
    QFETCH(QStringList, steps);

    TestApp app;
    app.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    OrderApi api(app.context->gateway(), app.context->userInfo(), app.clock);
    const auto &guard = app.context->gateway().submissionGuard();
    QList<ApiStatus> completed;
    QList<bool> hadExchange;
    const QList<model::OrderConfirm> lines = headerOrder().createOrderConfirmArray(QString());
    // A refusal completes inside the call; an answer from the wire only after it.
    bool submitting = false;
    // Marks the span of the createOrder call, so a completion that happens inside it records that
    // there was no exchange.
    const auto submit = [&] {
        submitting = true;
        api.createOrder(lines, this, [&](const auto &reply) {
            completed << reply.status;
            hadExchange << !submitting;
        });
        submitting = false;
    };

    for (const QString &step : steps) {
        // Baselines taken before each step, so every check counts only what this step added.
        const size_t sentBefore = app.transport.sent.size();
        const qsizetype completedBefore = completed.size();
        if (step == "send") {
            submit();
            QVERIFY2(app.transport.sent.size() == sentBefore + 1, qPrintable(step));
            QCOMPARE(completed.size(), completedBefore);
        } else if (step == "refuse") {
            // Kept to prove that a refusal leaves the guard time where it was.
            const double timeBefore = guard.orderGuardTime();
            submit();
            QCOMPARE(app.transport.sent.size(), sentBefore);
            QCOMPARE(completed.size(), completedBefore + 1);
            QCOMPARE(
                completed.last(),
                (ApiStatus{
                    false, "ORDER_TIME_LIMIT",
                    "下單時間過於靠近，之前的下單正在處理中，請稍待片刻並確認本次下單是否成功。",
                    std::nullopt}));
            QVERIFY(!hadExchange.last());
            QCOMPARE(guard.orderGuardTime(), timeBefore);
            QVERIFY(guard.orderGuardArmed());
        } else if (step.startsWith("wait:")) {
            app.clock.advance(step.mid(5).toDouble());
        } else {
            platform::HttpExchange answer;
            if (step == "ok")
                answer = ScriptedTransport::json(
                    {{"returnCode", "00"}, {"returnMsg", "OK"}, {"orderList", QJsonArray()}});
            else if (step == "error")
                answer =
                    ScriptedTransport::json({{"returnCode", "01"}, {"returnMsg", "SAP 無回應"}});
            else if (step == "timeout")
                answer = ScriptedTransport::failure("timed out");
            else if (step == "garbage")
                answer = ScriptedTransport::raw("<html>502</html>", 502);
            else
                QFAIL(qPrintable("unknown step " + step));
            // Answers the oldest open submission, and its callback only runs after drainEvents.
            app.transport.reply(answer);
            drainEvents();
            QCOMPARE(completed.size(), completedBefore + 1);
            QCOMPARE(completed.last().isSuccess, step == "ok");
            QVERIFY(hadExchange.last());
            // Any non-ok answer, whether error, timeout or unreadable, leaves the guard armed.
            QCOMPARE(guard.orderGuardArmed(), step != "ok");
            // The guard time is the clock at the reply, which is why the wait counts from the
            // reply.
            QCOMPARE(guard.orderGuardTime(), app.clock.secondsSinceEpoch());
        }
    }
}

// The guard must still learn of a failure whose receiver was deleted before the answer arrived.
void TestOrderApi::guardLearnsOutcomeWhenScreenIsGone()
{
    TestApp app;
    OrderApi api(app.context->gateway(), app.context->userInfo(), app.clock);
    int calls = 0;
    auto *screen = new QObject;
    // The receiver is a plain QObject, deleted below before any answer arrives.
    api.createOrder({}, screen, [&](const auto &) { ++calls; });
    delete screen;
    app.transport.reply(ScriptedTransport::failure("timed out"));
    drainEvents();
    // With the receiver gone the callback never ran, yet the timeout still armed the guard.
    QCOMPARE(calls, 0);

    app.clock.advance(5);
    api.createOrder({}, this, [&](const auto &reply) {
        ++calls;
        QCOMPARE(reply.status.returnCode, QString("ORDER_TIME_LIMIT"));
    });
    // Five seconds later the guard refuses the next order inside the call, so the count is already
    // 1 and still only one request was sent.
    QCOMPARE(calls, 1);
    QCOMPARE(app.transport.sent.size(), size_t(1));
}

// The contracts and a contract's materials are read alike: `numbers` are the contract
// numbers or materials read, and absent when the reply gives no list at all.
void TestOrderApi::contractListsRead_data()
{
    QTest::addColumn<bool>("materials");
    QTest::addColumn<platform::HttpExchange>("answer");
    QTest::addColumn<std::optional<QStringList>>("numbers");

    // Builds a successful answer carrying the given value under the list key.
    const auto ok = [](const char *key, const QJsonValue &list) {
        return ScriptedTransport::json({{"returnCode", "00"}, {"returnMsg", "OK"}, {key, list}});
    };
    // The middle entry is text, not an object, so it is passed over and only 40000123 and 40000125
    // are read.
    const QJsonArray contracts{QJsonObject{{"vbeln", "40000123"}}, "40000124",
                               QJsonObject{{"vbeln", "40000125"}}};
    const QJsonArray materials{QJsonObject{{"matnr", "M-425"}}, 7, QJsonObject{{"matnr", "M-325"}}};
    // Each case is added twice, once per kind, since the two reads differ only in their key and
    // record type.
    for (const bool m : {false, true}) {
        const char *key = m ? "custContract1List" : "custContract2List";
        const QString what = m ? "materials: " : "contracts: ";
        QTest::addRow("%sa list, entries that are not objects passed over", qPrintable(what))
            << m << ok(key, m ? materials : contracts)
            << std::optional(m ? QStringList{"M-425", "M-325"}
                               : QStringList{"40000123", "40000125"});
        // A missing key yields an empty list rather than no list.
        QTest::addRow("%sno list is an empty one", qPrintable(what))
            << m << ScriptedTransport::json({{"returnCode", "00"}, {"returnMsg", "OK"}})
            << std::optional(QStringList());
        QTest::addRow("%sa list that is not an array is none", qPrintable(what))
            << m << ok(key, QJsonObject{{"vbeln", "40000123"}}) << std::optional<QStringList>();
        QTest::addRow("%sa list as text is none", qPrintable(what))
            << m << ok(key, "40000123") << std::optional<QStringList>();
        // A returnCode of "01" gives no list even though the list is present.
        QTest::addRow("%sa refusal carrying a list gives none", qPrintable(what))
            << m
            << ScriptedTransport::json(
                   {{"returnCode", "01"}, {"returnMsg", "SAP 無回應"}, {key, contracts}})
            << std::optional<QStringList>();
        QTest::addRow("%san HTML page gives none", qPrintable(what))
            << m << ScriptedTransport::raw("<html>502</html>", 502) << std::optional<QStringList>();
    }
}

void TestOrderApi::contractListsRead()
{
    QFETCH(bool, materials);
    QFETCH(platform::HttpExchange, answer);
    QFETCH(std::optional<QStringList>, numbers);

    TestApp app;
    OrderApi api(app.context->gateway(), app.context->userInfo(), app.clock);
    bool completed = false;
    std::optional<QStringList> got;
    // Keeps the number each read record carries.
    const auto collect = [&](auto number) {
        // number is copied, because collect's parameter is gone once collect returns; completed
        // and got are locals of the test and outlive the call.
        return [&, number](const auto &reply) {
            completed = true;
            // Emplacing even when the list is empty keeps an empty read apart from no read at all.
            if (reply.value) {
                got.emplace();
                for (const auto &record : *reply.value)
                    got->append(record.*number);
            }
        };
    };
    if (materials)
        api.getCustContract1("40000123", this, collect(&model::OrderItem::matnr));
    else
        api.getCustContract2("C100", this, collect(&model::Contract2::vbeln));
    app.transport.reply(answer);
    drainEvents();
    QVERIFY(completed);
    QCOMPARE(got, numbers);
}

// The credit is "pOblig" under "custCredit", read as a number or a numeric text; what
// cannot be read is no credit at all (0). A failed query carries no credit either.
void TestOrderApi::customerCreditRead_data()
{
    QTest::addColumn<platform::HttpExchange>("answer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<float>("credit");

    const auto ok = [](const QJsonValue &credit) {
        return ScriptedTransport::json(
            {{"returnCode", "00"}, {"returnMsg", "OK"}, {"custCredit", credit}});
    };
    // 125000.5 fits a float exactly, so QCOMPARE can match it.
    QTest::newRow("a number") << ok(QJsonObject{{"pOblig", 125000.5}}) << true << 125000.5f;
    // Surrounding spaces are trimmed before the text is read as a number.
    QTest::newRow("a numeric text with spaces")
        << ok(QJsonObject{{"pOblig", " 98000.25 "}}) << true << 98000.25f;
    QTest::newRow("a negative credit stays negative")
        << ok(QJsonObject{{"pOblig", -300}}) << true << -300.0f;
    // Unreadable text still counts as a successful query, but with credit 0.
    QTest::newRow("text that is no number") << ok(QJsonObject{{"pOblig", "N/A"}}) << true << 0.0f;
    QTest::newRow("no pOblig") << ok(QJsonObject{{"other", 5}}) << true << 0.0f;
    // A bare number under custCredit is not read; only pOblig inside an object counts.
    QTest::newRow("custCredit that is not an object") << ok(QJsonValue(5000)) << true << 0.0f;
    QTest::newRow("no custCredit")
        << ScriptedTransport::json({{"returnCode", "00"}, {"returnMsg", "OK"}}) << true << 0.0f;
    // 1e300 is beyond the float range, so the conversion gives infinity.
    QTest::newRow("beyond a float is infinite, not garbage")
        << ok(QJsonObject{{"pOblig", 1e300}}) << true << std::numeric_limits<float>::infinity();
    // The refusal marks the reply as failed, and the carried 700 is ignored.
    QTest::newRow("a refusal carrying a credit gives none")
        << ScriptedTransport::json({{"returnCode", "01"},
                                    {"returnMsg", "SAP 無回應"},
                                    {"custCredit", QJsonObject{{"pOblig", 700}}}})
        << false << 0.0f;
    QTest::newRow("an HTML page gives none")
        << ScriptedTransport::raw("<html>502</html>", 502) << false << 0.0f;
}

void TestOrderApi::customerCreditRead()
{
    QFETCH(platform::HttpExchange, answer);
    QFETCH(bool, success);
    QFETCH(float, credit);

    TestApp app;
    OrderApi api(app.context->gateway(), app.context->userInfo(), app.clock);
    // Left empty until the callback runs, so QVERIFY(got) proves a reply was delivered.
    std::optional<gateway::Reply<float>> got;
    // A default customer is enough here, since only the answer's parsing is checked.
    api.getCustomerCredit({}, this, [&](const gateway::Reply<float> &reply) { got = reply; });
    app.transport.reply(answer);
    drainEvents();
    QVERIFY(got);
    QCOMPARE(got->status.isSuccess, success);
    QCOMPARE(got->value, credit);
}

QTEST_GUILESS_MAIN(TestOrderApi)
#include "tst_order_api.moc"
