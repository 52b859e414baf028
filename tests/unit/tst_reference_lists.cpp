/*
 * Tests context::ReferenceLists: it fetches each kind of reference list from the gateway, keeps
 * the entries in memory and gives later callers the same list without a new request. A fetch
 * already under way is shared by every caller. A refused or unusable reply is not kept. Warm-up
 * replies meant for an earlier login are dropped, and reply text is decoded by its content type.
 * The Lists fixture points the transport's autoReply at a per-API answer table, so a test can
 * change one list's answer midway. load() runs a load the way a screen does and reads memory back
 * through inMemory, whose texts the tests compare with goodEntries for the matching goodReply.
 */
#include "TestPlatform.h"
#include "context/ReferenceLists.h"
#include "shell/LoginViewController.h"

#include <QJsonArray>
#include <QTest>

using namespace kova;
using namespace kova::test;
using context::ReferenceListKind;

namespace {

// A list as comparable texts, one per entry, fields joined by "|".
using Texts = std::optional<QStringList>;

template <typename Record, typename Show>
Texts texts(const std::optional<QList<Record>> &list, Show show)
{
    // An absent list stays absent, so tests can tell "nothing kept" apart from "kept but empty".
    if (!list)
        return std::nullopt;
    QStringList out;
    for (const Record &r : *list)
        out << show(r);
    return out;
}

// The list of that kind the reference lists hold in memory.
Texts inMemory(const context::ReferenceLists &lists, context::ReferenceListKind kind)
{
    switch (kind) {
    case context::ReferenceListKind::Inco1:
        return texts(lists.inco1List(),
                     [](const model::Inco1 &r) { return r.inco1 + '|' + r.bezei; });
    case context::ReferenceListKind::Transport:
        return texts(lists.transportList(),
                     [](const model::Transport &r) { return r.transID + '|' + r.transName; });
    case context::ReferenceListKind::OrderType:
        return texts(lists.orderTypeList(), [](const model::OrderType &r) {
            return QStringList{r.otCode, r.otName, r.orderType, r.bukrs}.join('|');
        });
    case context::ReferenceListKind::Tvstz:
        return texts(lists.tvstzList(), [](const model::Tvstz &r) {
            return QStringList{r.vkorg, r.tvstzId, r.tvstzName}.join('|');
        });
    case context::ReferenceListKind::NoticeGroup:
        return texts(lists.noticeGroupList(),
                     [](const model::NoticeGroup &r) { return r.userId + '|' + r.userName; });
    // Inco2 has no in-memory accessor here, so it always reads as absent.
    case context::ReferenceListKind::Inco2:
        break;
    }
    return std::nullopt;
}

// Loads a list as a screen does, lets the replies in, and gives what is in memory then.
// Anything but exactly one completion shows as a list saying so.
Texts load(context::ReferenceLists &lists, context::ReferenceListKind kind, bool dropping = false)
{
    // Counted so a completion that never fires, or fires twice, shows up as a failed comparison.
    int completions = 0;
    // Drop makes the load ask the gateway even when a list is kept. A null receiver means no
    // object whose deletion could cancel the callback.
    lists.loadList(kind, dropping ? context::Cache::Drop : context::Cache::Keep, nullptr,
                   [&completions] { ++completions; });
    drainEvents();
    // For example "0 completions" becomes a one-entry list that equals no expected list, so the
    // failure shows the count.
    if (completions != 1)
        return QStringList{QStringLiteral("%1 completions").arg(completions)};
    return inMemory(lists, kind);
}

// The five kinds that inMemory can read; Inco2 is left out because it has no accessor.
const QList<context::ReferenceListKind> listsWithMemory = {
    context::ReferenceListKind::Inco1, context::ReferenceListKind::Transport,
    context::ReferenceListKind::OrderType, context::ReferenceListKind::Tvstz,
    context::ReferenceListKind::NoticeGroup};

// A good reply for each list, and the entries it gives.
QJsonObject goodReply(context::ReferenceListKind kind)
{
    // A return code of exactly the string "00" is the one these tests treat as success.
    QJsonObject reply{{"returnCode", "00"}, {"returnMsg", "查詢成功"}};
    switch (kind) {
    case context::ReferenceListKind::Inco1:
        reply.insert("inco1List", QJsonArray{QJsonObject{{"inco1", "FH"}, {"bezei", "自提"}},
                                             QJsonObject{{"inco1", "CIF"}, {"bezei", "送到"}}});
        break;
    case context::ReferenceListKind::Inco2:
        reply.insert("inco2List", QJsonArray{QJsonObject{{"inco2", "000"}}});
        break;
    case context::ReferenceListKind::Transport:
        reply.insert("transportList",
                     QJsonArray{QJsonObject{{"transID", "T1"}, {"transName", "散裝車"}}});
        break;
    case context::ReferenceListKind::OrderType:
        reply.insert(
            "orderTypeList",
            QJsonArray{QJsonObject{
                {"otCode", "ZOR"}, {"otName", "一般訂單"}, {"orderType", "1"}, {"bukrs", "1000"}}});
        break;
    case context::ReferenceListKind::Tvstz:
        // Shipping points and notice groups both come under the generic key "list".
        reply.insert(
            "list",
            QJsonArray{
                QJsonObject{{"vkorg", "1100"}, {"tvstzId", "1101"}, {"tvstzName", "台北廠"}},
                QJsonObject{{"vkorg", "1100"}, {"tvstzId", "1102"}, {"tvstzName", "蘇澳廠"}}});
        break;
    case context::ReferenceListKind::NoticeGroup:
        // Reply field names differ from the record's fields: "userID" fills userId, and "nachn"
        // and "vorna" joined without a space give userName, as goodEntries shows.
        reply.insert("list", QJsonArray{QJsonObject{
                                 {"userID", "E20001"}, {"nachn", "李"}, {"vorna", "大華"}}});
        break;
    }
    return reply;
}

QStringList goodEntries(context::ReferenceListKind kind)
{
    switch (kind) {
    case context::ReferenceListKind::Inco1:
        // Entries are listed in the order of the reply array.
        return {"FH|自提", "CIF|送到"};
    case context::ReferenceListKind::Transport:
        return {"T1|散裝車"};
    case context::ReferenceListKind::OrderType:
        return {"ZOR|一般訂單|1|1000"};
    case context::ReferenceListKind::Tvstz:
        return {"1100|1101|台北廠", "1100|1102|蘇澳廠"};
    case context::ReferenceListKind::NoticeGroup:
        return {"E20001|李大華"};
    case context::ReferenceListKind::Inco2:
        break;
    }
    return {};
}

// A context whose gateway answers every list from `answers` (by "ApiName"); a list
// without an answer fails in transport.
struct Lists
{
    TestApp app;
    // Members are initialised in declaration order, so app and its context exist before this
    // reference binds.
    context::ReferenceLists &lists = app.context->referenceLists();
    QHash<QString, platform::HttpExchange> answers;

    explicit Lists(bool loggedIn = true)
    {
        // When logged out, userId and vkorg stay unset, and requests send them as empty strings.
        if (loggedIn) {
            app.secureStore.entries.insert("userId", "E10001");
            app.context->userInfo().vkorg = "1100";
        }
        // Keyed by each kind's API name. Inco2 is added apart below because it is not in
        // listsWithMemory.
        for (context::ReferenceListKind kind : listsWithMemory)
            answers.insert(context::referenceListName(kind),
                           ScriptedTransport::json(goodReply(kind)));
        answers.insert("inco2List",
                       ScriptedTransport::json(goodReply(context::ReferenceListKind::Inco2)));
        // Captures this, so each request reads answers as it stands when the request arrives. A
        // test can therefore change or clear an answer between loads.
        app.transport.autoReply =
            [this](const ScriptedTransport::Sent &s) -> std::optional<platform::HttpExchange> {
            if (answers.contains(s.apiName()))
                return answers.value(s.apiName());
            return std::nullopt;
        };
    }
    // Counts every request sent so far, answered or not.
    int requests() const { return int(app.transport.sent.size()); }
    QStringList apiNames() const
    {
        QStringList out;
        for (const auto &s : app.transport.sent)
            out << s.apiName();
        return out;
    }
};

} // namespace

class TestReferenceLists : public QObject
{
    Q_OBJECT

private slots:
    void firstCallFetchesThenMemoryServes_data();
    void firstCallFetchesThenMemoryServes();
    void resetFetchesAnewAndKeepsTheReply_data();
    void resetFetchesAnewAndKeepsTheReply();
    void fetchUnderWayIsShared_data();
    void fetchUnderWayIsShared();
    void goneReceiverHearsNothing();
    void unusableReplyReturnsAbsentAndRetries_data();
    void unusableReplyReturnsAbsentAndRetries();
    void entriesMissingOrMistyped_data();
    void entriesMissingOrMistyped();
    void replyTextDecoding_data();
    void replyTextDecoding();
    void latin1ReplyWithoutCharset();
    void warmUpSendsListsInOrder_data();
    void warmUpSendsListsInOrder();
    void warmUpForgetsEveryList();
    void warmUpRepliesServeTheScreens();
    void lateWarmUpOfAnEarlierLoginIsDropped();
    void loginRunsWarmUp();
};

void TestReferenceLists::firstCallFetchesThenMemoryServes_data()
{
    QTest::addColumn<context::ReferenceListKind>("kind");
    QTest::addColumn<bool>("loggedIn");
    // The exact JSON body each kind's request must carry.
    QTest::addColumn<QJsonObject>("params");

    const QJsonObject user{{"userID", "E10001"}};
    QTest::newRow("inco1") << context::ReferenceListKind::Inco1 << true << user;
    QTest::newRow("transport") << context::ReferenceListKind::Transport << true << user;
    QTest::newRow("order type") << context::ReferenceListKind::OrderType << true << user;
    // Shipping points add the sales organisation as "vkorg"; notice groups send the same value
    // under "ngrName".
    QTest::newRow("shipping point") << context::ReferenceListKind::Tvstz << true
                                    << QJsonObject{{"userID", "E10001"}, {"vkorg", "1100"}};
    QTest::newRow("notice group") << context::ReferenceListKind::NoticeGroup << true
                                  << QJsonObject{{"userID", "E10001"}, {"ngrName", "1100"}};
    // Before login the same keys are sent with empty strings rather than left out.
    QTest::newRow("inco1 before login")
        << context::ReferenceListKind::Inco1 << false << QJsonObject{{"userID", ""}};
    QTest::newRow("shipping point before login")
        << context::ReferenceListKind::Tvstz << false << QJsonObject{{"userID", ""}, {"vkorg", ""}};
    QTest::newRow("notice group before login") << context::ReferenceListKind::NoticeGroup << false
                                               << QJsonObject{{"userID", ""}, {"ngrName", ""}};
}

void TestReferenceLists::firstCallFetchesThenMemoryServes()
{
    QFETCH(context::ReferenceListKind, kind);
    QFETCH(bool, loggedIn);
    QFETCH(QJsonObject, params);

    Lists l(loggedIn);
    QCOMPARE(load(l.lists, kind), Texts(goodEntries(kind)));
    QCOMPARE(l.requests(), 1);
    const auto &sent = l.app.transport.sent[0];
    QCOMPARE(sent.apiName(), context::referenceListName(kind));
    QCOMPARE(sent.body(), params);

    // The second screen gets the same list without asking again, even when the
    // gateway would now answer differently.
    l.answers.clear();
    // With the answers cleared any new request would fail, so getting the entries back proves they
    // came from memory.
    QCOMPARE(load(l.lists, kind), Texts(goodEntries(kind)));
    QCOMPARE(load(l.lists, kind), Texts(goodEntries(kind)));
    QCOMPARE(l.requests(), 1);
}

void TestReferenceLists::resetFetchesAnewAndKeepsTheReply_data()
{
    QTest::addColumn<context::ReferenceListKind>("kind");
    // One row per remembered kind, named by its API name.
    for (context::ReferenceListKind kind : listsWithMemory)
        QTest::newRow(qPrintable(context::referenceListName(kind))) << kind;
}

void TestReferenceLists::resetFetchesAnewAndKeepsTheReply()
{
    QFETCH(context::ReferenceListKind, kind);
    Lists l;
    QCOMPARE(load(l.lists, kind), Texts(goodEntries(kind)));

    // The gateway's list changed: a reset asks again and keeps what it brings.
    l.answers.insert(context::referenceListName(kind),
                     ScriptedTransport::raw(R"({"returnCode":"00"})"));
    // A successful reply without entries replaces the kept list with an empty one, not an absent
    // one.
    QCOMPARE(load(l.lists, kind, true), Texts(QStringList()));
    QCOMPARE(l.requests(), 2);
    QCOMPARE(l.app.transport.sent[1].apiName(), context::referenceListName(kind));
    // The empty list is now what memory serves: a Keep load sends nothing further.
    QCOMPARE(load(l.lists, kind), Texts(QStringList()));
    QCOMPARE(l.requests(), 2);
}

void TestReferenceLists::fetchUnderWayIsShared_data()
{
    QTest::addColumn<bool>("good");
    QTest::newRow("good reply") << true;
    QTest::newRow("refused") << false;
}

void TestReferenceLists::fetchUnderWayIsShared()
{
    QFETCH(bool, good);
    Lists l;
    l.app.transport.autoReply = nullptr; // the reply comes when the test gives it
    QList<int> heard;
    // Three loads start before any reply, each with its own callback, yet only one request goes
    // out.
    for (int screen = 0; screen < 3; ++screen)
        l.lists.loadList(ReferenceListKind::Inco1, context::Cache::Keep, nullptr,
                         [&heard, screen] { heard << screen; });
    QCOMPARE(l.apiNames(), QStringList{"inco1List"});
    QVERIFY(l.lists.isFetching(ReferenceListKind::Inco1));
    // Events run with no reply yet, so no callback may fire early.
    drainEvents();
    QVERIFY(heard.isEmpty());

    l.app.transport.replyJson(good ? goodReply(ReferenceListKind::Inco1)
                                   : QJsonObject{{"returnCode", "99"}});
    drainEvents();
    // All three callers hear back in the order they asked, whether or not the reply was usable.
    QCOMPARE(heard, (QList<int>{0, 1, 2}));
    QVERIFY(!l.lists.isFetching(ReferenceListKind::Inco1));
    QCOMPARE(inMemory(l.lists, ReferenceListKind::Inco1),
             good ? Texts(goodEntries(ReferenceListKind::Inco1)) : Texts());
    // A failure is not remembered: the next screen asks again.
    l.lists.loadList(ReferenceListKind::Inco1, context::Cache::Keep, nullptr, {});
    // A good reply needs no new request; a refused one leaves nothing kept, so this load sends a
    // second request.
    QCOMPARE(l.requests(), good ? 1 : 2);
}

void TestReferenceLists::goneReceiverHearsNothing()
{
    Lists l;
    l.app.transport.autoReply = nullptr;
    bool heard = false;
    auto screen = std::make_unique<QObject>();
    // The screen object is the receiver, and its lifetime decides whether the callback may still
    // run.
    l.lists.loadList(ReferenceListKind::Tvstz, context::Cache::Keep, screen.get(),
                     [&heard] { heard = true; });
    // Destroying the receiver before the reply arrives must silence its callback.
    screen.reset();
    l.app.transport.replyJson(goodReply(ReferenceListKind::Tvstz));
    drainEvents();
    QVERIFY(!heard);
    // The list is kept all the same: the next screen needs no request.
    QCOMPARE(load(l.lists, ReferenceListKind::Tvstz), Texts(goodEntries(ReferenceListKind::Tvstz)));
    QCOMPARE(l.requests(), 1);
}

void TestReferenceLists::unusableReplyReturnsAbsentAndRetries_data()
{
    QTest::addColumn<platform::HttpExchange>("answer");

    // Starts from a good reply, so the entries are present and only the return code decides.
    QJsonObject refused = goodReply(context::ReferenceListKind::Transport);
    refused.insert("returnCode", "01");
    QTest::newRow("refused, entries present") << ScriptedTransport::json(refused);
    // The same object is edited row by row: "000" and numeric 0 fail just as "01" does.
    refused.insert("returnCode", "000");
    QTest::newRow("code 000") << ScriptedTransport::json(refused);
    refused.insert("returnCode", 0);
    QTest::newRow("numeric code") << ScriptedTransport::json(refused);
    QTest::newRow("numeric 00 text")
        << ScriptedTransport::raw(R"({"returnCode":00,"transportList":[]})");
    // Removing the key still leaves "transportList" in place, so a missing code alone makes the
    // reply unusable.
    refused.remove("returnCode");
    QTest::newRow("no code") << ScriptedTransport::json(refused);
    QTest::newRow("html page") << ScriptedTransport::raw("<html>Bad Gateway</html>", 502);
    QTest::newRow("top-level array") << ScriptedTransport::raw(R"([{"returnCode":"00"}])");
    QTest::newRow("empty body") << ScriptedTransport::raw("");
    QTest::newRow("transport failure") << ScriptedTransport::failure();
    // A reply otherwise good, but holding a byte that is not valid UTF-8.
    QTest::newRow("invalid UTF-8")
        << ScriptedTransport::raw("{\"returnCode\":\"00\",\"x\":\"\xff\"}");
}

void TestReferenceLists::unusableReplyReturnsAbsentAndRetries()
{
    QFETCH(platform::HttpExchange, answer);
    Lists l;
    l.answers.insert("transportList", answer);
    // The outer optional is empty until the callback runs; the inner one is the text it was
    // handed.
    std::optional<std::optional<QString>> text;
    // A lower-level call that hands back the reply text, or nullopt when the reply cannot be used.
    l.lists.fetchReferenceList(context::ReferenceListKind::Transport, nullptr,
                               [&text](const std::optional<QString> &t) { text = t; });
    drainEvents();
    QVERIFY(text); // answered, with nothing to use
    QCOMPARE(*text, std::optional<QString>());
    QCOMPARE(load(l.lists, context::ReferenceListKind::Transport), Texts());
    // The fetch above sent one request. Nothing was kept, so load sent a second.
    QCOMPARE(l.requests(), 2);

    l.answers.insert("transportList",
                     ScriptedTransport::json(goodReply(context::ReferenceListKind::Transport)));
    QCOMPARE(load(l.lists, context::ReferenceListKind::Transport),
             Texts(goodEntries(context::ReferenceListKind::Transport)));
    // Once the gateway gives a good answer, a third request fetches and keeps it.
    QCOMPARE(l.requests(), 3);
}

void TestReferenceLists::entriesMissingOrMistyped_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("code only, no message") << QByteArray(R"({"returnCode":"00"})") << QStringList{};
    QTest::newRow("not an array") << QByteArray(R"({"returnCode":"00","inco1List":{"inco1":"FH"}})")
                                  << QStringList{};
    QTest::newRow("null") << QByteArray(R"({"returnCode":"00","inco1List":null})") << QStringList{};
    // A field of the wrong type reads as empty, and an empty object or a bare string gives "|".
    // The three array elements still give three entries.
    QTest::newRow("mistyped fields")
        << QByteArray(R"({"returnCode":"00","inco1List":[{"inco1":7,"bezei":"自提"},{},"x"]})")
        << QStringList{"|自提", "|", "|"};
}

void TestReferenceLists::entriesMissingOrMistyped()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, entries);
    Lists l;
    l.answers.insert("inco1List", ScriptedTransport::raw(reply));
    // A good reply without entries is an empty list, kept like any other.
    QCOMPARE(load(l.lists, context::ReferenceListKind::Inco1), Texts(entries));
    QCOMPARE(load(l.lists, context::ReferenceListKind::Inco1), Texts(entries));
    QCOMPARE(l.requests(), 1);
}

void TestReferenceLists::replyTextDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<std::optional<QString>>("text");

    // The same UTF-8 bytes are reused by every row that expects them to decode.
    const QByteArray utf8 = QString("自提é").toUtf8();
    QTest::newRow("declared utf-8")
        << utf8 << QByteArray("application/json; charset=utf-8") << std::optional<QString>("自提é");
    // The charset parameter is matched without regard to case, and quotes around its value are
    // removed.
    QTest::newRow("quoted, upper case") << utf8 << QByteArray("application/json;Charset=\"UTF-8\"")
                                        << std::optional<QString>("自提é");
    QTest::newRow("json without charset is utf-8")
        << utf8 << QByteArray("application/json") << std::optional<QString>("自提é");
    // Without a charset, only application/json defaults to UTF-8; text/plain, and a missing type,
    // fall back to Latin-1, in which "caf\xe9" reads as "café".
    QTest::newRow("text without charset is latin-1")
        << QByteArray("caf\xe9") << QByteArray("text/plain") << std::optional<QString>("café");
    QTest::newRow("no content type is latin-1")
        << QByteArray("caf\xe9") << QByteArray() << std::optional<QString>("café");
    QTest::newRow("declared latin-1")
        << QByteArray("caf\xe9") << QByteArray("application/json; charset=ISO-8859-1")
        << std::optional<QString>("café");
    // A declared charset is trusted, so bytes that do not fit it give no text at all.
    QTest::newRow("declared utf-8, bytes are not")
        << QByteArray("caf\xe9") << QByteArray("application/json; charset=utf-8")
        << std::optional<QString>();
    // A charset that cannot be looked up also gives no text.
    QTest::newRow("unknown charset")
        << utf8 << QByteArray("application/json; charset=x-no-such") << std::optional<QString>();
}

void TestReferenceLists::replyTextDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(std::optional<QString>, text);
    QCOMPARE(context::decodeReplyText(body, contentType), text);
}

void TestReferenceLists::latin1ReplyWithoutCharset()
{
    Lists l;
    // Raw string literals cannot hold escapes, so the single \xe9 byte sits in an ordinary literal
    // between two raw ones.
    platform::HttpExchange answer = ScriptedTransport::raw(
        R"({"returnCode":"00","transportList":[{"transID":"T1","transName":"Caf)"
        "\xe9"
        R"("}]})");
    // Without a charset, text/plain selects Latin-1, so the whole load path must turn "Caf\xe9"
    // into "Café".
    answer.contentType = "text/plain";
    l.answers.insert("transportList", answer);
    QCOMPARE(load(l.lists, context::ReferenceListKind::Transport), Texts(QStringList{"T1|Café"}));
}

void TestReferenceLists::warmUpSendsListsInOrder_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("apis");
    QTest::addColumn<QJsonObject>("tvstzParams");

    // With a sales organisation, the notice group list goes first. Without one it is skipped,
    // while shipping points are still asked for with an empty vkorg.
    QTest::newRow("with sales organisation")
        << true << QStringList{"getNoticeGroupUserList", "inco1List",     "inco2List",
                               "transportList",          "orderTypeList", "getTvstzList"}
        << QJsonObject{{"userID", "E10001"}, {"vkorg", "1100"}};
    QTest::newRow("without sales organisation")
        << false
        << QStringList{"inco1List", "inco2List", "transportList", "orderTypeList", "getTvstzList"}
        << QJsonObject{{"userID", ""}, {"vkorg", ""}};
}

void TestReferenceLists::warmUpSendsListsInOrder()
{
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, apis);
    QFETCH(QJsonObject, tvstzParams);

    Lists l(loggedIn);
    l.lists.warmUpReferenceLists();
    // Checked before any events run, so all the requests go out at once, not each after the
    // previous reply.
    QCOMPARE(l.apiNames(), apis);
    for (const auto &s : l.app.transport.sent)
        QVERIFY2(s.done, "the warm-up never waits");
    // The last request is for shipping points, carrying the user and the sales organisation.
    QCOMPARE(l.app.transport.sent.back().body(), tvstzParams);
    if (loggedIn)
        QCOMPARE(l.app.transport.sent.front().body(),
                 (QJsonObject{{"userID", "E10001"}, {"ngrName", "1100"}}));
}

void TestReferenceLists::warmUpForgetsEveryList()
{
    Lists l;
    for (context::ReferenceListKind kind : listsWithMemory)
        QCOMPARE(load(l.lists, kind), Texts(goodEntries(kind)));
    // The next user's lists are empty, and they have no sales organisation: the last
    // user's notice group must go too, though there is none to ask for.
    for (context::ReferenceListKind kind : listsWithMemory)
        l.answers.insert(context::referenceListName(kind),
                         ScriptedTransport::raw(R"({"returnCode":"00"})"));
    // With no sales organisation, warm-up does not ask for the notice group, yet the kept one must
    // still be forgotten.
    l.app.context->userInfo().vkorg.reset();
    l.lists.warmUpReferenceLists();
    drainEvents();
    for (context::ReferenceListKind kind : listsWithMemory)
        QCOMPARE(inMemory(l.lists, kind),
                 kind == ReferenceListKind::NoticeGroup ? Texts() : Texts(QStringList()));
}

void TestReferenceLists::warmUpRepliesServeTheScreens()
{
    Lists l;
    l.lists.warmUpReferenceLists();
    const int sent = l.requests();
    // Six requests: the notice group list and five others, because a sales organisation is set.
    QCOMPARE(sent, 6);
    // A screen that comes before the replies shares the warm-up's request.
    QCOMPARE(load(l.lists, ReferenceListKind::OrderType),
             Texts(goodEntries(ReferenceListKind::OrderType)));
    for (context::ReferenceListKind kind : listsWithMemory)
        QCOMPARE(load(l.lists, kind), Texts(goodEntries(kind)));
    // No load added a request; every list came from the warm-up's replies.
    QCOMPARE(l.requests(), sent);
}

void TestReferenceLists::lateWarmUpOfAnEarlierLoginIsDropped()
{
    Lists l;
    // With no automatic reply, the first warm-up's six requests stay pending.
    l.app.transport.autoReply = nullptr;
    l.lists.warmUpReferenceLists();
    QCOMPARE(l.requests(), 6);
    // Another user logs in before the first one's lists arrive; a screen already waits.
    l.app.secureStore.entries.insert("userId", "E20002");
    l.app.context->userInfo().vkorg = "1200";
    // A second warm-up sends its own six requests even while the first six are pending; the last,
    // index 11, carries the new user.
    l.lists.warmUpReferenceLists();
    QCOMPARE(l.requests(), 12);
    QCOMPARE(l.app.transport.sent[11].body(),
             (QJsonObject{{"userID", "E20002"}, {"vkorg", "1200"}}));
    int heard = 0;
    // This screen joins the second warm-up's pending shipping point request, so the count stays at
    // 12.
    l.lists.loadList(ReferenceListKind::Tvstz, context::Cache::Keep, nullptr,
                     [&heard] { ++heard; });
    QCOMPARE(l.requests(), 12);

    // The first user's replies come late: none is kept, no one hears of them.
    for (int i = 0; i < 6; ++i) {
        const QString name = l.app.transport.sent[size_t(i)].apiName();
        for (context::ReferenceListKind kind : listsWithMemory)
            if (context::referenceListName(kind) == name)
                l.app.transport.replyJson(goodReply(kind), i);
    }
    drainEvents();
    // The waiting screen is tied to the second warm-up's request, so the late replies reach no one
    // and nothing is kept.
    QCOMPARE(heard, 0);
    for (context::ReferenceListKind kind : listsWithMemory)
        QCOMPARE(inMemory(l.lists, kind), Texts());

    // The second user's arrive and stay.
    const QJsonObject second{
        {"returnCode", "00"},
        {"list",
         QJsonArray{QJsonObject{{"vkorg", "1200"}, {"tvstzId", "1201"}, {"tvstzName", "高雄廠"}}}}};
    // Answering request 11 completes the shipping point load the screen joined.
    l.app.transport.replyJson(second, 11);
    drainEvents();
    QCOMPARE(heard, 1);
    QCOMPARE(inMemory(l.lists, ReferenceListKind::Tvstz), Texts(QStringList{"1200|1201|高雄廠"}));
    QCOMPARE(l.requests(), 12);
}

void TestReferenceLists::loginRunsWarmUp()
{
    Lists l(false);
    // The app starts with no user logged in, and the login screen becomes the root.
    l.app.context->startUp();
    auto login = std::make_unique<shell::LoginViewController>(*l.app.context);
    shell::LoginViewController *screen = login.get();
    l.app.navigator.setRoot(std::move(login));
    // Requests sent during start-up are cleared, so index 0 is the login request.
    l.app.transport.sent.clear();
    l.answers.insert("login",
                     ScriptedTransport::json({{"returnCode", "00"},
                                              {"returnMsg", "登入成功"},
                                              {"appUserInfo", QJsonObject{{"userID", "E10001"}}},
                                              {"vkorg", "1100"}}));
    screen->loginAction();
    drainEvents();
    // Whatever the tab bar asks for comes after.
    QCOMPARE(l.apiNames().mid(0, 7),
             (QStringList{"login", "getNoticeGroupUserList", "inco1List", "inco2List",
                          "transportList", "orderTypeList", "getTvstzList"}));
    // The notice group request sends the vkorg from the login reply as "ngrName".
    QCOMPARE(l.app.transport.sent[1].body(),
             (QJsonObject{{"userID", "E10001"}, {"ngrName", "1100"}}));
}

QTEST_GUILESS_MAIN(TestReferenceLists)
#include "tst_reference_lists.moc"
