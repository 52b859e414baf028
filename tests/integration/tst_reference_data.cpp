// Reference lists, the customer list and the account operations against a real
// kova-gateway over HTTPS, with the real transport on its own thread.
#include "LiveContext.h"
#include "context/ReferenceLists.h"
#include "gateway/AccountApi.h"
#include "platform/CurlTransport.h"
#include "shell/LoginViewController.h"

#include <QJsonArray>
#include <QTest>

using namespace kova;
using namespace kova::test;
using context::ReferenceListKind;

namespace {

// Adds to LiveContext the steps these tests repeat: logging in with a sales organisation, waiting
// for an asynchronous status, and loading one reference list.
struct LiveApp : LiveContext
{
    // The timeout goes to LiveContext unchanged; stalledFetchGivesUp passes 1'500 so that its
    // stalled fetch has to end well inside the 20 s wait of load.
    explicit LiveApp(const GatewayProcess &gw, int totalTimeoutMs = 40'000)
        : LiveContext(gw, totalTimeoutMs)
    {
    }

    void logInAs(const QString &userId, const QString &vkorg)
    {
        LiveContext::logInAs(userId);
        // The base login is given only the user, so the sales organisation is written into
        // userInfo here; fetchOfEveryList relies on it when it expects every shipping point to
        // carry "1100".
        context->userInfo().vkorg = vkorg;
    }

    // Runs an asynchronous operation and waits for its status.
    template <typename Start> std::optional<gateway::ApiStatus> await(Start start)
    {
        // It stays empty if no reply arrives within the wait, so callers check it with
        // QVERIFY(status) before using it.
        std::optional<gateway::ApiStatus> result;
        // Only the reply's status is kept; the value the reply carries is dropped.
        start([&result](const auto &reply) { result = reply.status; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 20'000))
            qWarning("no completion within 20 s");
        return result;
    }

    // A new AccountApi is built from the context's gateway and userInfo on every call, so a call
    // made after logInAs sees the newly logged-in user; passwordChange depends on this.
    gateway::AccountApi api()
    {
        return gateway::AccountApi(context->gateway(), context->userInfo());
    }
    context::ReferenceLists &referenceLists() { return context->referenceLists(); }

    // Asks the reference lists for a list and waits until it has answered; false when it never did.
    bool load(ReferenceListKind kind)
    {
        QObject waiter; // a late answer finds it gone
        bool done = false;
        referenceLists().loadList(kind, context::Cache::Keep, &waiter, [&done] { done = true; });
        // True means the callback ran, whether or not a list came back; each caller then reads the
        // list itself to find out which.
        return QTest::qWaitFor([&done] { return done; }, 20'000);
    }
};

// Reduces a transport list to its names and gives an empty list for nullopt, so a list that never
// loaded fails the comparison instead of crashing it.
QStringList names(const std::optional<QList<model::Transport>> &list)
{
    QStringList out;
    if (list)
        for (const auto &t : *list)
            out << t.transName;
    return out;
}

} // namespace

class TestReferenceData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loginWarmsUpListsForTheScreens();
    void fetchOfEveryList();
    void refusedOrBrokenFetchLeavesNothing_data();
    void refusedOrBrokenFetchLeavesNothing();
    void stalledFetchGivesUp();
    void customerListAndShippingPoint();
    void passwordChange();

private:
    // One gateway process is started in initTestCase and shared by every test; init resets it
    // between tests.
    std::unique_ptr<GatewayProcess> m_gateway;
};

void TestReferenceData::initTestCase()
{
    m_gateway = std::make_unique<GatewayProcess>();
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
}

void TestReferenceData::init()
{
    // This runs before each test, so a fault set by an earlier row cannot leak forward and request
    // counts start at zero for every test.
    QVERIFY(m_gateway->clearFault());
    QVERIFY(m_gateway->resetStats());
}

// Drives the real login screen and then checks that logging in started one fetch for each
// reference list and that the first screen to need a list reuses the fetched copy.
void TestReferenceData::loginWarmsUpListsForTheScreens()
{
    LiveApp app(*m_gateway);
    app.context->startUp();
    auto screen = std::make_unique<shell::LoginViewController>(*app.context);
    shell::LoginViewController *login = screen.get();
    app.navigator.setRoot(std::move(screen));
    login->setUserName("demo");
    login->setPassword("kova2026");
    login->loginAction();
    // Two layers means the login screen stayed as root and a second screen was pushed on top after
    // a successful login.
    QTRY_COMPARE_WITH_TIMEOUT(app.navigator.layerCount(), 2, 20'000);
    // The login reply fills vkorg, unlike logInAs, which sets it directly.
    QCOMPARE(app.context->userInfo().vkorg, std::optional<QString>("1100"));

    // One request per list went out; their replies are kept.
    for (const char *api : {"getNoticeGroupUserList", "inco1List", "inco2List", "transportList",
                            "orderTypeList", "getTvstzList"})
        QTRY_COMPARE_WITH_TIMEOUT(m_gateway->requestCount(api), 1, 20'000);

    // The first screen finds the list the warm-up brought, without asking again.
    QVERIFY(app.load(ReferenceListKind::Transport));
    // The list is read only after load has answered, and the count on the next line shows that
    // this load did not send a request of its own.
    const auto transports = app.referenceLists().transportList();
    QVERIFY(transports && !transports->isEmpty());
    QCOMPARE(m_gateway->requestCount("transportList"), 1);
    // Chinese names arrive intact.
    QStringList expected;
    for (const QJsonValue &t :
         m_gateway->call("transportList", {{"userID", "E10001"}}).value("transportList").toArray())
        expected << t.toObject().value("transName").toString();
    QCOMPARE(names(transports), expected);

    // The next screen takes it from memory.
    QVERIFY(app.load(ReferenceListKind::Transport));
    QCOMPARE(names(app.referenceLists().transportList()), expected);
    QCOMPARE(m_gateway->requestCount("transportList"), 2); // our own comparison call only
}

// Loads each reference list once after a direct login and checks a field of each result that must
// not be empty.
void TestReferenceData::fetchOfEveryList()
{
    LiveApp app(*m_gateway);
    app.logInAs("E10001", "1100");
    context::ReferenceLists &lists = app.referenceLists();

    QVERIFY(app.load(ReferenceListKind::Inco1));
    const auto inco1 = lists.inco1List();
    QVERIFY(inco1 && !inco1->isEmpty());
    QVERIFY(!inco1->first().inco1.isEmpty());
    QVERIFY(app.load(ReferenceListKind::OrderType));
    const auto orderTypes = lists.orderTypeList();
    QVERIFY(orderTypes && !orderTypes->isEmpty());
    QVERIFY(std::any_of(orderTypes->begin(), orderTypes->end(),
                        [](const auto &t) { return t.orderType == "1"; }));
    QVERIFY(app.load(ReferenceListKind::Tvstz));
    const auto points = lists.tvstzList();
    QVERIFY(points && !points->isEmpty());
    for (const auto &p : *points)
        QCOMPARE(p.vkorg, QString("1100"));
    QVERIFY(app.load(ReferenceListKind::NoticeGroup));
    const auto group = lists.noticeGroupList();
    QVERIFY(group && !group->isEmpty());
    QVERIFY(!group->first().userName.isEmpty());
    // The outer optional records that the callback ran, and the inner one records whether text
    // arrived, so the wait and the content check below are separate.
    std::optional<std::optional<QString>> inco2;
    lists.fetchReferenceList(ReferenceListKind::Inco2, nullptr,
                             [&inco2](const std::optional<QString> &text) { inco2 = text; });
    QTRY_VERIFY_WITH_TIMEOUT(inco2.has_value(), 20'000);
    QVERIFY(*inco2);
    // Five means one request for each of the four loads and one for the Inco2 fetch, with none
    // coming from logInAs.
    QCOMPARE(m_gateway->totalRequests(), 5);
}

// Each row names a fault for the gateway to inject into the inco1List reply.
void TestReferenceData::refusedOrBrokenFetchLeavesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("HTML error page") << "html";
    QTest::newRow("HTTP 500 with a refusal") << "http500";
    QTest::newRow("connection dropped") << "drop";
}

void TestReferenceData::refusedOrBrokenFetchLeavesNothing()
{
    QFETCH(QString, fault);
    LiveApp app(*m_gateway);
    app.logInAs("E10001", "1100");
    // The fault applies only to inco1List, so other calls made during the test are not affected.
    QVERIFY(m_gateway->setFault(fault, 0, "inco1List"));
    QVERIFY(app.load(ReferenceListKind::Inco1));
    // A refused or broken reply must leave no list cached, not even an empty one.
    QCOMPARE(app.referenceLists().inco1List(), std::nullopt);
    QVERIFY(m_gateway->clearFault());
    // With the fault cleared, a second load has to fetch again; if the failure had cached
    // something, this load would return that instead of a real list.
    QVERIFY(app.load(ReferenceListKind::Inco1));
    const auto list = app.referenceLists().inco1List();
    QVERIFY(list && !list->isEmpty());
}

void TestReferenceData::stalledFetchGivesUp()
{
    LiveApp app(*m_gateway, 1'500);
    app.logInAs("E10001", "1100");
    // The stall hits orderTypeList. The second load below gets a list without clearFault being
    // called.
    QVERIFY(m_gateway->setFault("stall", 0, "orderTypeList", 1));
    QVERIFY(app.load(ReferenceListKind::OrderType));
    // The transport timeout ends the stalled fetch, load still reports that it answered, and no
    // list is stored.
    QCOMPARE(app.referenceLists().orderTypeList(), std::nullopt);
    QVERIFY(app.load(ReferenceListKind::OrderType));
    const auto list = app.referenceLists().orderTypeList();
    QVERIFY(list && !list->isEmpty());
}

void TestReferenceData::customerListAndShippingPoint()
{
    LiveApp app(*m_gateway);
    app.logInAs("E10001", "1100");
    context::CustomerService &customers = app.context->customers();

    bool loaded = false;
    int calls = 0;
    QObject screen;
    customers.loadCustomerList(
        &screen, [&](const auto &reply) { loaded = reply.value.has_value(), ++calls; });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 20'000);
    QVERIFY(loaded);
    QVERIFY(customers.customerList());
    // Six is the number of customers the gateway returns for this user.
    QCOMPARE(customers.customerList()->size(), 6);
    const model::OrderCustomer first = customers.customerList()->first();
    QVERIFY(!first.kunnr.isEmpty());
    QVERIFY(!first.name1.isEmpty());

    // The shipping point is looked up for the first customer, with no context object guarding the
    // callback.
    const auto status = app.await([&](auto done) { app.api().getTvstz(first, nullptr, done); });
    QVERIFY(status);
    QVERIFY2(status->isSuccess, qPrintable(status->message));
    QVERIFY(!gateway::ShippingRoute::fromReply(status->object()).vstel.isEmpty());

    // A failed reload keeps what was loaded.
    QVERIFY(m_gateway->setFault("html", 0, "clientList"));
    customers.loadCustomerList(
        &screen, [&](const auto &reply) { loaded = reply.value.has_value(), ++calls; });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 20'000);
    // The reply of the failed reload carries no value, yet the list loaded earlier still has all
    // six entries.
    QVERIFY(!loaded);
    QCOMPARE(customers.customerList()->size(), 6);
}

// Checks that changing the password is refused without a user or with the wrong old password, and
// that a correct change is what the gateway's login then accepts.
void TestReferenceData::passwordChange()
{
    LiveApp app(*m_gateway);
    auto change = [&](const QString &from, const QString &to) {
        return app.await([&](auto done) { app.api().modAppPwd(from, to, nullptr, done); });
    };

    // Nobody logged in: no "userID" goes out and the gateway refuses.
    auto status = change("kova2026", "kova2027");
    QVERIFY(status);
    QCOMPARE(status->returnCode, QString("01"));

    app.logInAs("E10004", "1200"); // huang
    // A wrong old password is refused with the same "01" code as the call with no user logged in.
    status = change("wrong", "kova2027");
    QCOMPARE(status->returnCode, QString("01"));
    status = change("kova2026", "kova2027");
    QVERIFY2(status->isSuccess, qPrintable(status->message));

    // Logging in with the new password straight against the gateway, not through the app, proves
    // the change was stored on the server side.
    const QJsonObject relogin =
        m_gateway->call("login", gateway::AccountApi::loginParameters("huang", "kova2027"));
    QCOMPARE(relogin.value("returnCode").toString(), QString("00"));
}

QTEST_GUILESS_MAIN(TestReferenceData)
#include "tst_reference_data.moc"
