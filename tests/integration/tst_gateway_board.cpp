// kova-gateway's message board over HTTPS: boards per sales organisation, paged
// messages, replies, photos stored and served, author-only deletion.
#include "GatewayProcess.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QtTest>

using kova::test::GatewayProcess;

namespace {

// A real 64×48 JPEG, to check storage and serving byte for byte.
QByteArray tinyJpeg()
{
    // A single flat colour keeps the encoded file small while it stays a complete JPEG that
    // decoders accept. photoStoredAndServed compares the served bytes with exactly these, so the
    // gateway must store and return the upload without re-encoding it.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes through the device, so the buffer must be open for writing first; once
    // save returns, the wrapped QByteArray holds the encoded file.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Headers of a JPEG without any picture data: SOI, APP0, a 64×48 frame header, EOI.
QByteArray jpegHeadersOnly(int width = 64, int height = 48)
{
    QByteArray bytes = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000"
                                           "FFC00011080030004003012200021101031101FFD9");
    // Each dimension is written as two bytes, high byte first, and the comma operator does both
    // assignments in one statement. For 9000 that is 9000 >> 8 = 35 and 9000 & 0xFF = 40. Only the
    // low 16 bits of a value survive, so sizes above 65535 cannot be expressed.
    bytes[25] = char(height >> 8), bytes[26] = char(height & 0xFF);
    bytes[27] = char(width >> 8), bytes[28] = char(width & 0xFF);
    return bytes;
}

// Base64 output is pure ASCII, so a Latin-1 conversion gives exactly the text the JSON string
// field "postPhoto" carries.
QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// A missing or non-string "returnCode" gives an empty QString, so a broken reply fails the
// comparison with an expected code instead of crashing the test.
QString code(const QJsonObject &reply)
{
    return reply.value("returnCode").toString();
}

} // namespace

// Every slot starts its own GatewayProcess and checks isRunning first. Posts, replies and
// deletions made in one test or data row therefore never show up in another, and each row sees the
// demo boards as they are at start-up.
class TestGatewayBoard : public QObject
{
    Q_OBJECT

private slots:
    void boardsPerOrganisation_data();
    void boardsPerOrganisation();
    void readsFollowTheCallersOrganisation_data();
    void readsFollowTheCallersOrganisation();
    void messagesPageNewestFirst();
    void photoStoredAndServed();
    void demoSiteBoardPagesWithPhotosAndPortraits();
    void repliesAndDeletion();
    void badInput_data();
    void badInput();
};

void TestGatewayBoard::boardsPerOrganisation_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QStringList>("boards");
    // The expected ids are compared as an ordered list, so both membership and order matter. B001
    // and B004 appear for every caller, even with an empty userID, while B002 appears only for
    // E10001 and B003 only for E10003.
    QTest::newRow("north") << "E10001" << QStringList{"B001", "B002", "B004"};
    QTest::newRow("south") << "E10003" << QStringList{"B001", "B003", "B004"};
    QTest::newRow("nobody logged in") << "" << QStringList{"B001", "B004"};
}

void TestGatewayBoard::boardsPerOrganisation()
{
    QFETCH(QString, userId);
    QFETCH(QStringList, boards);
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // The user is named in the request body and no session is passed, unlike
    // readsFollowTheCallersOrganisation, which supplies one through sessionFor.
    const QJsonObject reply = gateway.call("getBoardsList", {{"userID", userId}});
    QCOMPARE(code(reply), QStringLiteral("00"));
    QStringList ids;
    for (const QJsonValue &v : reply.value("boardList").toArray()) {
        ids << v.toObject().value("boardID").toString();
        // Besides the id, every board must carry a non-empty name; a board without "boardName"
        // reads as an empty string and fails here.
        QVERIFY(!v.toObject().value("boardName").toString().isEmpty());
    }
    QCOMPARE(ids, boards);
}

void TestGatewayBoard::readsFollowTheCallersOrganisation_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<QString>("session"); // the session's user
    QTest::addColumn<QString>("expected");

    // B003 and its message M0006 are the south's (1200); B002 and M0003 the north's.
    const QJsonObject south{{"boardID", "B003"}, {"startRow", "0"}};
    // The south-board request, with the caller's own userID added to the body, is still refused.
    // Naming the user in the parameters does not widen what a north session may read.
    QJsonObject southNamed = south;
    southNamed.insert("userID", "E10001");
    QTest::newRow("other organisation's board") << "getBoardMsgList" << south << "E10001"
                                                << "01";
    QTest::newRow("other organisation's board, named")
        << "getBoardMsgList" << southNamed << "E10001"
        << "01";
    QTest::newRow("own organisation's board") << "getBoardMsgList" << south << "E10003"
                                              << "00";
    QTest::newRow("board for everybody")
        << "getBoardMsgList" << QJsonObject{{"boardID", "B004"}, {"startRow", "0"}} << "E10003"
        << "00";
    QTest::newRow("replies on another organisation's board")
        << "getBoardReplyMsgList" << QJsonObject{{"msgID", "M0003"}} << "E10003"
        << "01";
    QTest::newRow("replies on own organisation's board")
        << "getBoardReplyMsgList" << QJsonObject{{"msgID", "M0003"}} << "E10002"
        << "00";
    // An unknown message id gets the same "01" as a message on a foreign board.
    QTest::newRow("replies, unknown message")
        << "getBoardReplyMsgList" << QJsonObject{{"msgID", "M9999"}} << "E10002"
        << "01";
}

void TestGatewayBoard::readsFollowTheCallersOrganisation()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, params);
    QFETCH(QString, session);
    QFETCH(QString, expected);
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // Apart from the named row, the row's user reaches the gateway only through the session from
    // sessionFor; the parameters carry no userID.
    const QJsonObject reply = gateway.call(api, params, gateway.sessionFor(session));
    QCOMPARE(code(reply), expected);
    // toArray on a missing key returns an empty array. These checks therefore pass whether a
    // refused reply omits the lists or sends them empty, and fail only if a message or reply comes
    // back.
    if (expected != "00") {
        QVERIFY(reply.value("boardMsgList").toArray().isEmpty());
        QVERIFY(reply.value("boardReplyMsgList").toArray().isEmpty());
    }
}

void TestGatewayBoard::messagesPageNewestFirst()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // B002 holds 8 demo messages; 5 more make two pages.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(code(gateway.call("addBoardMsg", {{"boardID", "B002"},
                                                   {"userID", "E10001"},
                                                   {"postContent", QString("新留言 %1").arg(i)},
                                                   {"postPhoto", ""}})),
                 QStringLiteral("00"));
    // Paging works as a cursor. The first request starts at row "0", and each later one passes the
    // "row" of the last message received. An empty page ends the loop, and the bound of five
    // requests stops it if no empty page ever comes.
    QJsonArray all;
    QString start = "0";
    QStringList codes;
    for (int page = 0; page < 5; ++page) {
        const QJsonObject reply =
            gateway.call("getBoardMsgList", {{"boardID", "B002"}, {"startRow", start}});
        codes << code(reply);
        const QJsonArray messages = reply.value("boardMsgList").toArray();
        if (messages.isEmpty())
            break;
        for (const QJsonValue &m : messages)
            all.append(m);
        start = QString::number(messages.last().toObject().value("row").toInteger());
    }
    // The 13 messages arrive in two non-empty pages, so the third request is empty. The loop
    // records its "90" before breaking.
    QCOMPARE(codes, QStringList({"00", "00", "90"})); // "90": no more messages
    // 8 demo messages plus the 5 posted above.
    QCOMPARE(all.size(), 13);
    // Newest first means the last post of the loop above, number 5, heads the first page.
    QCOMPARE(all.first().toObject().value("postContent").toString(), QStringLiteral("新留言 5"));
    // Rows must fall strictly from one message to the next across both pages. This also rules out
    // a message repeated at the page boundary when the cursor is passed back.
    for (int i = 1; i < all.size(); ++i)
        QVERIFY(all[i].toObject().value("row").toInteger() <
                all[i - 1].toObject().value("row").toInteger());

    const QJsonObject newest = all.first().toObject();
    QCOMPARE(newest.value("userName").toString(), QStringLiteral("王小明"));
    QCOMPARE(newest.value("gender").toString(), QStringLiteral("M"));
    QCOMPARE(newest.value("createUser").toString(), QStringLiteral("E10001"));
    QCOMPARE(newest.value("photoURL").toString(), QString());
    // toInt(-1) returns -1 for a missing key, so "postWidth" must be present and equal to 0 for a
    // post without a photo, not merely absent.
    QCOMPARE(newest.value("postWidth").toInt(-1), 0);
    QCOMPARE(newest.value("replyTotal").toInt(-1), 0);
    QVERIFY(
        QDateTime::fromString(newest.value("postTime").toString(), "yyyy/MM/dd HH:mm").isValid());
    // "headshot" must be a string even when the author has no portrait; an absent key would not
    // pass isString.
    QVERIFY(newest.value("headshot").isString());

    // The demo message with two replies lists the newest reply first.
    for (const QJsonValue &v : all) {
        const QJsonObject m = v.toObject();
        // Only a value equal to the string "M0003" matches, so the checks below run only for that
        // demo message.
        if (m.value("msgID") != QJsonValue("M0003"))
            continue;
        QCOMPARE(m.value("replyTotal").toInt(), 2);
        // The replyList embedded in a listed message puts the newest reply first, whereas
        // getBoardReplyMsgList in repliesAndDeletion lists the earlier reply first.
        QCOMPARE(m.value("replyList").toArray()[0].toObject().value("postContent").toString(),
                 QStringLiteral("已排定每日兩車。"));
        QCOMPARE(m.value("replyList").toArray()[0].toObject().value("userName").toString(),
                 QStringLiteral("張志明")); // a notice-group member, not an app user
    }
}

void TestGatewayBoard::photoStoredAndServed()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const QByteArray jpeg = tinyJpeg();
    QCOMPARE(
        code(gateway.call("addBoardMsg", {{"boardID", "B004"},
                                          {"userID", "E10002"},
                                          {"postContent", "工地照片"},
                                          {"postPhoto", QString::fromLatin1(jpeg.toBase64())}})),
        QStringLiteral("00"));
    // B004 already holds demo messages, but first() of the newest-first list is the post just
    // made.
    const QJsonObject message =
        gateway.call("getBoardMsgList", {{"boardID", "B004"}, {"startRow", "0"}})
            .value("boardMsgList")
            .toArray()
            .first()
            .toObject();
    // The sizes come from the uploaded JPEG itself, 64 by 48 as tinyJpeg draws it; the request
    // sends no sizes.
    QCOMPARE(message.value("postWidth").toInt(), 64);
    QCOMPARE(message.value("postHeight").toInt(), 48);
    const QUrl url(message.value("photoURL").toString());
    // The photo URL points back at the gateway, with the same https scheme and the same port as
    // gatewayUrl().
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.port(), gateway.gatewayUrl().port());
    const auto photo = gateway.get(url);
    QCOMPARE(photo.status, 200);
    // The served body must equal the uploaded bytes exactly. The 404 paths below include
    // percent-encoded parent-directory steps, which must not reach files next to the photo folder.
    QCOMPARE(photo.body, jpeg);

    // Only stored photos are served.
    for (const char *path : {"/photos/none.jpg", "/photos/demo-none.jpg",
                             "/photos/..%2Fgateway.sqlite", "/photos/%2E%2E%2Ftls%2Fca.key"})
        QCOMPARE(gateway.get(gateway.gatewayUrl().resolved(QUrl(path))).status, 404);
}

void TestGatewayBoard::demoSiteBoardPagesWithPhotosAndPortraits()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    QString start = "0";
    QStringList codes;
    QSet<QString> ratios, portraits;
    int messages = 0;
    // Ten requests bound the loop in case no empty page ever comes; the checks below expect only
    // five.
    while (codes.size() < 10) {
        const QJsonObject reply =
            gateway.call("getBoardMsgList", {{"boardID", "B004"}, {"startRow", start}});
        codes << code(reply);
        const QJsonArray page = reply.value("boardMsgList").toArray();
        if (page.isEmpty())
            break;
        messages += int(page.size());
        for (const QJsonValue &v : page) {
            const QJsonObject m = v.toObject();
            // Sizes are gathered as raw "width:height" text and only for messages with a photo.
            // 64:48 and 128:96 would therefore count as two entries, not one.
            if (!m.value("photoURL").toString().isEmpty())
                ratios << QString("%1:%2")
                              .arg(m.value("postWidth").toInt())
                              .arg(m.value("postHeight").toInt());
            // Portraits are kept as URL strings in a set, so several messages with the same
            // portrait add a single entry.
            if (!m.value("headshot").toString().isEmpty())
                portraits << m.value("headshot").toString();
        }
        start = QString::number(page.last().toObject().value("row").toInteger());
    }
    // Four non-empty pages, then an empty one answered with "90".
    QCOMPARE(codes.size(), 5); // four pages, then "90"
    QCOMPARE(codes.last(), QStringLiteral("90"));
    // B004 holds 37 messages at start-up; this test posts none.
    QCOMPARE(messages, 37);
    QCOMPARE(ratios.size(), 6); // wide, tall, square, panorama...
    QCOMPARE(portraits.size(), 3);

    // The pictures drawn at start-up are real JPEGs of the sizes the messages give, served
    // with a header that lets a client keep them.
    QJsonObject first;
    // Only the first page is searched, and the first message there with a non-empty photoURL is
    // kept. If there were none, first would stay empty and the request below would go to an empty
    // URL.
    for (const QJsonValue &v :
         gateway.call("getBoardMsgList", {{"boardID", "B004"}, {"startRow", "0"}})
             .value("boardMsgList")
             .toArray())
        if (first.isEmpty() && !v.toObject().value("photoURL").toString().isEmpty())
            first = v.toObject();
    const auto photo = gateway.get(QUrl(first.value("photoURL").toString()));
    QCOMPARE(photo.status, 200);
    // The served bytes are decoded as JPEG and their size compared with the message's postWidth
    // and postHeight, so the stored picture must match what the listing reports.
    const QImage image = QImage::fromData(photo.body, "JPEG");
    QCOMPARE(image.size(),
             QSize(first.value("postWidth").toInt(), first.value("postHeight").toInt()));
    // QSet has no defined order, so which portrait is fetched varies; whichever it is must answer
    // 200 and decode as a JPEG.
    const auto portrait = gateway.get(QUrl(*portraits.begin()));
    QCOMPARE(portrait.status, 200);
    QVERIFY(!QImage::fromData(portrait.body, "JPEG").isNull());
}

void TestGatewayBoard::repliesAndDeletion()
{
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // The reply list is fetched without userID or session, so these reads depend only on the
    // message id.
    auto replies = [&](const QString &msgId) {
        return gateway.call("getBoardReplyMsgList", {{"msgID", msgId}});
    };
    // No replies yet: "90" with an empty list.
    QCOMPARE(code(replies("M0004")), QStringLiteral("90"));
    // isArray is false for a missing key, so a "90" reply must still carry "boardReplyMsgList" as
    // an array.
    QVERIFY(replies("M0004").value("boardReplyMsgList").isArray());

    QCOMPARE(code(gateway.call("addBoardReplyMsg", {{"msgID", "M0004"},
                                                    {"userID", "E10001"},
                                                    {"postContent", "第一則"},
                                                    {"postPhoto", ""}})),
             QStringLiteral("00"));
    QCOMPARE(code(gateway.call("addBoardReplyMsg", {{"msgID", "M0004"},
                                                    {"userID", "E10002"},
                                                    {"postContent", "第二則"},
                                                    {"postPhoto", ""}})),
             QStringLiteral("00"));
    // Unlike the replyList embedded in a listed message, this list has the earlier reply first.
    QJsonArray list = replies("M0004").value("boardReplyMsgList").toArray();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].toObject().value("postContent").toString(), QStringLiteral("第一則"));
    const QString firstId = list[0].toObject().value("msgID").toString();
    // A reply's "remsgID" equals its "msgID", and deletion below uses the "remsgID" key. badInput
    // shows that deletion keyed by "msgID" is refused with "02".
    QCOMPARE(list[0].toObject().value("remsgID").toString(), firstId);

    // Only the author deletes, by "remsgID".
    QCOMPARE(
        code(gateway.call("deleteBoardReplyMsg", {{"remsgID", firstId}, {"userID", "E10003"}})),
        QStringLiteral("01"));
    // The author's delete succeeds. The identical request afterwards gets "01", so an already
    // deleted reply is treated like an unknown one, not as a repeated success.
    QCOMPARE(
        code(gateway.call("deleteBoardReplyMsg", {{"remsgID", firstId}, {"userID", "E10001"}})),
        QStringLiteral("00"));
    QCOMPARE(
        code(gateway.call("deleteBoardReplyMsg", {{"remsgID", firstId}, {"userID", "E10001"}})),
        QStringLiteral("01"));
    list = replies("M0004").value("boardReplyMsgList").toArray();
    QCOMPARE(list.size(), 1);

    // M0004 is chen's: demo cannot delete it, chen can; then it and its replies are gone.
    QCOMPARE(code(gateway.call("deleteBoardMsg", {{"msgID", "M0004"}, {"userID", "E10001"}})),
             QStringLiteral("01"));
    QCOMPARE(code(gateway.call("deleteBoardMsg", {{"msgID", "M0004"}, {"userID", "E10002"}})),
             QStringLiteral("00"));
    // Once the message is deleted, its replies are answered like those of an unknown message, "01"
    // rather than "90".
    QCOMPARE(code(replies("M0004")), QStringLiteral("01"));
    // Only the first page of B002 is searched for the deleted id.
    for (const QJsonValue &v :
         gateway.call("getBoardMsgList", {{"boardID", "B002"}, {"startRow", "0"}})
             .value("boardMsgList")
             .toArray())
        QVERIFY(v.toObject().value("msgID").toString() != "M0004");
}

void TestGatewayBoard::badInput_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("params");
    QTest::addColumn<QString>("code");

    // A post that would succeed; each row changes or drops one field, so that field alone decides
    // the outcome.
    const QJsonObject post{
        {"boardID", "B002"}, {"userID", "E10001"}, {"postContent", "內容"}, {"postPhoto", ""}};
    // Both helpers take the object by value, so each row gets its own changed copy and post stays
    // intact for the next row.
    auto without = [](QJsonObject o, const char *key) {
        o.remove(key);
        return o;
    };
    auto with = [](QJsonObject o, const char *key, const QJsonValue &v) {
        o.insert(key, v);
        return o;
    };
    // Malformed or missing parameters are answered "02", while well-formed values that name
    // nothing known, or blank text, get "01".
    QTest::newRow("page position not a number")
        << "getBoardMsgList" << QJsonObject{{"boardID", "B002"}, {"startRow", "last"}} << "02";
    QTest::newRow("page of an unknown board")
        << "getBoardMsgList" << QJsonObject{{"boardID", "B999"}, {"startRow", "0"}} << "01";
    QTest::newRow("page without board")
        << "getBoardMsgList" << QJsonObject{{"startRow", "0"}} << "02";
    QTest::newRow("post without photo key") << "addBoardMsg" << without(post, "postPhoto") << "02";
    QTest::newRow("post of blank text") << "addBoardMsg" << with(post, "postContent", "  ") << "01";
    QTest::newRow("post to unknown board")
        << "addBoardMsg" << with(post, "boardID", "B999") << "01";
    // An empty userID counts as an unknown user ("01"), not as a missing key.
    QTest::newRow("post by unknown user") << "addBoardMsg" << with(post, "userID", "") << "01";
    QTest::newRow("photo not Base64") << "addBoardMsg" << with(post, "postPhoto", "@@@") << "02";
    QTest::newRow("photo not a JPEG")
        << "addBoardMsg"
        << with(post, "postPhoto", QString::fromLatin1(QByteArray("GIF89a...").toBase64())) << "02";
    QTest::newRow("photo with JPEG headers but no picture")
        << "addBoardMsg" << with(post, "postPhoto", base64(jpegHeadersOnly())) << "02";
    // chopped(40) drops the last 40 bytes of a valid file, so its end is lost and the upload must
    // be refused.
    QTest::newRow("photo cut off")
        << "addBoardMsg" << with(post, "postPhoto", base64(tinyJpeg().chopped(40))) << "02";
    // Only the header claims 9000 by 9000; the bytes themselves are few and hold no picture.
    QTest::newRow("photo of 9000×9000 pixels")
        << "addBoardMsg" << with(post, "postPhoto", base64(jpegHeadersOnly(9000, 9000))) << "02";
    // insert(8, " ") puts a space after the eighth Base64 character, and the gateway must refuse
    // the photo rather than skip the whitespace.
    QTest::newRow("photo with spaces in its Base64")
        << "addBoardMsg" << with(post, "postPhoto", base64(tinyJpeg()).insert(8, " ")) << "02";
    QTest::newRow("reply to unknown message") << "addBoardReplyMsg"
                                              << QJsonObject{{"msgID", "M9999"},
                                                             {"userID", "E10001"},
                                                             {"postContent", "x"},
                                                             {"postPhoto", ""}}
                                              << "01";
    QTest::newRow("reply deletion keyed by msgID")
        << "deleteBoardReplyMsg" << QJsonObject{{"msgID", "R0001"}, {"userID", "E10002"}} << "02";
    QTest::newRow("message deletion of unknown message")
        << "deleteBoardMsg" << QJsonObject{{"msgID", "M9999"}, {"userID", "E10001"}} << "01";
}

void TestGatewayBoard::badInput()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, params);
    QFETCH(QString, code);
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    // No session is passed, so the row's parameters alone decide the reply.
    const QJsonObject reply = gateway.call(api, params);
    QCOMPARE(reply.value("returnCode").toString(), code);
    QVERIFY(!reply.value("returnMsg").toString().isEmpty());
    // Nothing was written.
    const QJsonArray messages =
        gateway.call("getBoardMsgList", {{"boardID", "B002"}, {"startRow", "0"}})
            .value("boardMsgList")
            .toArray();
    // M0012 is still the newest message on B002, so no row added a message there.
    QCOMPARE(messages.first().toObject().value("msgID").toString(), QStringLiteral("M0012"));
    // Only the demo pictures drawn at start-up are in the photo folder.
    const QStringList photos = QDir(gateway.dataDir() + "/photos").entryList(QDir::Files);
    // Any other file in the photo folder would come from a refused upload; a failing check prints
    // its name.
    for (const QString &name : photos)
        QVERIFY2(name.startsWith("demo-") || name.startsWith("headshot-"), qPrintable(name));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs the private slots in declaration order,
// each _data slot feeding the test of the same name.
QTEST_GUILESS_MAIN(TestGatewayBoard)
#include "tst_gateway_board.moc"
