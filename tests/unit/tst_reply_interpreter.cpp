/*
 * Checks interpretReply, which turns an HTTP exchange into an ApiStatus. A reply succeeds only
 * when the body is a JSON object with a string returnCode of exactly "00" and a string message.
 * Every other case gets the fixed failure code and one of three fixed messages, chosen by whether
 * the transport failed, the body was empty, the JSON did not parse, or it parsed but was not a
 * proper reply. The first half checks this through table rows, an external parser suite and a
 * ten-megabyte body. The second half requires the one-pass customer-list reading from
 * CustomerService to agree with reading the full tree: same status, same kept JSON and the same
 * customers.
 */
#include "TestPaths.h"
#include "TestPlatform.h"
#include "context/CustomerService.h"
#include "gateway/ReplyInterpreter.h"
#include "model/OrderCustomer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using kova::gateway::ApiStatus;
using kova::gateway::interpretReply;
using kova::gateway::ReplyField;
using kova::gateway::ReplyListReading;
using kova::model::OrderCustomer;
using kova::platform::HttpExchange;
using kova::test::ScriptedTransport;

// Qt Test runs the private slots in declaration order and feeds each slot the rows built by its
// namesake ending in _data.
class TestReplyInterpreter : public QObject
{
    Q_OBJECT

private slots:
    void interprets_data();
    void interprets();
    void jsonSuite_data();
    void jsonSuite();
    void hugeBody();
    void listReadingAgrees_data();
    void listReadingAgrees();
    // Reuses the suite's file list, so both suite tests run over the same files.
    void jsonSuiteInList_data() { jsonSuite_data(); }
    void jsonSuiteInList();
    void textsKeepByteOrderMark();
};

namespace {
// The code and messages the interpreter produces itself whenever it cannot report the server's
// own; rows compare against these exact texts.
const QString failure = QStringLiteral("9999");
// Expected for a failed transport and for an empty body on statuses 200 and 500.
const QString noConnection = QStringLiteral("無法連結伺服器，麻煩稍後再試");
// Expected whenever the body is not one valid JSON document; no JSON is kept then.
const QString unparseable = QStringLiteral("無法解析回覆，請稍候再試");
// Expected for valid JSON that is not an object or lacks a string returnCode or string message;
// the parsed JSON is still kept.
const QString unknown = QStringLiteral("未知的錯誤，請稍候再試");

enum class Json { None, Kept };
} // namespace

void TestReplyInterpreter::interprets_data()
{
    QTest::addColumn<HttpExchange>("exchange");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // keepsJson: whether returnJson holds the parsed document. This holds for any JSON that
    // parsed, refusals and non-objects included.
    QTest::addColumn<bool>("keepsJson");

    // Lets rows leave out the HTTP status, which then defaults to 200.
    const auto raw = [](const char *body, int status = 200) {
        return ScriptedTransport::raw(body, status);
    };

    QTest::newRow("success with returnMsg")
        << raw(R"({"returnCode":"00","returnMsg":"OK"})") << true << "00"
        << "OK" << true;
    QTest::newRow("success with returnMessage")
        << raw(R"({"returnCode":"00","returnMessage":"OK"})") << true << "00"
        << "OK" << true;
    // When both message keys are present, returnMsg is read and returnMessage is ignored.
    QTest::newRow("returnMsg wins over returnMessage")
        << raw(R"({"returnCode":"00","returnMsg":"A","returnMessage":"B"})") << true << "00"
        << "A" << true;
    // returnMsg wins as soon as the key exists, even with a null value. A null is not a string, so
    // the reply fails as unknown instead of falling back to returnMessage.
    QTest::newRow("returnMsg null hides returnMessage")
        << raw(R"({"returnCode":"00","returnMsg":null,"returnMessage":"OK"})") << false << failure
        << unknown << true;
    // returnCode must be a JSON string; the number 0 is never compared with "00".
    QTest::newRow("numeric return code")
        << raw(R"({"returnCode":0,"returnMsg":"OK"})") << false << failure << unknown << true;
    QTest::newRow("other code keeps server text")
        << raw(R"({"returnCode":"01","returnMsg":"帳號或密碼錯誤"})") << false << "01"
        << "帳號或密碼錯誤" << true;
    // Success needs the exact text "00". Codes that are numerically equal or padded are passed on
    // as the server's own code and message.
    QTest::newRow("code 0 is not success")
        << raw(R"({"returnCode":"0","returnMsg":"x"})") << false << "0"
        << "x" << true;
    QTest::newRow("code 000 is not success")
        << raw(R"({"returnCode":"000","returnMsg":"x"})") << false << "000"
        << "x" << true;
    QTest::newRow("code with space is not success")
        << raw(R"({"returnCode":"00 ","returnMsg":"x"})") << false << "00 "
        << "x" << true;
    // A missing code or a missing message fails the reply with the local code, even when the other
    // field says success.
    QTest::newRow("missing code") << raw(R"({"returnMsg":"OK"})") << false << failure << unknown
                                  << true;
    QTest::newRow("missing message")
        << raw(R"({"returnCode":"00"})") << false << failure << unknown << true;
    // A message of the wrong type counts as missing.
    QTest::newRow("message is a number")
        << raw(R"({"returnCode":"00","returnMessage":5})") << false << failure << unknown << true;
    // Only a top-level object can be a reply. Other valid JSON fails as unknown, yet returnJson
    // still keeps it.
    QTest::newRow("array instead of object")
        << raw(R"([{"returnCode":"00","returnMsg":"OK"}])") << false << failure << unknown << true;
    QTest::newRow("number instead of object") << raw("42") << false << failure << unknown << true;
    QTest::newRow("string instead of object")
        << raw(R"("00")") << false << failure << unknown << true;
    QTest::newRow("null") << raw("null") << false << failure << unknown << true;
    // The HTTP status does not decide the outcome when the body is JSON, so a 500 carrying "00"
    // counts as success.
    QTest::newRow("HTTP 500 with JSON is read like any reply")
        << raw(R"({"returnCode":"99","returnMsg":"SAP down"})", 500) << false << "99"
        << "SAP down" << true;
    QTest::newRow("HTTP 500 with success JSON")
        << raw(R"({"returnCode":"00","returnMsg":"OK"})", 500) << true << "00"
        << "OK" << true;
    // A body that is not JSON gives unparseable whatever the status, and keeps no JSON.
    QTest::newRow("HTML error page") << raw("<html><body>502 Bad Gateway</body></html>", 502)
                                     << false << failure << unparseable << false;
    QTest::newRow("truncated JSON")
        << raw(R"({"returnCode":"00","retur)") << false << failure << unparseable << false;
    QTest::newRow("trailing garbage") << raw(R"({"returnCode":"00","returnMsg":"OK"} x)") << false
                                      << failure << unparseable << false;
    // Parsing is strict: "2." without fraction digits, a raw tab inside a string and a lone 0xff
    // byte are each refused.
    QTest::newRow("number without fraction digits")
        << raw(R"({"returnCode":"00","returnMsg":"OK","n":2.})") << false << failure << unparseable
        << false;
    QTest::newRow("raw control character in string")
        << raw("{\"returnCode\":\"00\",\"returnMsg\":\"a\tb\"}") << false << failure << unparseable
        << false;
    QTest::newRow("invalid UTF-8") << raw("{\"returnCode\":\"00\",\"returnMsg\":\"\xff\"}") << false
                                   << failure << unparseable << false;
    // Qt would drop the U+FEFF and keep the key unfindable under its own name.
    QTest::newRow("key starting with U+FEFF")
        << raw("{\"returnCode\":\"00\",\"returnMsg\":\"OK\",\"\xEF\xBB\xBF"
               "a\":1}")
        << false << failure << unparseable << false;
    // A key that starts with U+FEFF makes the whole reply unparseable. Here it would otherwise
    // hide the only returnCode.
    QTest::newRow("U+FEFF key hiding the return code")
        << raw("{\"\xEF\xBB\xBFreturnCode\":\"00\",\"returnMsg\":\"OK\"}") << false << failure
        << unparseable << false;
    // The refusal holds at any depth, here in an object inside an array inside the reply.
    QTest::newRow("U+FEFF key deep inside") << raw("{\"returnCode\":\"00\",\"returnMsg\":\"OK\","
                                                   "\"list\":[{\"x\":{\"\xEF\xBB\xBF\":2}}]}")
                                            << false << failure << unparseable << false;
    // The escaped form at the start of a key is refused just like the raw bytes.
    QTest::newRow("U+FEFF escaped in a key")
        << raw(R"({"returnCode":"00","returnMsg":"OK","\ufeffa":1})") << false << failure
        << unparseable << false;
    // Only the first position of a key is refused. A U+FEFF at the start of a value, or later in a
    // key, stays in the text as a character.
    QTest::newRow("U+FEFF inside a key or value is kept")
        << raw("{\"returnCode\":\"00\",\"returnMsg\":\"\xEF\xBB\xBFOK\",\"a\xEF\xBB\xBF\":1}")
        << true << "00" << QStringLiteral("\uFEFFOK") << true;
    QTest::newRow("U+FEFF escaped at the start of a value is kept")
        << raw(R"({"returnCode":"00","returnMsg":"\ufeffOK"})") << true << "00"
        << QStringLiteral("\uFEFFOK") << true;
    // An empty body means noConnection on 200 and 500, but on 204 it is unparseable, so this case
    // depends on the status.
    QTest::newRow("empty body") << raw("") << false << failure << noConnection << false;
    QTest::newRow("empty body on 500") << raw("", 500) << false << failure << noConnection << false;
    QTest::newRow("empty body on 204") << raw("", 204) << false << failure << unparseable << false;
    // Whitespace is not treated as empty; it fails parsing.
    QTest::newRow("whitespace only") << raw("  \n") << false << failure << unparseable << false;
    // A failed exchange gives noConnection and keeps no JSON.
    QTest::newRow("transport error")
        << ScriptedTransport::failure() << false << failure << noConnection << false;
}

// All four ApiStatus fields are compared; returnJson is checked only for presence, not for its
// content.
void TestReplyInterpreter::interprets()
{
    QFETCH(HttpExchange, exchange);
    QFETCH(bool, success);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, keepsJson);

    const ApiStatus status = interpretReply(exchange);
    QCOMPARE(status.isSuccess, success);
    QCOMPARE(status.returnCode, code);
    QCOMPARE(status.message, message);
    QCOMPARE(status.returnJson.has_value(), keepsJson);
}

// A peer's parser suite as reply bodies: valid JSON that is not a proper reply is an
// unknown error, invalid JSON is unparseable, and nothing crashes or hangs.
void TestReplyInterpreter::jsonSuite_data()
{
    QTest::addColumn<QString>("path");
    // The suite lives beside the repository (../shared/testdata); KOVA_JSON_SUITE may point
    // elsewhere.
    const QByteArray override = qgetenv("KOVA_JSON_SUITE");
    // The environment variable wins when it is set and not empty; otherwise the path comes from
    // TestPaths.
    const QDir dir(override.isEmpty() ? kova::test::jsonSuitePath()
                                      : QString::fromLocal8Bit(override));
    // Sorting by name keeps the row order stable between runs.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        // Loud on purpose: a fresh clone without the suite beside it must not pass
        // quietly as if the suite had run.
        const QString missing =
            QStringLiteral("*** JSON TEST SUITE MISSING: no *.json at %1 — jsonSuite did NOT run. "
                           "Put JSONTestSuite's test_parsing there or set KOVA_JSON_SUITE. ***")
                .arg(dir.path());
        qWarning("%s", qPrintable(missing));
        // QSKIP in a _data function skips the whole jsonSuite test, so no rows are added.
        QSKIP(qPrintable(missing));
    }
    // One row per file, named after the file.
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

void TestReplyInterpreter::jsonSuite()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray body = file.readAll();
    const QString name = QFileInfo(path).fileName();

    // Every file must fail with the local code, so no suite file may pass as a reply.
    const ApiStatus status = interpretReply(ScriptedTransport::raw(body));
    QVERIFY(!status.isSuccess);
    QCOMPARE(status.returnCode, failure);
    // Empty files meet the empty-body rule before parsing, giving noConnection as in the table
    // above.
    if (body.isEmpty()) {
        QCOMPARE(status.message, noConnection);
    } else if (name.startsWith(QLatin1String("y_"))) {
        QCOMPARE(status.message, unknown);
        QVERIFY(status.returnJson.has_value());
    } else if (name.startsWith(QLatin1String("n_"))) {
        QCOMPARE(status.message, unparseable);
        QVERIFY(!status.returnJson.has_value());
    } else {
        QVERIFY(status.message == unknown || status.message == unparseable);
    }
}

void TestReplyInterpreter::hugeBody()
{
    // Ten megabytes of data around a proper reply.
    QJsonArray rows;
    // The character takes three bytes in UTF-8, so a row is 600 bytes. 16,000 rows give about 9.6
    // million bytes plus quotes and commas, above the 9,000,000 checked below.
    const QString filler(200, QChar(u'水'));
    for (int i = 0; i < 16'000; ++i)
        rows.append(filler);
    const QJsonObject reply{{"returnCode", "00"}, {"returnMsg", "OK"}, {"rows", rows}};
    const HttpExchange ex = ScriptedTransport::json(reply);
    QVERIFY(ex.body.size() > 9'000'000);
    const ApiStatus status = interpretReply(ex);
    QVERIFY(status.isSuccess);
    // The whole rows array survives in the kept object, not only the status fields.
    QCOMPARE(status.object().value("rows").toArray().size(), 16'000);

    QByteArray cut = ex.body;
    // Dropping the last three bytes leaves the document unclosed, so the same large body must fail
    // as unparseable.
    cut.chop(3);
    QCOMPARE(interpretReply(ScriptedTransport::raw(cut)).message, unparseable);
}

// The generated main only needs the class declaration, so slot bodies defined further down still
// run.
QTEST_GUILESS_MAIN(TestReplyInterpreter)
#include "tst_reply_interpreter.moc"

namespace {
// Reads a reply both ways: the tree every operation gets, then the customers from it,
// and the one pass that hands the customers over while reading.
struct BothWays
{
    // tree comes from the plain interpreter, pass from the interpreter given the customer-list
    // reading.
    ApiStatus tree, pass;
    // fromTree decodes custList from the kept tree; fromPass is what the reading stored into its
    // table while parsing.
    QList<OrderCustomer> fromTree, fromPass;

    explicit BothWays(const QByteArray &body)
    {
        tree = interpretReply(ScriptedTransport::raw(body));
        // Customers are taken from the tree whenever the JSON parsed, refusals included. A
        // custList that is not an array yields nothing, because toArray then returns an empty
        // array.
        if (tree.returnJson)
            for (const QJsonValue &entry : tree.object().value("custList").toArray())
                fromTree.append(OrderCustomer::fromJson(entry));
        // The customer store's own reading, as the app reads the list.
        auto read = std::make_shared<kova::context::CustomerTable>();
        // The reading is bound to this shared table; interpretReply hands the custList entries to
        // it while parsing.
        const ReplyListReading reading = kova::context::CustomerService::customerListReading(read);
        pass = interpretReply(ScriptedTransport::raw(body), reading);
        // QCOMPARE on the lists needs the table to keep the list's order.
        fromPass = QList<OrderCustomer>(read->begin(), read->end());
    }
};
} // namespace

void TestReplyInterpreter::listReadingAgrees_data()
{
    QTest::addColumn<QByteArray>("body");
    // customers: how many entries both readings must yield.
    QTest::addColumn<int>("customers");
    // The head of a successful reply, spliced into most bodies after "{".
    const QByteArray ok = R"("returnCode":"00","returnMsg":"OK")";
    QTest::newRow("plain") << "{" + ok +
                                  R"(,"custList":[{"kunnr":"C1","name1":"台北"},{"kunnr":"C2"}]})"
                           << 2;
    // Unicode escapes, escaped quotes, a newline and a surrogate pair must decode the same way in
    // both readers.
    QTest::newRow("escapes")
        << "{" + ok + R"(,"custList":[{"name1":"\u53f0\u5317 \"A\"\n","kunnr":"\ud83d\ude00"}]})"
        << 1;
    // Raw and escaped U+FEFF at the start of values stay part of the text in both readers.
    QTest::newRow("texts starting with U+FEFF") << "{" + ok +
                                                       ",\"custList\":[{\"kunnr\":\"\xEF\xBB\xBF"
                                                       "C1\",\"name1\":\"\\ufeff\\ufeff台北\"}]}"
                                                << 1;
    QTest::newRow("texts starting with an escaped U+FEFF only")
        << "{" + ok + R"(,"custList":[{"kunnr":"\ufeffC1","name1":"\uFEFF台北"}]})" << 1;
    // Whitespace between tokens, CR and tab included, must not change the entry.
    QTest::newRow("space around texts")
        << "{" + ok + ",\"custList\":[ { \"kunnr\" : \"C1\" ,\n\t\"name1\":\"台北\"\r\n} ]}" << 1;
    // The same text appears in several members and entries, and in one entry as both kunnr and
    // another member. The pass must keep every member's own value.
    QTest::newRow("shared codes, same bytes as other texts")
        << "{" + ok +
               R"(,"custList":[{"kunnr":"1000","bukrs":"1000","city1":"台北市","name1":"台北市"},)"
               R"({"kunnr":"C2","bukrs":"1000","city1":"新北市","lzone":"1000"},)"
               R"({"kunnr":"C3","bukrs":"","city1":"台北市","lzone":"\u53f0"}]})"
        << 3;
    {
        // More distinct codes than the table of shared ones holds: slots are reused.
        QByteArray entries;
        // 5000 entries, with lzone cycling through 3000 values and bzirk through 7, so codes recur
        // after their slots were reused.
        for (int i = 0; i < 5000; ++i)
            entries += (i ? "," : "") + QByteArray(R"({"kunnr":"C)") + QByteArray::number(i) +
                       R"(","lzone":"Z)" + QByteArray::number(i % 3000) + R"(","bzirk":"TW)" +
                       QByteArray::number(i % 7) + "\"}";
        QTest::newRow("many codes") << "{" + ok + ",\"custList\":[" + entries + "]}" << 5000;
    }
    // custList may come before returnCode; the pass must still store it.
    QTest::newRow("list before the code") << R"({"custList":[{"kunnr":"C1"}],)" + ok + "}" << 1;
    // With a duplicated key the later custList replaces the earlier one, as in the tree, so only
    // C2 and C3 count.
    QTest::newRow("list twice, last counts")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1"}],"custList":[{"kunnr":"C2"},{"kunnr":"C3"}]})"
        << 2;
    // With kunnr given twice, both readings must keep the same one of the two values.
    QTest::newRow("member twice in an entry")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1","kunnr":7}]})" << 1;
    // Members of the wrong type still produce one entry, decoded the same way by both.
    QTest::newRow("wrong kinds of values")
        << "{" + ok +
               R"(,"custList":[{"kunnr":1,"name1":null,"city1":{"a":[1,2]},"vkorg":true,"x":"y"}]})"
        << 1;
    // Every array element yields a customer, non-objects included, so five elements give five.
    QTest::newRow("entries that are not objects")
        << "{" + ok + R"(,"custList":[1,"a",null,[],{"kunnr":"C1"}]})" << 5;
    // A custList that is an object yields no customers.
    QTest::newRow("list not an array") << "{" + ok + R"(,"custList":{"kunnr":"C1"}})" << 0;
    QTest::newRow("empty list") << "{" + ok + R"(,"custList":[]})" << 0;
    QTest::newRow("no list") << "{" + ok + "}" << 0;
    // Customers are read even when the reply is a refusal.
    QTest::newRow("refusal with list")
        << QByteArray(R"({"returnCode":"99","returnMsg":"SAP 無回應","custList":[{"kunnr":"C1"}]})")
        << 1;
    // A numeric returnCode fails the reply, but the list is still read; here it is empty.
    QTest::newRow("code not a string")
        << QByteArray(R"({"returnCode":0,"returnMsg":"OK","custList":[]})") << 0;
    QTest::newRow("returnMessage instead")
        << QByteArray(R"({"returnCode":"00","returnMessage":"OK","custList":[]})") << 0;
    // The full reader refuses integers beyond 64 bits, so the whole reply is unreadable.
    QTest::newRow("big integer elsewhere")
        << "{" + ok + R"(,"n":123456789012345678901234567890,"custList":[{"kunnr":"C1"}]})" << 0;
    // An oversize integer inside an entry makes the whole reply unreadable too, dropping even the
    // valid C1.
    QTest::newRow("big integer in an entry")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1","n":123456789012345678901234567890}]})" << 0;
    // Twenty-odd digits with a fraction: both readers read the same double.
    QTest::newRow("long decimal elsewhere")
        << "{" + ok + R"(,"n":44444444444444444444.444444444444443,"custList":[]})" << 0;
    QTest::newRow("long decimal in an entry")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1","n":44444444444444444444.444444444444443}]})"
        << 1;
    // Valid JSON with only an empty key: no list and no reply fields.
    QTest::newRow("long decimal alone")
        << QByteArray(R"({"":44444444444444444444.444444444444443})") << 0;
    // A key starting with U+FEFF inside an entry makes the reply unparseable, so no customer is
    // stored.
    QTest::newRow("byte order mark key in an entry")
        << "{" + ok + ",\"custList\":[{\"\xEF\xBB\xBFkunnr\":\"C1\"}]}" << 0;
    // A text left unread in an entry must not let what follows it through.
    QTest::newRow("junk after a text, brackets unbalanced")
        << QByteArray(R"({"returnCode":"00","returnMsg":"ok","custList":[{"kunnr":"0000100001",)"
                      R"("name1":"x":[[[[[[[[[[[]]]]]]]]]]]]}]})")
        << 0;
    // The error follows a string, and the brackets after it balance, so the pass must still refuse
    // instead of skipping ahead.
    QTest::newRow("junk after a text, brackets balanced")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1","name1":"x":[[]]}]})" << 0;
    QTest::newRow("colon and number after a text")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1","name1":"x":1}]})" << 0;
    // Each of these rows breaks the grammar right after a string; the pass must refuse the reply
    // as the full reader does.
    QTest::newRow("two texts in a row") << "{" + ok + R"(,"custList":[{"kunnr":"C1" "x"}]})" << 0;
    QTest::newRow("text closed by a bracket") << "{" + ok + R"(,"custList":[{"kunnr":"C1"]]})" << 0;
    QTest::newRow("extra closing after a text")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1"}}]})" << 0;
    QTest::newRow("junk after the last text of the last entry")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1"},{"kunnr":"C2":{}}]})" << 0;
    // Errors outside or inside the list that the full reader refuses must also leave the pass with
    // no customers.
    QTest::newRow("trailing garbage") << "{" + ok + R"(,"custList":[]} x)" << 0;
    QTest::newRow("truncated in the list")
        << "{" + ok + R"(,"custList":[{"kunnr":"C1"},{"kun)" << 0;
    QTest::newRow("bad number in an entry") << "{" + ok + R"(,"custList":[{"n":2.}]})" << 0;
    QTest::newRow("raw control character")
        << "{" + ok + ",\"custList\":[{\"kunnr\":\"C\x01\"}]}" << 0;
    QTest::newRow("invalid UTF-8") << "{" + ok + ",\"custList\":[{\"kunnr\":\"C\xC3\x28\"}]}" << 0;
    // A top-level array parses but is no reply, and no list is read from it.
    QTest::newRow("top-level array") << QByteArray(R"([{"custList":[]}])") << 0;
    QTest::newRow("html") << QByteArray("<html><body>502</body></html>") << 0;
}

void TestReplyInterpreter::listReadingAgrees()
{
    QFETCH(QByteArray, body);
    QFETCH(int, customers);
    const BothWays read(body);
    // The pass must report the same status fields as the tree.
    QCOMPARE(read.pass.isSuccess, read.tree.isSuccess);
    QCOMPARE(read.pass.returnCode, read.tree.returnCode);
    QCOMPARE(read.pass.message, read.tree.message);
    QCOMPARE(read.pass.returnJson.has_value(), read.tree.returnJson.has_value());
    // Customers must match field by field and in order.
    QCOMPARE(read.fromPass, read.fromTree);
    QCOMPARE(read.fromPass.size(), customers);
    // The list went to the reader and is not kept a second time.
    QVERIFY(!read.pass.object().contains("custList"));
    // For a parsed object, the pass keeps everything except custList: the tree without custList
    // equals what pass kept.
    if (read.tree.returnJson && read.tree.returnJson->isObject()) {
        QJsonObject rest = read.tree.object();
        rest.remove("custList");
        QCOMPARE(read.pass.object(), rest);
    }
}

// Every file of the suite as the entry of a customer list: the one pass takes and
// refuses exactly what the full reader does.
void TestReplyInterpreter::jsonSuiteInList()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's bytes become the contents of custList's array, so the list reader, not the
    // top-level parser, meets them.
    const QByteArray body =
        R"({"returnCode":"00","returnMsg":"OK","custList":[)" + file.readAll() + "]}";
    const BothWays read(body);
    // Matching message and success covers both accepting and refusing each file.
    QCOMPARE(read.pass.message, read.tree.message);
    QCOMPARE(read.pass.isSuccess, read.tree.isSuccess);
    QCOMPARE(read.fromPass, read.fromTree);
}

// A U+FEFF that starts a text is part of it, read either way.
void TestReplyInterpreter::textsKeepByteOrderMark()
{
    // The message starts with one raw U+FEFF, kunnr with two raw ones and name1 with an escaped
    // one.
    const BothWays read("{\"returnCode\":\"00\",\"returnMsg\":\"\xEF\xBB\xBFOK\",\"custList\":[{"
                        "\"kunnr\":\"\xEF\xBB\xBF\xEF\xBB\xBF"
                        "C1\",\"name1\":\"\\ufeff台北\"}]}");
    QCOMPARE(read.tree.message, QStringLiteral("\uFEFFOK"));
    QCOMPARE(read.pass.message, QStringLiteral("\uFEFFOK"));
    QCOMPARE(read.fromPass.size(), 1);
    // Neither leading mark is stripped, not even the doubled raw pair.
    QCOMPARE(read.fromPass.first().kunnr, QStringLiteral("\uFEFF\uFEFFC1"));
    QCOMPARE(read.fromPass.first().name1, QStringLiteral("\uFEFF台北"));
    QCOMPARE(read.fromTree, read.fromPass);
}
