/*
 * Tests the gateway client against a scripted transport, checking request bytes and completion
 * timing. call() wraps the API name and parameters in an envelope whose Body is the parameter JSON
 * carried as a string, compact or indented. Every call goes to one URL with a JSON content type,
 * and order submissions are marked send-at-most-once. postForm instead percent-encodes fields with
 * no headers. Password digests are MD5 hex, and log masking hides password fields. A completion is
 * dropped if its context object is deleted, and otherwise it runs once, on a later event-loop
 * turn.
 */
#include "TestPlatform.h"
#include "gateway/GatewayClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using kova::gateway::ApiStatus;
using kova::gateway::GatewayClient;
using namespace kova::test;

class TestGatewayClient : public QObject
{
    Q_OBJECT

private slots:
    void envelopeBody_data();
    void envelopeBody();
    void requestOnTheWire();
    void formEncoding_data();
    void formEncoding();
    void passwordDigest_data();
    void passwordDigest();
    void logMasksPasswords();
    void completionSkippedWhenScreenIsGone();
    void completionRunsOnceOnLaterTurn();
};

void TestGatewayClient::envelopeBody_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("hasParams");
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QByteArray>("expectedBody");

    // QJsonObject keeps keys sorted, so "password" comes before "user_name" in the expected bodies
    // whatever order they are written in.
    const QJsonObject login{{"user_name", "王小明"}, {"password", "x"}};
    // Without parameters Body is still a string, but an empty one, not "{}".
    QTest::newRow("no parameters")
        << "inco1List" << false << QJsonObject() << false << QByteArray();
    // Indented form as QJsonDocument writes it: four-space indent and a trailing newline.
    QTest::newRow("pretty") << "login" << true << login << false
                            << QByteArray("{\n    \"password\": \"x\",\n    \"user_name\": "
                                          "\"王小明\"\n}\n");
    QTest::newRow("compact") << "ZSD_CREATE_EIP_ORDER2" << true << login << true
                             << QByteArray("{\"password\":\"x\",\"user_name\":\"王小明\"}");
    // Escaped in the parameters, then once more as the text of "Body".
    QTest::newRow("text escaped twice")
        << "sendMail" << true << QJsonObject{{"text", QStringLiteral("\"a\\b\"\t\u0001 🙂")}}
        << true << QByteArray("{\"text\":\"\\\"a\\\\b\\\"\\t\\u0001 🙂\"}");
}

void TestGatewayClient::envelopeBody()
{
    QFETCH(QString, api);
    QFETCH(bool, hasParams);
    QFETCH(QJsonObject, params);
    QFETCH(bool, compact);
    QFETCH(QByteArray, expectedBody);

    // hasParams separates "no parameters" (nullopt) from an empty object, which a QJsonObject
    // column alone cannot express.
    const std::optional<QJsonObject> given =
        hasParams ? std::optional<QJsonObject>(params) : std::nullopt;
    const QByteArray written = GatewayClient::envelope(api, given, compact);
    const QJsonObject env = QJsonDocument::fromJson(written).object();
    // keys() is sorted, so this also asserts that the envelope carries no other field.
    QCOMPARE(env.keys(), (QStringList{"ApiName", "Body"}));
    QCOMPARE(env.value("ApiName").toString(), api);
    QVERIFY(env.value("Body").isString());
    QCOMPARE(env.value("Body").toString().toUtf8(), expectedBody);
    // Byte for byte what the gateway has always been sent.
    QCOMPARE(written, QJsonDocument(env).toJson(QJsonDocument::Compact));
}

void TestGatewayClient::requestOnTheWire()
{
    TestApp app;
    GatewayClient &client = app.context->gateway();
    // No context object and an empty completion; only the sent request is inspected.
    client.call("ZSD_CREATE_EIP_ORDER2",
                QJsonObject{{"eipOrder2List", QJsonArray{QJsonObject{{"a", "1"}}}}}, nullptr, {},
                {.kind = kova::gateway::CallOptions::Kind::OrderSubmission});
    client.call("login", QJsonObject{{"user_name", "demo"}}, nullptr, {});
    QCOMPARE(app.transport.sent.size(), size_t(2));

    const auto &order = app.transport.sent[0];
    QCOMPARE(order.request.url, QUrl("https://gw.test/kovagateway/api/kovaGWService"));
    QCOMPARE(order.request.headers,
             (QList<QPair<QByteArray, QByteArray>>{{"Content-Type", "application/json"}}));
    // The OrderSubmission kind sets sendAtMostOnce, while the plain login at 345 leaves it off.
    QVERIFY(order.request.sendAtMostOnce);
    // The order's parameters go out compact, while the login's are indented, since they contain a
    // newline; both parse back to what was given.
    QCOMPARE(order.rawBody(), QByteArray(R"({"eipOrder2List":[{"a":"1"}]})"));

    const auto &login = app.transport.sent[1];
    QVERIFY(!login.request.sendAtMostOnce);
    QVERIFY(login.rawBody().contains('\n'));
    QCOMPARE(login.body(), (QJsonObject{{"user_name", "demo"}}));
}

void TestGatewayClient::formEncoding_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("plain") << "userId"
                           << "U001" << QByteArray("userId=U001");
    QTest::newRow("empty value") << "lastNewsId"
                                 << "" << QByteArray("lastNewsId=");
    // Space becomes %20, not +, and +, & and = are escaped so none can be read as a separator; %
    // itself becomes %25.
    QTest::newRow("reserved characters")
        << "token"
        << "a&b=c+d e/f?g#h%" << QByteArray("token=a%26b%3Dc%2Bd%20e%2Ff%3Fg%23h%25");
    // Each UTF-8 byte is escaped, for example 王 becomes E7 8E 8B.
    QTest::newRow("non-ASCII") << "userId"
                               << "王小明" << QByteArray("userId=%E7%8E%8B%E5%B0%8F%E6%98%8E");
    QTest::newRow("reserved in key") << "a=b"
                                     << "1" << QByteArray("a%3Db=1");
}

void TestGatewayClient::formEncoding()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    QCOMPARE(GatewayClient::formEncode({{key, value}}), encoded);
    // Pairs are joined with & in the order given.
    QCOMPARE(GatewayClient::formEncode({{key, value}, {"os", "0"}}), encoded + "&os=0");
}

void TestGatewayClient::passwordDigest_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    // RFC 1321 test suite, plus UTF-8 text.
    QTest::newRow("empty") << ""
                           << "d47674ac2c7e54972b55dccb0338e717";
    QTest::newRow("a") << "a"
                       << "0cc175b9c0f1b6a831c399e269772661";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("message digest") << "message digest"
                                    << "f96b697d7cb7938d525a2f31aaf161d0";
    QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz"
                              << "c3fcd3d76192e4007dfb496cca67e13b";
    QTest::newRow("digits")
        << "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
        << "57edf4a22be3c955ac49da2e2107b67a";
    // The digest is taken over the UTF-8 bytes of the text.
    QTest::newRow("utf-8") << "水泥"
                           << "55f7c29ae11c9909c65cb81d816f1121";
}

void TestGatewayClient::passwordDigest()
{
    QFETCH(QString, password);
    QFETCH(QString, digest);
    QCOMPARE(GatewayClient::passwordDigest(password), digest);
}

void TestGatewayClient::logMasksPasswords()
{
    // Both "password" and "newPassword" are masked; the test checks only that their values vanish,
    // not what replaces them.
    const QJsonObject masked =
        kova::gateway::maskedForLog({{"user_name", "demo"},
                                     {"password", "d47674ac2c7e54972b55dccb0338e717"},
                                     {"newPassword", "abc"}});
    QCOMPARE(masked.value("user_name").toString(), QString("demo"));
    const QByteArray text = QJsonDocument(masked).toJson();
    QVERIFY(!text.contains("d47674ac2c7e54972b55dccb0338e717"));
    // Quoted so that it matches "abc" only as a whole string value.
    QVERIFY(!text.contains("\"abc\""));
}

void TestGatewayClient::completionSkippedWhenScreenIsGone()
{
    TestApp app;
    int calls = 0;
    // The screen is the context object, and it is deleted before any reply arrives.
    auto *screen = new QObject;
    app.context->gateway().call("login", QJsonObject{}, screen, [&](const auto &) { ++calls; });
    delete screen;
    app.transport.replyJson({{"returnCode", "00"}, {"returnMsg", "OK"}});
    // Runs pending events, so a queued completion would have fired by now.
    drainEvents();
    QCOMPARE(calls, 0);
}

void TestGatewayClient::completionRunsOnceOnLaterTurn()
{
    TestApp app;
    QList<ApiStatus> got;
    app.context->gateway().postForm("/kovagw/kovaapi.asmx/userPushHistory", {{"userId", "U1"}},
                                    this, [&](const auto &reply) { got << reply.status; });
    // postForm form-encodes the fields into the body and sets no headers, unlike call(), which
    // sends a JSON Content-Type.
    QCOMPARE(app.transport.sent.front().request.body, QByteArray("userId=U1"));
    QVERIFY(app.transport.sent.front().request.headers.isEmpty());
    app.transport.replyJson({{"returnCode", "00"}, {"returnMsg", "OK"}});
    QVERIFY(got.isEmpty()); // never inside the caller's own call
    drainEvents();
    // A second reply after the completion has run must not call it again; got stays at one.
    app.transport.replyJson({{"returnCode", "00"}, {"returnMsg", "again"}}, 0);
    drainEvents();
    QCOMPARE(got.size(), 1);
    QVERIFY(got.first().isSuccess);
}

QTEST_GUILESS_MAIN(TestGatewayClient)
#include "tst_gateway_client.moc"
