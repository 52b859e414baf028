/*
 * Tests the update check run through the test app's fake clock, transport, alerts and URL opener:
 * the request body it posts, how the shown version string is built, how runs are throttled, when
 * update alerts appear for each return code, which update address is kept, and how failed replies
 * become status messages. Each test calls run(), answers the request it sent with a scripted
 * reply, and calls drainEvents so the reply is handled before anything is checked. The statusOf
 * and versionString checks call those functions directly, without a run.
 */
#include "TestPlatform.h"
#include "gateway/VersionCheck.h"

#include <QJsonDocument>
#include <QTest>

using namespace kova;
using namespace kova::test;

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void requestBody();
    void versionString_data();
    void versionString();
    void timeline_data();
    void timeline();
    void updateButtonOpensAddress();
    void unusableAddressKeepsPrevious();
    void replyStatus_data();
    void replyStatus();
};

namespace {
// Builds an update reply whose versions object always carries updateUrl; passing std::nullopt for
// the note leaves the updateNote key out, which the alert then shows as an empty message.
QJsonObject announce(const char *code, std::optional<QString> note = QString("新版上線"),
                     QString url = "https://apps.kova.example/order")
{
    QJsonObject versions{{"updateUrl", url}};
    if (note)
        versions.insert("updateNote", *note);
    return {{"returnCode", code}, {"returnMessage", "update"}, {"versions", versions}};
}
} // namespace

void TestVersionCheck::requestBody()
{
    TestApp app;
    app.context->versionCheck().run();
    // One run posts exactly one request, before any reply.
    QCOMPARE(app.transport.sent.size(), size_t(1));
    const auto &req = app.transport.sent[0].request;
    QCOMPARE(req.url, QUrl("https://ver.test/zuvozEdidGW/api/checkVersion/json"));
    // The body is compared as parsed JSON, so key order and spacing in the sent bytes do not
    // matter; versionNo joins the app's version and build as version(build).
    QCOMPARE(QJsonDocument::fromJson(req.body).object(),
             (QJsonObject{{"osType", "0"}, {"versionNo", "1.2.0(7)"}, {"sourceId", "IBOG_PLV"}}));
}

// The shown string always starts with the prefix; a missing build drops the parentheses, a missing
// version leaves just the parenthesised build.
void TestVersionCheck::versionString_data()
{
    QTest::addColumn<std::optional<QString>>("version");
    QTest::addColumn<std::optional<QString>>("build");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << std::optional<QString>("1.2.0") << std::optional<QString>("7")
                          << "UAT 1.2.0(7)";
    QTest::newRow("no build") << std::optional<QString>("1.2.0") << std::optional<QString>()
                              << "UAT 1.2.0";
    QTest::newRow("no version") << std::optional<QString>() << std::optional<QString>("7")
                                << "UAT (7)";
}

void TestVersionCheck::versionString()
{
    QFETCH(std::optional<QString>, version);
    QFETCH(std::optional<QString>, build);
    QFETCH(QString, expected);
    FixedBuildInfo info;
    info.version = version;
    info.build = build;
    QCOMPARE(gateway::versionString(info), expected);
}

// Each step: advance the clock, run the check, maybe answer the request it sent;
// then compare the requests sent so far and the alerts shown so far.
void TestVersionCheck::timeline_data()
{
    // Seconds added to the clock before each run, counted from the step before, not from the
    // start.
    QTest::addColumn<QList<double>>("advance");
    QTest::addColumn<QStringList>("answers"); // "" = no answer, "-" = request not expected
    QTest::addColumn<QList<int>>("requests");
    QTest::addColumn<QList<QStringList>>("alerts");

    const QStringList optional{"取消", "立刻更新"};
    const QStringList forced{"立刻更新"};

    QTest::newRow("00 changes nothing") << QList<double>{0, 10} << QStringList{"00", "-"}
                                        << QList<int>{1, 1} << QList<QStringList>{};
    // Runs at t = 0, 1800 and 1800.5: the first sends, the one at exactly 1800 s sends nothing,
    // and the one half a second later does, so the gap must exceed 1800 s; an unanswered request
    // still counts.
    QTest::newRow("throttle: one request per 1800 s")
        << QList<double>{0, 1800, 0.5} << QStringList{"", "-", ""} << QList<int>{1, 1, 2}
        << QList<QStringList>{};
    // Runs at t = 0, 100, 1800 and 1801: only the first and last send, and each 0022 reply shows
    // the optional alert once, so two in all.
    QTest::newRow("0022 shown once until the next reply")
        << QList<double>{0, 100, 1700, 1} << QStringList{"0022", "-", "-", "0022"}
        << QList<int>{1, 1, 1, 2} << QList<QStringList>{optional, optional};
    // One reply and three runs give three forced alerts: the state from one 0023 reply brings the
    // alert back at each later run, with no new request.
    QTest::newRow("0023 shown on every run")
        << QList<double>{0, 100, 100} << QStringList{"0023", "-", "-"} << QList<int>{1, 1, 1}
        << QList<QStringList>{forced, forced, forced};
    // An unknown code at the second reply must add no optional alert; the forced alert is still
    // the only kind shown, two in all.
    QTest::newRow("unknown code keeps state")
        << QList<double>{0, 1801} << QStringList{"0023", "0099"} << QList<int>{1, 2}
        << QList<QStringList>{forced, forced};
    QTest::newRow("00 never lifts a forced update")
        << QList<double>{0, 1801} << QStringList{"0023", "00"} << QList<int>{1, 2}
        << QList<QStringList>{forced, forced};
}

void TestVersionCheck::timeline()
{
    QFETCH(QList<double>, advance);
    QFETCH(QStringList, answers);
    QFETCH(QList<int>, requests);
    QFETCH(QList<QStringList>, alerts);

    TestApp app;
    for (int i = 0; i < advance.size(); ++i) {
        app.clock.advance(advance[i]);
        app.context->versionCheck().run();
        QCOMPARE(int(app.transport.sent.size()), requests[i]);
        // An empty answer leaves the request unanswered; "-" is only a marker that no request went
        // out, so nothing is replied.
        if (answers[i] != "-" && !answers[i].isEmpty()) {
            if (answers[i] == "00")
                app.transport.replyJson({{"returnCode", "00"}, {"returnMessage", "最新版本"}});
            else
                app.transport.replyJson(announce(qPrintable(answers[i])));
            // Lets the queued reply be handled before the next clock step, or the next run would
            // see the old state.
            drainEvents();
        }
    }
    // Alerts pile up across all steps, so the whole list is compared once at the end.
    QCOMPARE(app.alerts.shown.size(), alerts.size());
    for (int i = 0; i < alerts.size(); ++i) {
        QCOMPARE(app.alerts.shown[i].title, QString("有新版本"));
        QCOMPARE(app.alerts.buttonTitles(i), alerts[i]);
    }
}

void TestVersionCheck::updateButtonOpensAddress()
{
    TestApp app;
    app.context->versionCheck().run();
    app.transport.replyJson(announce("0022", std::nullopt));
    drainEvents();
    QCOMPARE(app.alerts.shown.size(), 1);
    // The note is left out of the announce reply, hence the empty message.
    QCOMPARE(app.alerts.shown[0].message, QString()); // no note: empty message
    QVERIFY(app.alerts.tap("立刻更新"));
    QCOMPARE(app.urls.opened, QList<QUrl>{QUrl("https://apps.kova.example/order")});
}

void TestVersionCheck::unusableAddressKeepsPrevious()
{
    TestApp app;
    app.context->versionCheck().run();
    app.transport.replyJson(announce("0023"));
    drainEvents();
    // Each bad address arrives 1801 s after the last request, so every run sends a fresh request
    // and each reply is handled.
    for (const char *bad : {"not a url at all", "javascript:alert(1)", "file:///etc/passwd", ""}) {
        app.clock.advance(1801);
        app.context->versionCheck().run();
        app.transport.replyJson(announce("0023", QString("x"), bad));
        drainEvents();
    }
    QVERIFY(app.alerts.tap("立刻更新"));
    // After all four unusable replies, the button still opens the address from the first 0023
    // reply.
    QCOMPARE(app.urls.opened, QList<QUrl>{QUrl("https://apps.kova.example/order")});
}

void TestVersionCheck::replyStatus_data()
{
    QTest::addColumn<kova::platform::HttpExchange>("exchange");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("json");
    // The three rows without a usable JSON body give no returnJson; the two JSON rows keep the
    // parsed reply.
    QTest::newRow("transport") << ScriptedTransport::failure() << "無法連結伺服器" << false;
    QTest::newRow("no body") << ScriptedTransport::raw("") << "無回應伺服器" << false;
    QTest::newRow("not JSON") << ScriptedTransport::raw("<html/>") << "解析回傳錯誤" << false;
    QTest::newRow("code without message")
        << ScriptedTransport::json({{"returnCode", "0022"}}) << "未知的錯誤，請稍候再試" << true;
    QTest::newRow("code with message")
        << ScriptedTransport::json({{"returnCode", "0022"}, {"returnMessage", "有更新"}})
        << "有更新" << true;
}

void TestVersionCheck::replyStatus()
{
    QFETCH(kova::platform::HttpExchange, exchange);
    QFETCH(QString, message);
    QFETCH(bool, json);
    const gateway::ApiStatus s = gateway::VersionCheck::statusOf(exchange);
    // No row counts as success, not even a parsed 0022 reply that comes with its own message.
    QVERIFY(!s.isSuccess);
    QCOMPARE(s.message, message);
    QCOMPARE(s.returnJson.has_value(), json);
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_version_check.moc"
