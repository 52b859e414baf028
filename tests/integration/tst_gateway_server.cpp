// kova-gateway itself over real HTTPS: envelope handling, bad input, faults, push
// endpoints and the version service. Plain QNetworkAccessManager with the
// gateway's CA; certificate checks stay on.
#include "GatewayProcess.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSslSocket>
#include <QtTest>

using kova::test::GatewayProcess;

// Drives a real gateway process over HTTPS to check how it handles bad HTTP, bad envelopes,
// logins, password changes, injected faults, the push form endpoints and the separate version
// service. One GatewayProcess is shared across the test case and serves requests that leave no
// lasting trace. Tests that change state, such as a changed password, an unlimited fault or a
// different version code, start a gateway of their own. Each request goes through GatewayProcess
// helpers (call, post, setFault, requestCount), with certificate checks made against the gateway's
// own CA.
class TestGatewayServer : public QObject
{
    Q_OBJECT

private slots:
    // Starts the shared gateway once; every test that uses m_gateway relies on it running, so a
    // failed start aborts the whole case with the process's error text.
    void initTestCase();
    // The shared gateway lives from initTestCase to here, so faults and counters set by one test
    // can still be in force for later tests unless they expire or are reset.
    void cleanupTestCase() { delete m_gateway; }

    void startFailureIsReported();
    void certificateNamesLoopback();
    void malformedHttp_data();
    void malformedHttp();
    void badInputGetsJsonRefusal_data();
    void badInputGetsJsonRefusal();
    void login_data();
    void login();
    void changePassword();
    void faults_data();
    void faults();
    void delayAnswersLate();
    void stallKeepsConnectionOpen();
    void faultLimitedToApiAndTimes();
    void pushEndpoints();
    void pushHistoryPages();
    void versionService_data();
    void versionService();

private:
    // Posts a raw envelope body under a valid session, so a refusal can only come from the body
    // itself; a reply that is not a JSON object yields an empty object.
    QJsonObject postEnvelope(const QByteArray &body);
    // Owned by the test case: created in initTestCase, deleted in cleanupTestCase.
    GatewayProcess *m_gateway = nullptr;
};

void TestGatewayServer::initTestCase()
{
    m_gateway = new GatewayProcess;
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
}

QJsonObject TestGatewayServer::postEnvelope(const QByteArray &body)
{
    // In demo's session: what is refused here is the request itself.
    const auto reply =
        m_gateway->post(m_gateway->envelopeUrl(), body, "application/json",
                        {{"Authorization", "Bearer " + m_gateway->sessionFor("demo").toLatin1()}});
    // fromJson on a non-JSON or array body gives a document whose object() is empty, so callers
    // then see empty returnCode and returnMsg.
    return QJsonDocument::fromJson(reply.body).object();
}

void TestGatewayServer::certificateNamesLoopback()
{
    // A TLS handshake by name and by address, verified against the gateway's CA only.
    for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        QSslSocket socket;
        // Starts from the system defaults but replaces the CA list, so the handshake succeeds only
        // if the gateway's own CA signed the certificate and the certificate matches the host name
        // used.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates(m_gateway->caCertificates());
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(host, quint16(m_gateway->gatewayUrl().port()));
        // Runs twice, once for the address and once for the name, so the certificate must cover
        // both forms of loopback.
        QVERIFY2(socket.waitForEncrypted(10000), qPrintable(host + ": " + socket.errorString()));
    }
}

void TestGatewayServer::startFailureIsReported()
{
    // An invalid value for --seed must keep the process from reaching the running state.
    GatewayProcess gateway({"--seed", "everything"});
    QVERIFY(!gateway.isRunning());
    // The error text must name the rejected option, so a failed start can be traced to its
    // argument.
    QVERIFY2(gateway.errorString().contains("--seed"), qPrintable(gateway.errorString()));
}

void TestGatewayServer::malformedHttp_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");

    // The expected status is compared as a prefix of the raw answer, so only the protocol and code
    // are pinned and the reason phrase is free.
    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400");
    QTest::newRow("bad length")
        << QByteArray("POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Length: -5\r\n\r\n")
        << QByteArray("HTTP/1.1 400");
    QTest::newRow("chunked body")
        << QByteArray("POST /kovagateway/api/kovaGWService HTTP/1.1\r\nTransfer-Encoding: "
                      "chunked\r\n\r\n0\r\n\r\n")
        << QByteArray("HTTP/1.1 501");
    QTest::newRow("unknown path") << QByteArray("POST /admin HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                                  << QByteArray("HTTP/1.1 404");
    QTest::newRow("GET on the gateway")
        << QByteArray("GET /kovagateway/api/kovaGWService HTTP/1.1\r\nConnection: close\r\n\r\n")
        << QByteArray("HTTP/1.1 405");
    // 70000 bytes with no CRLF at all, so the request head never ends; the gateway must answer 400
    // rather than wait for more.
    QTest::newRow("head without end") << QByteArray(70000, 'x') << QByteArray("HTTP/1.1 400");
}

void TestGatewayServer::malformedHttp()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);
    QSslSocket socket;
    // Uses the gateway's SSL configuration directly because the requests go out as raw bytes,
    // bypassing QNetworkAccessManager.
    socket.setSslConfiguration(m_gateway->sslConfiguration());
    socket.connectToHostEncrypted("127.0.0.1", quint16(m_gateway->gatewayUrl().port()));
    QVERIFY(socket.waitForEncrypted(10000));
    socket.write(request);
    QByteArray answer;
    // Reads until the blank line that ends the response head, or until 10 s pass with nothing new;
    // on a timeout the partial answer fails the prefix check and is printed.
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    QVERIFY2(answer.startsWith(statusLine), answer.constData());
    // The gateway goes on serving.
    QCOMPARE(m_gateway->call("inco1List", {{"userID", ""}}).value("returnCode").toString(),
             QStringLiteral("00"));
}

void TestGatewayServer::badInputGetsJsonRefusal_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("messagePart");

    // Refusal codes seen in these rows: 04 when the envelope or its Body cannot be parsed as a
    // JSON object, 02 when ApiName or a parameter is missing or of the wrong type, 03 when ApiName
    // names no known API.
    QTest::newRow("envelope not JSON") << QByteArray("ApiName=login") << "04"
                                       << "JSON";
    QTest::newRow("envelope is an array") << QByteArray("[]") << "04"
                                          << "JSON";
    QTest::newRow("empty body") << QByteArray() << "04"
                                << "JSON";
    QTest::newRow("no ApiName") << QByteArray(R"({"Body":""})") << "02"
                                << "ApiName";
    QTest::newRow("ApiName not a string") << QByteArray(R"({"ApiName":5,"Body":""})") << "02"
                                          << "ApiName";
    QTest::newRow("unknown ApiName") << QByteArray(R"({"ApiName":"dropTables","Body":""})") << "03"
                                     << "dropTables";
    QTest::newRow("Body not JSON")
        << QByteArray(R"({"ApiName":"login","Body":"{user_name:"})") << "04"
        << "Body";
    // Body must be a string holding JSON text; an actual nested object is refused like unparseable
    // text.
    QTest::newRow("Body a nested object")
        << QByteArray(R"({"ApiName":"login","Body":{"user_name":"demo"}})") << "04"
        << "Body";
    QTest::newRow("Body JSON but an array")
        << QByteArray(R"({"ApiName":"login","Body":"[1]"})") << "04"
        << "Body";
    QTest::newRow("missing parameter")
        << QByteArray(R"({"ApiName":"login","Body":"{\"user_name\":\"demo\"}"})") << "02"
        << "password";
    QTest::newRow("parameter of wrong type")
        << QByteArray(R"({"ApiName":"login","Body":"{\"user_name\":[],\"password\":\"x\"}"})")
        << "02"
        << "user_name";
    // An empty Body string is accepted as no parameters at all, so the refusal is about the
    // missing userID rather than about parsing.
    QTest::newRow("no parameters at all")
        << QByteArray(R"({"ApiName":"clientList","Body":""})") << "02"
        << "userID";
}

void TestGatewayServer::badInputGetsJsonRefusal()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, messagePart);
    // Only returnCode and part of returnMsg are checked, so the wording of the message can change
    // as long as it names the offending field.
    const QJsonObject reply = postEnvelope(body);
    QCOMPARE(reply.value("returnCode").toString(), code);
    QVERIFY2(reply.value("returnMsg").toString().contains(messagePart),
             qPrintable(reply.value("returnMsg").toString()));
    // The server is still sound afterwards.
    QCOMPARE(m_gateway->call("inco1List", {{"userID", "E10001"}}).value("returnCode").toString(),
             QStringLiteral("00"));
}

void TestGatewayServer::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("vkorg");

    // Login expects the password as a hex MD5 digest, which QByteArray::toHex gives in lower case.
    const auto md5 = [](const char *text) {
        return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
    };
    QTest::newRow("demo") << "demo" << md5("kova2026") << "00"
                          << "1100";
    // The same digest in upper case must still pass, so the gateway compares hex digits without
    // regard to case.
    QTest::newRow("digest in upper case") << "demo" << md5("kova2026").toUpper() << "00"
                                          << "1100";
    QTest::newRow("second organisation") << "lin" << md5("south2026") << "00"
                                         << "1200";
    QTest::newRow("wrong password") << "demo" << md5("kova2025") << "01"
                                    << "";
    // The plain password is sent where a digest is expected, and must be refused rather than
    // hashed by the gateway.
    QTest::newRow("clear password is no digest") << "demo"
                                                 << "kova2026"
                                                 << "01"
                                                 << "";
    QTest::newRow("unknown user") << "nobody" << md5("kova2026") << "01"
                                  << "";
    QTest::newRow("user name is case-sensitive") << "Demo" << md5("kova2026") << "01"
                                                 << "";
    // Empty user name with the digest of an empty string is still refused, not treated as
    // anonymous access.
    QTest::newRow("empty fields") << "" << md5("") << "01"
                                  << "";
}

void TestGatewayServer::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(QString, vkorg);
    const QJsonObject reply =
        m_gateway->call("login", {{"user_name", user}, {"password", password}});
    QCOMPARE(reply.value("returnCode").toString(), code);
    // Every reply, refused or not, must carry a message.
    QVERIFY(!reply.value("returnMsg").toString().isEmpty());
    // Refused logins carry no user info, so the remaining checks apply only to code 00.
    if (code != "00")
        return;
    const QJsonObject info = reply.value("appUserInfo").toObject();
    QVERIFY(!info.value("userID").toString().isEmpty());
    QVERIFY(!info.value("userName").toString().isEmpty());
    QVERIFY(info.value("email").toString().contains('@'));
    // vkorg differs between the two organisations in the data rows, while bukrs is the same for
    // both.
    QCOMPARE(reply.value("vkorg").toString(), vkorg);
    QCOMPARE(reply.value("bukrs").toString(), QStringLiteral("1000"));
    QVERIFY(!reply.value("bukrsName").toString().isEmpty());
    QVERIFY(!reply.value("vkorgName").toString().isEmpty());
}

void TestGatewayServer::changePassword()
{
    // A separate process so the changed password cannot affect logins in other tests that use the
    // shared gateway.
    GatewayProcess gateway; // a gateway of its own: the password stays changed
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const auto md5 = [](const QString &text) {
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    };
    const QString oldDigest = md5("north2026");
    const QString newDigest = md5(QStringLiteral("新密碼2026"));

    auto change = [&](const QJsonObject &params) {
        return gateway.call("modAppPwd", params).value("returnCode").toString();
    };
    // Order of cases: no userID gives 01, a wrong old digest gives 01, a new password that is not
    // a digest gives 02, a missing newPassword gives 02, and only the complete request gives 00;
    // the refused attempts must leave the password as it was.
    QCOMPARE(change({{"password", oldDigest}, {"newPassword", newDigest}}), QStringLiteral("01"));
    QCOMPARE(change({{"userID", "E10002"}, {"password", md5("wrong")}, {"newPassword", newDigest}}),
             QStringLiteral("01"));
    QCOMPARE(change({{"userID", "E10002"}, {"password", oldDigest}, {"newPassword", "short"}}),
             QStringLiteral("02"));
    QCOMPARE(change({{"userID", "E10002"}, {"password", oldDigest}}), QStringLiteral("02"));
    QCOMPARE(change({{"userID", "E10002"}, {"password", oldDigest}, {"newPassword", newDigest}}),
             QStringLiteral("00"));

    auto login = [&](const QString &digest) {
        return gateway.call("login", {{"user_name", "chen"}, {"password", digest}})
            .value("returnCode")
            .toString();
    };
    // After the change the old digest is refused and the new one accepted, which proves the change
    // took effect in the same process.
    QCOMPARE(login(oldDigest), QStringLiteral("01"));
    QCOMPARE(login(newDigest), QStringLiteral("00"));
}

void TestGatewayServer::faults_data()
{
    QTest::addColumn<QString>("mode");
    // 0 is QNetworkReply's status when no HTTP response arrived at all, as with a dropped
    // connection.
    QTest::addColumn<int>("status");         // 0: no HTTP answer
    QTest::addColumn<QString>("returnCode"); // empty: body is not JSON / absent
    // Checked at the end by logging in with the old password, which fails only if the change was
    // applied.
    QTest::addColumn<bool>("processed");     // the operation ran (password changed)

    QTest::newRow("none") << "none" << 200 << "00" << true;
    QTest::newRow("drop") << "drop" << 0 << "" << false;
    QTest::newRow("html") << "html" << 502 << "" << false;
    // http500 still sends a JSON body with code 99, whereas html sends a 502 whose body is not
    // JSON.
    QTest::newRow("http500") << "http500" << 500 << "99" << false;
    // closeAfterRead processes the request and then closes without an answer, so the client sees
    // nothing although the password did change.
    QTest::newRow("closeAfterRead") << "closeAfterRead" << 0 << "" << true;
}

void TestGatewayServer::faults()
{
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(QString, returnCode);
    QFETCH(bool, processed);

    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const auto md5 = [](const char *text) {
        return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
    };
    // Unlimited: QNetworkAccessManager itself resends a request whose connection
    // closed before any answer byte, so a one-time drop would go unseen.
    const QByteArray session = "Bearer " + gateway.sessionFor("demo").toLatin1();
    // The 0 is passed as the count, making the fault last; it is confined to modAppPwd so the
    // login check afterwards is unaffected even before clearFault.
    QVERIFY(gateway.setFault(mode, 0, "modAppPwd"));
    const QJsonObject params{
        {"userID", "E10001"}, {"password", md5("kova2026")}, {"newPassword", md5("changed")}};
    // The parameters are serialised to JSON text and put into Body as a string, as the envelope
    // format requires.
    const QByteArray envelope =
        QJsonDocument(QJsonObject{{"ApiName", "modAppPwd"},
                                  {"Body", QString::fromUtf8(QJsonDocument(params).toJson())}})
            .toJson();
    const auto reply = gateway.post(gateway.envelopeUrl(), envelope, "application/json",
                                    {{"Authorization", session}});

    QCOMPARE(reply.status, status);
    const QJsonObject json = QJsonDocument::fromJson(reply.body).object();
    // For drop, html and closeAfterRead the body does not parse to an object, so the returnCode
    // read here is empty, matching the empty expected value.
    QCOMPARE(json.value("returnCode").toString(), returnCode);
    if (mode == "html")
        QVERIFY(reply.body.contains("<html>"));
    // At least one, because QNetworkAccessManager may resend after a drop, so the count can exceed
    // one.
    QVERIFY(gateway.requestCount("modAppPwd") >= 1);
    // Cleared before the login check.
    QVERIFY(gateway.clearFault());

    // The old password tells whether the change ran.
    const QString loginWithOld =
        gateway.call("login", {{"user_name", "demo"}, {"password", md5("kova2026")}})
            .value("returnCode")
            .toString();
    // Worked case: for drop the request never ran, so the old digest still logs in with 00; for
    // closeAfterRead it ran, so the old digest now gets 01.
    QCOMPARE(loginWithOld, processed ? QStringLiteral("01") : QStringLiteral("00"));
}

void TestGatewayServer::delayAnswersLate()
{
    // A 700 ms delay limited to one inco2List request, so the shared gateway answers normally
    // again afterwards.
    QVERIFY(m_gateway->setFault("delay", 700, "inco2List", 1));
    QElapsedTimer timer;
    timer.start();
    const QJsonObject reply = m_gateway->call("inco2List", {{"userID", "E10001"}});
    // 650 rather than 700 leaves 50 ms of slack for timer granularity while still proving the
    // answer was held back.
    QVERIFY(timer.elapsed() >= 650);
    QCOMPARE(reply.value("returnCode").toString(), QStringLiteral("00"));
}

void TestGatewayServer::stallKeepsConnectionOpen()
{
    // Stalls one transportList request, holding its connection open without answering.
    QVERIFY(m_gateway->setFault("stall", 0, "transportList", 1));
    QNetworkAccessManager manager;
    QNetworkRequest request(m_gateway->envelopeUrl());
    request.setSslConfiguration(m_gateway->sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The client's own 1500 ms transfer timeout ends the wait; a close by the server would surface
    // as a different error.
    request.setTransferTimeout(1500);
    QNetworkReply *reply =
        manager.post(request, QByteArray(R"({"ApiName":"transportList","Body":""})"));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError); // our time-out, not a close
    // The reply belongs to the caller once finished, so it is deleted here before the manager goes
    // out of scope.
    delete reply;
    // Other connections are served meanwhile.
    QCOMPARE(m_gateway->call("transportList", {{"userID", ""}}).value("returnCode").toString(),
             QStringLiteral("00"));
}

void TestGatewayServer::faultLimitedToApiAndTimes()
{
    // The shared gateway has already counted earlier tests' requests, so the counters are zeroed
    // before exact counts are compared.
    QVERIFY(m_gateway->resetStats());
    // Limited to two orderTypeList requests: the first two get 99, the third gets 00.
    QVERIFY(m_gateway->setFault("http500", 0, "orderTypeList", 2));
    auto code = [&](const char *api) {
        return m_gateway->call(api, {{"userID", "E10001"}}).value("returnCode").toString();
    };
    QCOMPARE(code("inco1List"), QStringLiteral("00"));
    QCOMPARE(code("orderTypeList"), QStringLiteral("99"));
    QCOMPARE(code("orderTypeList"), QStringLiteral("99"));
    QCOMPARE(code("orderTypeList"), QStringLiteral("00"));
    // Worked counts: three orderTypeList calls and one inco1List call make four requests in total,
    // including the two that the fault answered.
    QCOMPARE(m_gateway->requestCount("orderTypeList"), 3);
    QCOMPARE(m_gateway->requestCount("inco1List"), 1);
    QCOMPARE(m_gateway->totalRequests(), 4);
}

void TestGatewayServer::pushEndpoints()
{
    // The push endpoints live on a different path from the JSON envelope and take form-encoded
    // fields, answering in JSON.
    const QUrl registration =
        m_gateway->gatewayUrl().resolved(QUrl("/kovagw/kovaapi.asmx/pushRegistration"));
    auto post = [&](const QByteArray &form) {
        const auto reply = m_gateway->post(
            registration, form, "application/x-www-form-urlencoded",
            {{"Authorization", "Bearer " + m_gateway->sessionFor("demo").toLatin1()}});
        return QJsonDocument::fromJson(reply.body).object();
    };
    const QJsonObject ok = post("token=0AFF12&userId=demo&os=0");
    QCOMPARE(ok.value("returnCode").toString(), QStringLiteral("00"));
    QVERIFY(!ok.value("returnMsg").toString().isEmpty());
    // A missing token and an empty token are both refused with 02.
    QCOMPARE(post("userId=demo&os=0").value("returnCode").toString(), QStringLiteral("02"));
    QCOMPARE(post("token=&userId=demo&os=0").value("returnCode").toString(), QStringLiteral("02"));
    // Percent-encoding and '+' for spaces, as a form posts them.
    QCOMPARE(post("token=AB+CD&userId=%64emo&os=0").value("returnCode").toString(),
             QStringLiteral("00"));
    // A user that does not exist gets no device.
    QCOMPARE(post("token=AB+CD&userId=%E7%8E%8B&os=0").value("returnCode").toString(),
             QStringLiteral("01"));
}

void TestGatewayServer::pushHistoryPages()
{
    const QUrl history =
        m_gateway->gatewayUrl().resolved(QUrl("/kovagw/kovaapi.asmx/userPushHistory"));
    // An empty last id asks for the newest page; any other value asks for notices after that id. A
    // refused page turns into a one-element array holding a string, so the key checks below fail
    // loudly rather than the loop ending quietly.
    auto page = [&](const QString &last) {
        const auto reply = m_gateway->post(
            history, "userId=E10001&lastNewsId=" + last.toUtf8(),
            "application/x-www-form-urlencoded",
            {{"Authorization", "Bearer " + m_gateway->sessionFor("demo").toLatin1()}});
        const QJsonObject json = QJsonDocument::fromJson(reply.body).object();
        return json.value("returnCode").toString() == "00" ? json.value("pushList").toArray()
                                                           : QJsonArray{QJsonValue("refused")};
    };
    QStringList seen;
    QString last;
    // At most ten pages, so a gateway that never returns an empty page cannot loop the test
    // forever.
    for (int pageNo = 0; pageNo < 10; ++pageNo) {
        const QJsonArray notices = page(last);
        if (notices.isEmpty())
            break;
        for (const QJsonValue &v : notices) {
            const QJsonObject notice = v.toObject();
            for (const char *key : {"newsId", "content", "endDate", "startDate", "title",
                                    "sourceId", "uploadImage", "type"})
                QVERIFY2(notice.value(key).isString(), key);
            // No newsId may appear twice across pages, which shows paging resumes after the last
            // id instead of repeating it.
            QVERIFY(!seen.contains(notice.value("newsId").toString()));
            seen << notice.value("newsId").toString();
        }
        // The next page starts from the last id seen so far.
        last = seen.last();
    }
    // More than ten notices means at least one page boundary was crossed.
    QVERIFY2(seen.size() > 10, "the demo history spans more than one page");
    // Newest first: ids fall.
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i].toLongLong() < seen[i - 1].toLongLong());
    // A non-numeric last id must be refused rather than treated as the start.
    QCOMPARE(page("abc").first().toString(), QStringLiteral("refused"));
}

void TestGatewayServer::versionService_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("up to date") << "00";
    QTest::newRow("optional update") << "0022";
    QTest::newRow("forced update") << "0023";
}

void TestGatewayServer::versionService()
{
    QFETCH(QString, code);
    // Each row starts its own gateway, because the answer code is fixed by a start-up option.
    GatewayProcess gateway({"--version-code", code});
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QUrl url =
        gateway.versionServiceUrl().resolved(QUrl("/zuvozEdidGW/api/checkVersion/json"));
    const auto reply =
        gateway.post(url, R"j({"osType":"0","versionNo":"1.0.0(1)","sourceId":"IBOG_PLV"})j");
    const QJsonObject json = QJsonDocument::fromJson(reply.body).object();
    QCOMPARE(json.value("returnCode").toString(), code);
    QVERIFY(json.value("returnMessage").isString());
    if (code == "00") {
        // An up-to-date answer carries no versions object, while both update codes must carry a
        // note and an https download link.
        QVERIFY(!json.contains("versions"));
    } else {
        const QJsonObject versions = json.value("versions").toObject();
        QVERIFY(!versions.value("updateNote").toString().isEmpty());
        QVERIFY(QUrl(versions.value("updateUrl").toString()).scheme() == "https");
    }
    // Not JSON: a refusal, not a crash; the gateway port does not serve it.
    QVERIFY(QJsonDocument::fromJson(gateway.post(url, "x").body).object().value("returnCode") !=
            code);
    // The same path on the gateway port must not exist, so the two services stay apart.
    QCOMPARE(
        gateway
            .post(gateway.gatewayUrl().resolved(QUrl("/zuvozEdidGW/api/checkVersion/json")), "{}")
            .status,
        404);
    // Worked count: the valid check and the non-JSON one reached the version service; the 404 on
    // the gateway port is not counted.
    QCOMPARE(gateway.requestCount("checkVersion"), 2);

    // A fault for every request leaves the version service alone unless it is named.
    const QByteArray check = R"j({"osType":"0","versionNo":"1.0.0","sourceId":"IBOG_PLV"})j";
    // A fault with no API named applies to gateway requests but not to the version service, which
    // still answers 200.
    QVERIFY(gateway.setFault("http500"));
    QCOMPARE(gateway.post(url, check).status, 200);
    // Naming checkVersion with a count of one gives exactly one 500 and then normal service again.
    QVERIFY(gateway.setFault("http500", 0, "checkVersion", 1));
    QCOMPARE(gateway.post(url, check).status, 500);
    QCOMPARE(gateway.post(url, check).status, 200);
}

QTEST_GUILESS_MAIN(TestGatewayServer)
#include "tst_gateway_server.moc"
