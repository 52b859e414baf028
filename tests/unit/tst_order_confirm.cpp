/*
 * Drives the order-confirm screen, presented modally over a minimal root view, with a cart of two
 * orders. Pressing the order action sends all lines in one submission call; the scripted reply
 * then names lines by orderSeq with a per-line code. Each test checks how that answer sets line
 * statuses, which copies stay in the cart, the button row, alerts, the notice-group lookup behind
 * the mail button, and the flags passed to the success closure on close. Tests follow the same
 * order: build the Fixture, call orderAction, script the transport reply, drainEvents, then
 * inspect.
 */
#include "TestPlatform.h"
#include "gateway/SubmissionGuard.h"
#include "order/OrderConfirmViewController.h"
#include "platform/RowsModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace kova;
using namespace kova::test;
using Screen = order::OrderConfirmViewController;
using Button = Screen::Button;

namespace {
// A bare root layer. The screen is presented over it, so once the screen is dismissed the
// navigator is back to a single layer.
class Opener : public platform::ViewController
{
public:
    QString viewName() const override { return QStringLiteral("EmptyTabView"); }
};

// copies go into orderPage, so each copy becomes one confirm line worth price × quantity; for
// example, 100 × 2 gives 200.
model::Order cartOrder(const QString &matnr, int copies, float price, float quantity)
{
    model::Order o;
    o.orderCustomer.kunnr = "C0001";
    o.orderCustomer.name1 = "台北建設";
    o.contract2.auarth = "ZOR1";
    o.orderItem.matnr = matnr;
    o.orderItem.maktx = "水泥" + matnr;
    o.orderItem.price = price;
    o.orderItem.orderNumber = quantity;
    o.inco1 = {"01", "工廠交貨"};
    o.orderPage = copies;
    return o;
}

// One answer per line: "S", "E", "s", "" (no returnCode) or "-" (line not named).
QJsonArray answersFor(const QList<model::OrderConfirm> &lines, const QStringList &codes)
{
    QJsonArray out;
    // Walks lines and codes in step and stops at the shorter list. An "S" entry gets an order
    // number built from the index, so index 0 gives "001000". Every other entry, including "s" and
    // "", gets a failure message ending in its index.
    for (int i = 0; i < lines.size() && i < codes.size(); ++i) {
        if (codes[i] == "-")
            continue;
        QJsonObject entry{{"orderSeq", lines[i].orderSeq}};
        if (!codes[i].isEmpty())
            entry.insert("returnCode", codes[i]);
        if (codes[i] == "S")
            entry.insert("otVbeln", QString("00100%1").arg(i));
        else
            entry.insert("returnMsg", QString("信用額度不足 %1").arg(i));
        out.append(entry);
    }
    return out;
}
} // namespace

// Each test builds its own Fixture, so the screen, cart and transport never carry over between
// rows.
class TestOrderConfirm : public QObject
{
    Q_OBJECT

    // A cart of two orders: A with three copies, B with one, so four lines.
    struct Fixture
    {
        TestApp app;
        Screen *screen = nullptr;
        QString seqA, seqB;
        QList<bool> closed; // hasUnsuccessfulLines, editOrderPressed, closePressed
        int orderQueries = 0;
        // The cart holds A with 3 copies of 100 × 2 and B with one copy of 352.5 × 10 = 3525.
        // vkorg 1100 is expected later as the notice-group name. screen is a raw pointer because
        // the navigator takes ownership once the screen is presented.
        Fixture()
        {
            app.secureStore.entries = {{"userId", "E10001"}, {"userName", "王小明"}};
            app.context->userInfo().email = "wang@kova.example";
            app.context->userInfo().vkorg = "1100";
            const model::Order a = cartOrder("M-100", 3, 100, 2);
            const model::Order b = cartOrder("M-200", 1, 352.5, 10);
            seqA = a.orderSeq;
            seqB = b.orderSeq;
            app.context->cart().setCartOrders({a, b});
            app.navigator.setRoot(std::make_unique<Opener>());
            auto vc = std::make_unique<Screen>(*app.context);
            // Each call replaces closed, so it shows only the last close, and an empty list means
            // the success closure never ran.
            vc->setSuccessClosure([this](const Screen::Closed &c) {
                closed = {c.hasUnsuccessfulLines, c.editOrderPressed, c.closePressed};
            });
            // Counts how often the screen asks to open the order query.
            vc->setOrderQueryClosure([this] { ++orderQueries; });
            screen = vc.get();
            app.navigator.present(std::move(vc), platform::Navigator::Presentation::Modal);
        }
        // Answers only the notice-group lookup on its own, returning members. Any other request
        // gets no automatic answer and waits for the test to reply by index.
        void noticeGroup(const QJsonArray &members)
        {
            app.transport.autoReply =
                [members](
                    const ScriptedTransport::Sent &s) -> std::optional<platform::HttpExchange> {
                if (s.apiName() == "getNoticeGroupUserList")
                    return ScriptedTransport::json(
                        {{"returnCode", "00"}, {"returnMsg", "OK"}, {"list", members}});
                return std::nullopt;
            };
        }
        // Maps each table line to S for success, F for fail and W for anything else.
        QStringList statuses() const
        {
            QStringList out;
            for (const auto &l : screen->tableArray())
                out << (l.orderStatus == model::SapOrderStatus::success ? "S"
                        : l.orderStatus == model::SapOrderStatus::fail  ? "F"
                                                                        : "W");
            return out;
        }
        // Labels each remaining cart order by which fixture order it is, plus its copy count, for
        // example "A×2". An order matching neither id shows "?".
        QStringList cart() const
        {
            QStringList out;
            for (const auto &o : app.context->cart().cartOrders())
                out << (o.orderSeq == seqA   ? "A"
                        : o.orderSeq == seqB ? "B"
                                             : "?") +
                           QString("×%1").arg(o.orderPage);
            return out;
        }
    };

private slots:
    void loadShowsLinesUnsubmitted();
    void submissionSendsEveryLineOnce();
    void replyHandling_data();
    void replyHandling();
    void lineRowsShowOutcome();
    void sendMailNeedsPlacedLineAndMembers_data();
    void sendMailNeedsPlacedLineAndMembers();
    void closingReportsFlags_data();
    void closingReportsFlags();
    void timeLimitOffersOrderQuery();
    void screenGoneIgnoresReply();
    void resubmissionNeverReusesPlacedIds();
};

// Before any submission, all four lines are waiting, the amount is shown and Confirm is the only
// button.
void TestOrderConfirm::loadShowsLinesUnsubmitted()
{
    Fixture f;
    QCOMPARE(f.screen->title(), QString("確認下單"));
    QCOMPARE(f.screen->tableArray().size(), 4);
    QCOMPARE(f.screen->amountText(), QString("¥4,125.00")); // 3 × 200 + 3525
    QVERIFY(f.screen->amountShown());
    QCOMPARE(f.screen->buttonRow(), QList<Button>{Button::Confirm});
    QVERIFY(!f.screen->sendMailShown());
    QCOMPARE(f.statuses(), (QStringList{"W", "W", "W", "W"}));
}

// A second tap while the request is pending must not send again. The single request is marked
// send-at-most-once and lists the lines in table order, each with its own orderSeq and its order's
// rootSeq.
void TestOrderConfirm::submissionSendsEveryLineOnce()
{
    Fixture f;
    f.screen->orderAction();
    f.screen->orderAction(); // the request is running
    QCOMPARE(f.app.transport.sent.size(), size_t(1));
    const auto &sent = f.app.transport.sent[0];
    QCOMPARE(sent.apiName(), QString("ZSD_CREATE_EIP_ORDER2"));
    QVERIFY(sent.request.sendAtMostOnce);
    const QJsonObject body = sent.body();
    QCOMPARE(body.value("userID").toString(), QString("E10001"));
    const QJsonArray list = body.value("eipOrder2List").toArray();
    QCOMPARE(list.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(list[i].toObject().value("orderSeq").toString(),
                 f.screen->tableArray()[i].orderSeq);
    QCOMPARE(list[0].toObject().value("rootSeq").toString(), f.seqA);
    QCOMPARE(list[3].toObject().value("rootSeq").toString(), f.seqB);
    // The Incoterms description is not part of the payload.
    QVERIFY(!list[0].toObject().contains("inco1bezei"));
    // Progress is shown and the amount hidden while the submission is pending.
    QVERIFY(f.app.progress.isShown());
    QVERIFY(!f.screen->amountShown());

    // All four lines placed triggers the notice-group lookup as the second request.
    f.app.transport.replyJson(
        {{"returnCode", "00"},
         {"returnMsg", "OK"},
         {"orderList", answersFor(f.screen->tableArray(), {"S", "S", "S", "S"})}});
    drainEvents();
    f.screen->orderAction();                          // no second submission from this screen
    QCOMPARE(f.app.transport.sent.size(), size_t(2)); // the notice-group lookup only
    QCOMPARE(f.app.transport.sent[1].apiName(), QString("getNoticeGroupUserList"));
    f.app.transport.reply(ScriptedTransport::failure(), 1); // the lookup's card goes with it
    drainEvents();
    // Progress is expected hidden only after the lookup has been answered as well.
    QVERIFY(!f.app.progress.isShown());
}

// Only an exact "S" counts as placed; "s" and a missing returnCode both count as failures, and a
// line the reply does not name stays W. Placed copies leave the cart, while failed and unanswered
// ones stay. For example, E,S,E,S leaves A with 2 copies and removes B, which was fully placed.
// Done buttons appear only when all four are placed.
void TestOrderConfirm::replyHandling_data()
{
    QTest::addColumn<platform::HttpExchange>("reply");
    QTest::addColumn<QStringList>("codes"); // per line, when the reply names lines
    QTest::addColumn<QJsonArray>("extra");  // further elements of "orderList"
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("cart");
    QTest::addColumn<QList<Button>>("buttons");
    QTest::addColumn<QString>("alertMessage"); // empty: no alert

    const QList<Button> edit{Button::OrderQuery, Button::EditOrder};
    const QList<Button> done{Button::OrderQuery, Button::Close};
    const QJsonObject ok{{"returnCode", "00"}, {"returnMsg", "OK"}};
    const auto json = [](const QJsonObject &o) { return ScriptedTransport::json(o); };

    QTest::newRow("all placed") << json(ok) << QStringList{"S", "S", "S", "S"} << QJsonArray{}
                                << QStringList{"S", "S", "S", "S"} << QStringList{} << done << "";
    QTest::newRow("one copy of three failed")
        << json(ok) << QStringList{"S", "E", "S", "S"} << QJsonArray{}
        << QStringList{"S", "F", "S", "S"} << QStringList{"A×1"} << edit << "";
    QTest::newRow("two copies failed")
        << json(ok) << QStringList{"E", "S", "E", "S"} << QJsonArray{}
        << QStringList{"F", "S", "F", "S"} << QStringList{"A×2"} << edit << "";
    QTest::newRow("both orders failed")
        << json(ok) << QStringList{"E", "S", "S", "E"} << QJsonArray{}
        << QStringList{"F", "S", "S", "F"} << QStringList{"A×1", "B×1"} << edit << "";
    QTest::newRow("partial answer")
        << json(ok) << QStringList{"S", "-", "-", "S"} << QJsonArray{}
        << QStringList{"S", "W", "W", "S"} << QStringList{"A×2"} << edit << "";
    QTest::newRow("lower-case s") << json(ok) << QStringList{"s", "S", "S", "S"} << QJsonArray{}
                                  << QStringList{"F", "S", "S", "S"} << QStringList{"A×1"} << edit
                                  << "";
    QTest::newRow("returnCode missing")
        << json(ok) << QStringList{"S", "S", "S", ""} << QJsonArray{}
        << QStringList{"S", "S", "S", "F"} << QStringList{"B×1"} << edit << "";
    // These extra entries must all be skipped: one with an orderSeq no line has, one with none,
    // one with a number, one with an empty one, a plain string and a null. None of them may change
    // the four placed results.
    QTest::newRow("unknown and missing orderSeq")
        << json(ok) << QStringList{"S", "S", "S", "S"}
        << QJsonArray{QJsonObject{{"orderSeq", "00000000-0000-0000-0000-000000000000"},
                                  {"returnCode", "E"}},
                      QJsonObject{{"returnCode", "E"}},
                      QJsonObject{{"orderSeq", 7}, {"returnCode", "E"}},
                      QJsonObject{{"orderSeq", ""}, {"returnCode", "E"}},
                      "not an object",
                      QJsonValue()}
        << QStringList{"S", "S", "S", "S"} << QStringList{} << done << "";
    // Without a usable orderList, every line stays waiting and the cart stays whole.
    QTest::newRow("no orderList") << json(ok) << QStringList{} << QJsonArray{}
                                  << QStringList{"W", "W", "W", "W"} << QStringList{"A×3", "B×1"}
                                  << edit << "";
    QTest::newRow("orderList not an array")
        << json({{"returnCode", "00"},
                 {"returnMsg", "OK"},
                 {"orderList", QJsonObject{{"orderSeq", "x"}}}})
        << QStringList{} << QJsonArray{} << QStringList{"W", "W", "W", "W"}
        << QStringList{"A×3", "B×1"} << edit << "";
    // A refused reply shows its own returnMsg as the alert text, whereas a transport failure and a
    // non-JSON page show fixed messages.
    QTest::newRow("refused by the gateway")
        << json({{"returnCode", "99"}, {"returnMsg", "SAP 連線中斷"}}) << QStringList{}
        << QJsonArray{} << QStringList{"W", "W", "W", "W"} << QStringList{"A×3", "B×1"} << edit
        << "SAP 連線中斷";
    QTest::newRow("transport failure")
        << ScriptedTransport::failure() << QStringList{} << QJsonArray{}
        << QStringList{"W", "W", "W", "W"} << QStringList{"A×3", "B×1"} << edit
        << "無法連結伺服器，麻煩稍後再試";
    QTest::newRow("html error page")
        << ScriptedTransport::raw("<html>502</html>", 502) << QStringList{} << QJsonArray{}
        << QStringList{"W", "W", "W", "W"} << QStringList{"A×3", "B×1"} << edit
        << "無法解析回覆，請稍候再試";
}

void TestOrderConfirm::replyHandling()
{
    QFETCH(platform::HttpExchange, reply);
    QFETCH(QStringList, codes);
    QFETCH(QJsonArray, extra);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, cart);
    QFETCH(QList<Button>, buttons);
    QFETCH(QString, alertMessage);
    Fixture f;
    f.noticeGroup({});
    f.screen->orderAction();
    // orderSeq values only exist once the Fixture has built the cart, so the row's reply body is
    // parsed again and the orderList is inserted here.
    if (!codes.isEmpty() || !extra.isEmpty()) {
        QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        QJsonArray list = answersFor(f.screen->tableArray(), codes);
        for (const QJsonValue &v : extra)
            list.append(v);
        body.insert("orderList", list);
        reply = ScriptedTransport::json(body);
    }
    // Index 0 is the submission; noticeGroup handles the lookup on its own.
    f.app.transport.reply(reply, 0);
    drainEvents();

    QCOMPARE(f.statuses(), statuses);
    QCOMPARE(f.cart(), cart);
    QCOMPARE(f.screen->buttonRow(), buttons);
    QVERIFY(!f.screen->amountShown());
    QVERIFY(!f.app.progress.isShown());
    // The order-query button is emphasised only when all four lines were placed.
    QCOMPARE(f.screen->orderQueryStressed(), statuses.count("S") == 4);
    // The cart's lines follow its orders.
    int lines = 0;
    // The number of confirm lines must always equal the copies still in the cart, whatever the
    // reply did.
    for (const auto &o : f.app.context->cart().cartOrders())
        lines += o.orderPage;
    QCOMPARE(f.app.context->cart().cartConfirmLines().size(), lines);
    if (alertMessage.isEmpty()) {
        QVERIFY(f.app.alerts.shown.isEmpty());
    } else {
        QCOMPARE(f.app.alerts.shown.size(), 1);
        QCOMPARE(f.app.alerts.shown[0].title, QString("下單失敗"));
        QCOMPARE(f.app.alerts.shown[0].message, alertMessage);
        QCOMPARE(f.app.alerts.buttonTitles(), QStringList{"確定"});
        // The alert offers a single button, styled as Cancel.
        QCOMPARE(f.app.alerts.shown[0].buttons[0].style, platform::AlertButton::Style::Cancel);
    }
}

void TestOrderConfirm::lineRowsShowOutcome()
{
    Fixture f;
    f.noticeGroup({});
    // The tester keeps checking the model's consistency for as long as it lives, including while
    // rows change after the reply.
    auto *model = static_cast<platform::RowsModel *>(f.screen->lines());
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Row 0 is A's first copy: quantity 2, unit price 100, amount 100 × 2 = 200, and no status
    // text before submitting.
    QCOMPARE(model->row(0).value("name").toString(), QString("水泥M-100"));
    QCOMPARE(model->row(0).value("orderNumberText").toString(), QString(" × 2.0"));
    QCOMPARE(model->row(0).value("priceText").toString(), QString("單價:100.0"));
    QCOMPARE(model->row(0).value("inco1Text").toString(), QString("工廠交貨"));
    QCOMPARE(model->row(0).value("amountText").toString(), QString("¥200.00"));
    QCOMPARE(model->row(0).value("statusText").toString(), QString());

    f.screen->orderAction();
    f.app.transport.replyJson(
        {{"returnCode", "00"},
         {"returnMsg", "OK"},
         {"orderList", answersFor(f.screen->tableArray(), {"S", "E", "-", "S"})}},
        0);
    drainEvents();
    // S, E, -, S: row 0 shows the order number built by answersFor for index 0. Row 1 shows the
    // failure message for index 1, and row 2, which was not named, stays waiting with empty status
    // text.
    QCOMPARE(model->row(0).value("statusText").toString(), QString("下單成功"));
    QCOMPARE(model->row(0).value("messageText").toString(), QString("訂單編號：001000"));
    QCOMPARE(model->row(0).value("status").toInt(), int(Screen::LineStatus::Placed));
    QCOMPARE(model->row(1).value("statusText").toString(), QString("下單失敗"));
    QCOMPARE(model->row(1).value("messageText").toString(), QString("信用額度不足 1"));
    QCOMPARE(model->row(1).value("status").toInt(), int(Screen::LineStatus::Refused));
    QCOMPARE(model->row(2).value("status").toInt(), int(Screen::LineStatus::Waiting));
    QCOMPARE(model->row(2).value("statusText").toString(), QString());
}

// The mail button is offered only when at least one line was placed and the lookup returned
// members. The lookup itself runs only when something was placed.
void TestOrderConfirm::sendMailNeedsPlacedLineAndMembers_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QJsonArray>("members");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("lookups");
    const QJsonArray one{QJsonObject{{"userID", "N1"}, {"nachn", "林"}, {"type", "1"}}};
    QTest::newRow("placed, members") << QStringList{"S", "E", "E", "E"} << one << true << 1;
    QTest::newRow("placed, no members")
        << QStringList{"S", "S", "S", "S"} << QJsonArray{} << false << 1;
    QTest::newRow("nothing placed") << QStringList{"E", "E", "E", "E"} << one << false << 0;
}

void TestOrderConfirm::sendMailNeedsPlacedLineAndMembers()
{
    QFETCH(QStringList, codes);
    QFETCH(QJsonArray, members);
    QFETCH(bool, offered);
    QFETCH(int, lookups);
    Fixture f;
    f.noticeGroup(members);
    f.screen->orderAction();
    f.app.transport.replyJson({{"returnCode", "00"},
                               {"returnMsg", "OK"},
                               {"orderList", answersFor(f.screen->tableArray(), codes)}},
                              0);
    drainEvents();
    QCOMPARE(f.screen->sendMailButtonViewShown(), offered);
    int n = 0;
    for (const auto &s : f.app.transport.sent)
        n += s.apiName() == "getNoticeGroupUserList" ? 1 : 0;
    QCOMPARE(n, lookups);
    // When no lookup was made, the last request is the submission, which has no ngrName, so
    // toString yields an empty string.
    QCOMPARE(f.app.transport.sent.back().body().value("ngrName").toString(),
             QString(lookups ? "1100" : ""));
}

// Flags are hasUnsuccessfulLines, editOrderPressed and closePressed. An unanswered line does not
// count as unsuccessful, so the partial answer reports false.
void TestOrderConfirm::closingReportsFlags_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<Button>("sender");
    QTest::addColumn<QList<bool>>("flags");
    QTest::newRow("edit after a failure")
        << QStringList{"S", "E", "S", "S"} << Button::EditOrder << QList<bool>{true, true, false};
    QTest::newRow("edit after a partial answer")
        << QStringList{"S", "-", "S", "S"} << Button::EditOrder << QList<bool>{false, true, false};
    QTest::newRow("close after all placed")
        << QStringList{"S", "S", "S", "S"} << Button::Close << QList<bool>{false, false, true};
    QTest::newRow("cancel item") << QStringList{"E", "S", "S", "S"} << Button::Cancel
                                 << QList<bool>{true, false, false};
    QTest::newRow("cancel before submitting")
        << QStringList{} << Button::Cancel << QList<bool>{false, false, false};
}

void TestOrderConfirm::closingReportsFlags()
{
    QFETCH(QStringList, codes);
    QFETCH(Button, sender);
    QFETCH(QList<bool>, flags);
    Fixture f;
    f.noticeGroup({});
    if (!codes.isEmpty()) {
        f.screen->orderAction();
        f.app.transport.replyJson({{"returnCode", "00"},
                                   {"returnMsg", "OK"},
                                   {"orderList", answersFor(f.screen->tableArray(), codes)}},
                                  0);
        drainEvents();
    }
    // The tapped button decides which flags the success closure receives.
    f.screen->closeAction(sender);
    f.screen->closeAction(sender); // a second tap while leaving does nothing
    QCOMPARE(f.closed, flags);
    // Every close path dismisses the screen back to the root without opening the order query.
    QCOMPARE(f.app.navigator.layerCount(), 1);
    QCOMPARE(f.orderQueries, 0);
}

// The previous submission failed within the guard's window. orderAction must then refuse locally
// without sending, leave the cart whole, and offer the order query from the alert.
void TestOrderConfirm::timeLimitOffersOrderQuery()
{
    Fixture f;
    // An earlier submission failed a moment ago.
    f.app.context->gateway().call("ZSD_CREATE_EIP_ORDER2", QJsonObject{}, nullptr, {},
                                  {.kind = gateway::CallOptions::Kind::OrderSubmission});
    f.app.transport.reply(ScriptedTransport::failure());
    drainEvents();
    f.app.clock.advance(30);
    const size_t sentBefore = f.app.transport.sent.size();

    f.screen->orderAction();
    drainEvents();
    // Nothing new was sent, which shows the refusal happened before any request.
    QCOMPARE(f.app.transport.sent.size(), sentBefore);
    QCOMPARE(f.app.alerts.shown.size(), 1);
    QCOMPARE(f.app.alerts.shown[0].title, QString("下單失敗"));
    QCOMPARE(f.app.alerts.shown[0].message, gateway::SubmissionGuard::refusal().message);
    QCOMPARE(f.app.alerts.buttonTitles(), (QStringList{"確定", "訂單查詢"}));
    QCOMPARE(f.cart(), (QStringList{"A×3", "B×1"}));
    QCOMPARE(f.screen->buttonRow(), (QList<Button>{Button::OrderQuery, Button::EditOrder}));
    QVERIFY(!f.app.progress.isShown());

    // Tapping the order-query button must dismiss the screen and call only the order-query
    // closure, not the success closure.
    QVERIFY(f.app.alerts.tap("訂單查詢"));
    drainEvents();
    QCOMPARE(f.app.navigator.layerCount(), 1);
    QCOMPARE(f.orderQueries, 1);
    QVERIFY(f.closed.isEmpty());
}

// The screen is dismissed while its submission is pending. The late reply must then neither alert
// nor remove anything from the cart.
void TestOrderConfirm::screenGoneIgnoresReply()
{
    Fixture f;
    f.screen->orderAction();
    f.app.navigator.dismiss();
    drainEvents();
    f.app.transport.replyJson(
        {{"returnCode", "00"}, {"returnMsg", "OK"}, {"orderList", QJsonArray{}}}, 0);
    drainEvents();
    QVERIFY(f.app.alerts.shown.isEmpty());
    QCOMPARE(f.cart(), (QStringList{"A×3", "B×1"}));
}

// The gateway answers an id it already placed with that first result. A copy that
// failed must therefore go out again under an id that was never placed; a line whose
// outcome is unknown (no answer) keeps its id, so sending it again is harmless.
void TestOrderConfirm::resubmissionNeverReusesPlacedIds()
{
    Fixture f;
    f.noticeGroup({});
    // The lines are taken before submitting so their ids can be compared with the lines rebuilt
    // afterwards.
    const QList<model::OrderConfirm> sent = f.app.context->cart().cartConfirmLines();
    f.screen->orderAction();
    // A: first copy placed, second failed, third not answered; B: not answered.
    QJsonObject body{{"returnCode", "00"},
                     {"returnMsg", "OK"},
                     {"orderList", answersFor(sent, {"S", "E", "-", "-"})}};
    f.app.transport.reply(ScriptedTransport::json(body), 0);
    drainEvents();

    // A loses only its placed copy, and its failed and unanswered copies remain as A×2.
    QCOMPARE(f.cart(), (QStringList{"A×2", "B×1"}));
    QSet<QString> placed{sent[0].orderSeq};
    const QList<model::OrderConfirm> again = f.app.context->cart().cartConfirmLines();
    // Three lines remain: two copies of A and one of B.
    QCOMPARE(again.size(), 3);
    // No rebuilt line may carry the id of the copy that was placed.
    for (const auto &line : again)
        QVERIFY2(!placed.contains(line.orderSeq), qPrintable(line.orderSeq));
    QCOMPARE(again[0].rootSeq, f.seqA);  // still grouped under its order
    // B's single line was not answered and still carries B's own orderSeq.
    QCOMPARE(again[2].orderSeq, f.seqB); // unknown outcome: same id
}

QTEST_GUILESS_MAIN(TestOrderConfirm)
#include "tst_order_confirm.moc"
