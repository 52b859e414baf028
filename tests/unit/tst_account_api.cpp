/*
 * Exercises the account gateway calls and the customer service against a scripted transport:
 * password change, shipping route lookup, login and the customer list load. Each test builds a
 * fresh TestApp, triggers one call through AccountApi or CustomerService, checks the request that
 * reached `app.transport.sent`, then scripts a reply and runs `drainEvents()` so the completion
 * fires. The order always matters: the request must be inspected before the reply is scripted, and
 * completions only run after the event loop is drained. The customer list tests also check the
 * list shared through the context, which survives failed loads and is cleared only by `clear()`.
 */
#include "TestPlatform.h"
#include "context/CustomerService.h"
#include "gateway/AccountApi.h"
#include "model/OrderCustomer.h"

#include <QJsonArray>
#include <QTest>

using namespace kova;
using namespace kova::test;
using gateway::AccountApi;
using gateway::GatewayClient;
using CustomerList = context::CustomerService::CustomerList;

// QTest columns can only carry types known to the meta-type system, so these declarations let the
// data functions below pass optional routes and login accounts as rows.
Q_DECLARE_METATYPE(std::optional<kova::gateway::ShippingRoute>)
Q_DECLARE_METATYPE(kova::gateway::LoginAccount)

namespace {

// Builds one customer entry as the gateway lists it; "custID" is "C" followed by the given kunnr,
// so `customer("0000100001", ...)` gives custID "C0000100001".
QJsonObject customer(const QString &kunnr, const QString &name)
{
    return {{"custID", "C" + kunnr}, {"kunnr", kunnr}, {"name1", name}, {"vkorg", "1100"}};
}

// Flattens a list to its kunnr values in order so rows can be compared as plain strings.
QStringList kunnrs(const std::optional<CustomerList> &list)
{
    QStringList out;
    // A missing list and an empty list both give an empty QStringList, so callers that must tell
    // them apart check `has_value()` separately.
    if (list)
        for (const auto &c : *list)
            out << c.kunnr;
    return out;
}

// One finished customer-list load.
struct Loaded
{
    // Counts how often the completion ran, so a test can prove it ran exactly once, or never.
    int calls = 0;
    bool loaded = false;
    std::optional<CustomerList> list;
    // The returned callback captures `this`, so this Loaded must outlive the request it is handed
    // to.
    context::CustomerService::CustomerListCompletion completion()
    {
        return [this](const auto &reply) {
            ++calls;
            // `loaded` and `list` both follow `reply.value`: a refused or failed load leaves
            // `loaded` false and `list` empty.
            loaded = reply.value.has_value();
            list = reply.value;
        };
    }
};

} // namespace

class TestAccountApi : public QObject
{
    Q_OBJECT

private slots:
    void modAppPwdParameters_data();
    void modAppPwdParameters();
    void tvstzRequestAndReply_data();
    void tvstzRequestAndReply();
    void tvstzRouteNeedsBothTexts_data();
    void tvstzRouteNeedsBothTexts();
    void loginReadsAccount_data();
    void loginReadsAccount();
    void customerListLoad_data();
    void customerListLoad();
    void customerListKeptWhenCallerIsGone();
    void customerListClearedAtLogout();
};

// The expected body carries digests of both passwords, never the passwords as typed; the userID
// key appears only when a user id is stored.
void TestAccountApi::modAppPwdParameters_data()
{
    QTest::addColumn<QString>("storedUserId");
    QTest::addColumn<QJsonObject>("params");

    const QString oldDigest = GatewayClient::passwordDigest("kova2026");
    const QString newDigest = GatewayClient::passwordDigest("新密碼2027");
    QTest::newRow("logged in") << "E10001"
                               << QJsonObject{{"userID", "E10001"},
                                              {"password", oldDigest},
                                              {"newPassword", newDigest}};
    // With no stored user id the body simply has no "userID" key rather than an empty one.
    QTest::newRow("no stored user id")
        << "" << QJsonObject{{"password", oldDigest}, {"newPassword", newDigest}};
}

void TestAccountApi::modAppPwdParameters()
{
    QFETCH(QString, storedUserId);
    QFETCH(QJsonObject, params);

    TestApp app;
    // An empty storedUserId means the secure store holds no "userId" entry at all.
    if (!storedUserId.isEmpty())
        app.secureStore.entries.insert("userId", storedUserId);
    std::optional<gateway::ApiStatus> result;
    AccountApi(app.context->gateway(), app.context->userInfo())
        .modAppPwd("kova2026", "新密碼2027", nullptr,
                   [&result](const auto &reply) { result = reply.status; });
    QCOMPARE(app.transport.sent.size(), size_t(1));
    QCOMPARE(app.transport.sent[0].apiName(), QString("modAppPwd"));
    QCOMPARE(app.transport.sent[0].body(), params);
    // Checks the raw bytes as well, so the plain old password cannot leak through any field.
    QVERIFY(!app.transport.sent[0].rawBody().contains("kova2026"));

    // A refused reply (code "01") still reaches the completion, and its returnMsg comes through as
    // the status message.
    app.transport.replyJson({{"returnCode", "01"}, {"returnMsg", "原密碼錯誤"}});
    drainEvents();
    QVERIFY(result);
    QCOMPARE(result->message, QString("原密碼錯誤"));
}

void TestAccountApi::tvstzRequestAndReply_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("vstel");
    QTest::addColumn<QString>("route");

    QTest::newRow("both") << QJsonObject{{"returnCode", "00"},
                                         {"returnMsg", "OK"},
                                         {"tvstz",
                                          QJsonObject{{"vstel", "1101"}, {"route", "R01"}}}}
                          << "1101"
                          << "R01";
    // With no "tvstz" object both texts come back empty.
    QTest::newRow("no tvstz") << QJsonObject{{"returnCode", "00"}, {"returnMsg", "OK"}} << ""
                              << "";
    // A numeric vstel is not read as text: `fromReply` yields an empty vstel while still keeping
    // the route "R01".
    QTest::newRow("numbers are not texts")
        << QJsonObject{{"returnCode", "00"},
                       {"returnMsg", "OK"},
                       {"tvstz", QJsonObject{{"vstel", 1101}, {"route", "R01"}}}}
        << ""
        << "R01";
}

void TestAccountApi::tvstzRequestAndReply()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QString, vstel);
    QFETCH(QString, route);

    TestApp app;
    app.secureStore.entries.insert("userId", "E10001");
    model::OrderCustomer buyer;
    // The buyer's kunnr is sent as "pKunnr" and its vkorg as "pWerks", as the body check below
    // shows.
    buyer.kunnr = "0000100001";
    buyer.vkorg = "1200";
    std::optional<gateway::ShippingRoute> got;
    AccountApi(app.context->gateway(), app.context->userInfo())
        .getTvstz(buyer, nullptr, [&got](const auto &answer) {
            // Reads the route from the raw status object, not from the reply's own value; this is
            // why the numeric case still gets a half-filled route here, while the test below
            // expects none.
            got = gateway::ShippingRoute::fromReply(answer.status.object());
        });
    QCOMPARE(app.transport.sent[0].apiName(), QString("ZSD_GET_TVSTZ"));
    QCOMPARE(app.transport.sent[0].body(),
             (QJsonObject{{"userID", "E10001"}, {"pKunnr", "0000100001"}, {"pWerks", "1200"}}));
    app.transport.replyJson(reply);
    drainEvents();
    // Compares against a route built from the expected row texts, so "no tvstz" expects {"", ""}.
    QCOMPARE(got, (gateway::ShippingRoute{vstel, route}));
}

// Unlike the raw `fromReply` above, the reply's value is a route only when both vstel and route
// are strings and the call succeeded.
void TestAccountApi::tvstzRouteNeedsBothTexts_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<std::optional<gateway::ShippingRoute>>("route");

    const QJsonObject ok{{"returnCode", "00"}, {"returnMsg", "OK"}};
    // Wraps a tvstz object in a successful reply so each row only states the part that varies.
    const auto with = [&ok](const QJsonObject &tvstz) {
        QJsonObject reply = ok;
        reply.insert("tvstz", tvstz);
        return reply;
    };
    QTest::newRow("both") << with({{"vstel", "1101"}, {"route", "R01"}})
                          << std::optional(gateway::ShippingRoute{"1101", "R01"});
    // Empty strings still count as texts, so the route exists with both fields empty.
    QTest::newRow("empty texts are texts")
        << with({{"vstel", ""}, {"route", ""}}) << std::optional(gateway::ShippingRoute{"", ""});
    QTest::newRow("no route") << with({{"vstel", "1101"}})
                              << std::optional<gateway::ShippingRoute>();
    QTest::newRow("number") << with({{"vstel", 1101}, {"route", "R01"}})
                            << std::optional<gateway::ShippingRoute>();
    QTest::newRow("no tvstz") << ok << std::optional<gateway::ShippingRoute>();
    // A non-"00" code yields no route even when a complete tvstz object is present.
    QTest::newRow("refused with a route")
        << QJsonObject{{"returnCode", "99"},
                       {"returnMsg", "查無裝運點"},
                       {"tvstz", QJsonObject{{"vstel", "1101"}, {"route", "R01"}}}}
        << std::optional<gateway::ShippingRoute>();
}

void TestAccountApi::tvstzRouteNeedsBothTexts()
{
    QFETCH(QJsonObject, reply);
    QFETCH(std::optional<gateway::ShippingRoute>, route);

    TestApp app;
    std::optional<gateway::Reply<std::optional<gateway::ShippingRoute>>> got;
    AccountApi(app.context->gateway(), app.context->userInfo())
        .getTvstz(model::OrderCustomer(), nullptr, [&got](const auto &r) { got = r; });
    app.transport.replyJson(reply);
    drainEvents();
    QVERIFY(got);
    QCOMPARE(got->value, route);
    // The status message is the returnMsg as sent, whatever the code.
    QCOMPARE(got->status.message, reply.value("returnMsg").toString());
}

void TestAccountApi::loginReadsAccount_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<gateway::LoginAccount>("account");

    // Shared "appUserInfo" for the full and refused rows.
    const QJsonObject user{
        {"userID", "E10001"}, {"userName", "陳小明"}, {"email", "chen@kova.test"}};
    QTest::newRow("everything") << QJsonObject{{"returnCode", "00"},  {"returnMsg", "OK"},
                                               {"appUserInfo", user}, {"bukrs", "1000"},
                                               {"vkorg", "1100"},     {"bukrsName", "科瓦水泥"},
                                               {"vkorgName", "台北"}}
                                << gateway::LoginAccount{"E10001", "陳小明", "chen@kova.test",
                                                         "1000",   "1100",   "科瓦水泥",
                                                         "台北"};
    // Only string values are taken: the numeric userID and the null bukrs both become nullopt, and
    // missing keys also become nullopt, while userName and vkorg survive.
    QTest::newRow("texts only") << QJsonObject{{"returnCode", "00"},
                                               {"returnMsg", "OK"},
                                               {"appUserInfo", QJsonObject{{"userID", 10001},
                                                                           {"userName", "陳小明"}}},
                                               {"bukrs", QJsonValue::Null},
                                               {"vkorg", "1100"}}
                                << gateway::LoginAccount{std::nullopt, "陳小明", std::nullopt,
                                                         std::nullopt, "1100",   std::nullopt,
                                                         std::nullopt};
    // A refused login yields a default LoginAccount even though the reply carries user info.
    QTest::newRow("refused") << QJsonObject{{"returnCode", "01"},
                                            {"returnMsg", "密碼錯誤"},
                                            {"appUserInfo", user}}
                             << gateway::LoginAccount();
}

void TestAccountApi::loginReadsAccount()
{
    QFETCH(QJsonObject, reply);
    QFETCH(gateway::LoginAccount, account);

    TestApp app;
    std::optional<gateway::Reply<gateway::LoginAccount>> got;
    AccountApi(app.context->gateway(), app.context->userInfo())
        .login("demo", "kova2026", nullptr, [&got](const auto &r) { got = r; });
    QCOMPARE(app.transport.sent[0].apiName(), QString("login"));
    // Login sends "user_name" and the password digest, not "userID" and not the typed password.
    QCOMPARE(app.transport.sent[0].body(),
             (QJsonObject{{"user_name", "demo"},
                          {"password", GatewayClient::passwordDigest("kova2026")}}));
    app.transport.replyJson(reply);
    drainEvents();
    QVERIFY(got);
    // Success is exactly a returnCode of "00".
    QCOMPARE(got->status.isSuccess, reply.value("returnCode") == "00");
    QCOMPARE(got->value, account);
}

void TestAccountApi::customerListLoad_data()
{
    QTest::addColumn<platform::HttpExchange>("answer");
    QTest::addColumn<bool>("loaded");
    // `passed` is what the completion receives and `shared` is the service's list afterwards; they
    // differ when a failed load keeps the earlier list.
    QTest::addColumn<QStringList>("passed"); // what the completion gets
    QTest::addColumn<QStringList>("shared"); // the shared list afterwards

    // The list loaded before each row's request; rows that fail expect it unchanged.
    const QStringList earlier{"0000100009"};
    QTest::newRow("customers")
        << ScriptedTransport::json({{"returnCode", "00"},
                                    {"returnMsg", "查詢成功"},
                                    {"custList", QJsonArray{customer("0000100001", "台北建材"),
                                                            customer("0000100002", "新竹預拌")}}})
        << true << QStringList{"0000100001", "0000100002"}
        << QStringList{"0000100001", "0000100002"};
    // A successful reply without a usable "custList" still counts as loaded, with an empty list
    // replacing the earlier one.
    QTest::newRow("custList missing")
        << ScriptedTransport::json({{"returnCode", "00"}, {"returnMsg", "查詢成功"}}) << true
        << QStringList{} << QStringList{};
    QTest::newRow("custList not an array")
        << ScriptedTransport::json(
               {{"returnCode", "00"}, {"returnMsg", "OK"}, {"custList", "none"}})
        << true << QStringList{} << QStringList{};
    // A refused load ignores the customers it carries and keeps the earlier list.
    QTest::newRow("refused") << ScriptedTransport::json(
                                    {{"returnCode", "01"},
                                     {"returnMsg", "使用者不存在"},
                                     {"custList", QJsonArray{customer("0000100001", "x")}}})
                             << false << QStringList{} << earlier;
    QTest::newRow("no connection")
        << ScriptedTransport::failure() << false << QStringList{} << earlier;
    QTest::newRow("html page") << ScriptedTransport::raw("<html>502</html>", 502) << false
                               << QStringList{} << earlier;
}

void TestAccountApi::customerListLoad()
{
    QFETCH(platform::HttpExchange, answer);
    QFETCH(bool, loaded);
    QFETCH(QStringList, passed);
    QFETCH(QStringList, shared);

    TestApp app;
    app.secureStore.entries.insert("userId", "E10001");
    context::CustomerService &customers = app.context->customers();
    // Before any load the shared list is nullopt, not an empty list.
    QCOMPARE(customers.customerList(), std::nullopt);

    // An earlier load that a failure must not undo.
    customers.loadCustomerList(nullptr);
    app.transport.replyJson({{"returnCode", "00"},
                             {"returnMsg", "OK"},
                             {"custList", QJsonArray{customer("0000100009", "舊")}}});
    drainEvents();
    QCOMPARE(kunnrs(customers.customerList()), QStringList{"0000100009"});

    QObject screen;
    Loaded result;
    // This second load replaces or keeps the earlier list depending on the row's answer.
    customers.loadCustomerList(&screen, result.completion());
    QCOMPARE(app.transport.sent.back().apiName(), QString("clientList"));
    // The stored user id goes into the body as "userID".
    QCOMPARE(app.transport.sent.back().body(), (QJsonObject{{"userID", "E10001"}}));
    app.transport.reply(answer);
    drainEvents();

    QCOMPARE(result.calls, 1);
    QCOMPARE(result.loaded, loaded);
    QCOMPARE(result.list.has_value(), loaded);
    QCOMPARE(kunnrs(result.list), passed);
    // After the earlier load the shared list always exists, so an empty `shared` means an empty
    // loaded list, not a missing one.
    QVERIFY(customers.customerList().has_value());
    QCOMPARE(kunnrs(customers.customerList()), shared);
}

// The completion's owner is destroyed before the reply arrives: the completion is skipped, but the
// shared list is still updated.
void TestAccountApi::customerListKeptWhenCallerIsGone()
{
    TestApp app;
    Loaded result;
    {
        QObject screen;
        app.context->customers().loadCustomerList(&screen, result.completion());
    }
    // With no stored user id the body still has "userID", set to an empty string.
    QCOMPARE(app.transport.sent[0].body(), (QJsonObject{{"userID", ""}}));
    app.transport.replyJson({{"returnCode", "00"},
                             {"returnMsg", "OK"},
                             {"custList", QJsonArray{customer("0000100001", "x")}}});
    drainEvents();
    QCOMPARE(result.calls, 0);
    QCOMPARE(kunnrs(app.context->customers().customerList()), QStringList{"0000100001"});
}

// A successful reply without customers still counts as loaded; only `clear()` returns the list to
// nullopt.
void TestAccountApi::customerListClearedAtLogout()
{
    TestApp app;
    context::CustomerService &customers = app.context->customers();
    customers.loadCustomerList(nullptr);
    app.transport.replyJson({{"returnCode", "00"}, {"returnMsg", "OK"}});
    drainEvents();
    QVERIFY(customers.customerList()); // loaded, though empty
    customers.clear();
    QCOMPARE(customers.customerList(), std::nullopt);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestAccountApi)
#include "tst_account_api.moc"
