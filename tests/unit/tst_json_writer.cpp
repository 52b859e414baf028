// The direct JSON writer against QJsonDocument's compact output: the gateway must see
// the same bytes whichever of the two wrote a request.
#include "gateway/GatewayClient.h"
#include "gateway/JsonWriter.h"
#include "gateway/OrderApi.h"
#include "gateway/ReplyInterpreter.h"
#include "gateway/SubmissionWriter.h"
#include "model/OrderConfirm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using kova::gateway::JsonWriter;
using kova::model::OrderConfirm;

// Lets OrderConfirm, and so QList<OrderConfirm>, be held in a QVariant, which QTest data columns
// need.
Q_DECLARE_METATYPE(OrderConfirm)

namespace {

// The reference output. Any value that is not an object is read as an array, and
// QJsonValue::toArray gives an empty array for scalars, so tests wrap scalars in a QJsonArray.
QByteArray compact(const QJsonValue &v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
}

// Drives the writer through a value the way request code does, keys in the order a
// QJsonObject keeps them.
void write(JsonWriter &w, const QJsonValue &v)
{
    // Null and Undefined both reach the default case and are written as null.
    switch (v.type()) {
    case QJsonValue::Object: {
        w.beginObject();
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Keys are passed as Latin-1, so strings() uses as keys only the texts that survive
            // that conversion.
            const QByteArray key = it.key().toLatin1();
            w.key(QLatin1StringView(key));
            write(w, it.value());
        }
        w.endObject();
        break;
    }
    case QJsonValue::Array:
        w.beginArray();
        for (const QJsonValue &e : v.toArray())
            write(w, e);
        w.endArray();
        break;
    case QJsonValue::String:
        w.value(QStringView(v.toString()));
        break;
    // Every number goes through the double overload, as QJsonValue holds it; numbers() tests the
    // qint64 overload separately.
    case QJsonValue::Double:
        w.value(v.toDouble());
        break;
    case QJsonValue::Bool:
        w.value(v.toBool());
        break;
    default:
        w.null();
    }
}

QByteArray written(const QJsonValue &v)
{
    JsonWriter w;
    write(w, v);
    return w.take();
}

// The envelope's way: the document as the text of the outer string "Body".
QByteArray writtenEmbedded(const QJsonValue &v)
{
    JsonWriter w(0); // from the smallest buffer: growing must keep what was written
    w.beginObject();
    w.key(QLatin1StringView("ApiName"));
    w.value(QLatin1StringView("X"));
    w.key(QLatin1StringView("Body"));
    // Between beginEmbedded and endEmbedded the nested document is written as the contents of a
    // JSON string, so its quotes and backslashes are escaped a second time.
    w.beginEmbedded();
    write(w, v);
    w.endEmbedded();
    // A key after endEmbedded checks that the writer is back in the outer object and adds the
    // comma.
    w.key(QLatin1StringView("after"));
    w.value(true);
    w.endObject();
    return w.take();
}

QByteArray compactEmbedded(const QJsonValue &v)
{
    // The inner compact bytes are decoded as UTF-8, stored as a string and serialised again.
    // QJsonObject sorts keys, and "ApiName", "Body", "after" are already in that order because
    // capitals sort first, so the writer's order matches.
    return compact(
        QJsonObject{{"ApiName", "X"}, {"Body", QString::fromUtf8(compact(v))}, {"after", true}});
}

QString units(std::initializer_list<char16_t> u)
{
    // Builds a string from raw UTF-16 units, which lets tests write surrogate sequences, including
    // lone ones, that a literal cannot express. {0xdbff, 0xdfff} is the pair for U+10FFFF.
    return QString(reinterpret_cast<const QChar *>(std::data(u)), qsizetype(u.size()));
}

QString allControlCharacters()
{
    QString s;
    // 0x00 to 0x1F, then DEL, 33 characters in all. JSON requires escapes only for the first 32,
    // but DEL must still come out as QJsonDocument writes it.
    for (char16_t c = 0; c < 0x20; ++c)
        s += QChar(c);
    return s + QChar(0x7f);
}

// A fully filled order line whose free-text fields carry the given text, so every escape in it
// reaches the submission. The sequence suffix is the text's length, so lines of different lengths
// differ there too.
OrderConfirm line(const QString &text)
{
    OrderConfirm l;
    l.auart = QStringLiteral("ZOR");
    l.vkorg = QStringLiteral("1100");
    l.kunwe = l.kunag = QStringLiteral("0000100001");
    l.bstkd = QStringLiteral("散裝車 ") + text;
    l.ysdd = text;
    l.matnr = QStringLiteral("M-425");
    l.kwmeng = QStringLiteral("30.0");
    l.kbetr = QStringLiteral("352.5");
    l.plant = l.vstel = QStringLiteral("1101");
    l.inco1 = QStringLiteral("FOB");
    l.inco1bezei = QStringLiteral("自取"); // display only: must not be sent
    l.orderSeq = l.rootSeq = QStringLiteral("0b5f2c1e-7d4a-4c4e-9a51-%1").arg(text.size());
    l.matnrName = QStringLiteral("水泥 425 散裝");
    l.kunweName = text;
    l.orderUserName = QStringLiteral("王小明");
    return l;
}

} // namespace

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void strings_data();
    void strings();
    void loneSurrogates_data();
    void loneSurrogates();
    void numbers_data();
    void numbers();
    void documents_data();
    void documents();
    void submission_data();
    void submission();
};

void TestJsonWriter::strings_data()
{
    QTest::addColumn<QString>("text");
    // A null QString must be written as "" like an empty one.
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("FOB 1100");
    QTest::newRow("quotes and backslashes") << QStringLiteral(R"(say "hi" \ C:\path\ \\ \")");
    QTest::newRow("short escapes") << QStringLiteral("a\bb\fc\nd\re\tf");
    QTest::newRow("every control character and DEL") << allControlCharacters();
    // QJsonDocument leaves "/" unescaped, so the writer must too.
    QTest::newRow("solidus stays") << QStringLiteral("a/b</script>");
    QTest::newRow("Latin-1 and two-byte UTF-8") << QStringLiteral("é ü ß ÿ Ā ſ");
    QTest::newRow("CJK") << QStringLiteral("台北建材行 散裝車 早上送達");
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c");
    QTest::newRow("BOM and noncharacters") << QStringLiteral("\ufeffx\ufffe\uffff");
    QTest::newRow("BOM alone") << QStringLiteral("\ufeff");
    QTest::newRow("BOM twice, then text") << QStringLiteral("\ufeff\ufeff台北");
    QTest::newRow("non-BMP emoji") << QStringLiteral("水泥 😀 🏗️ 👷🏽‍♀️");
    QTest::newRow("highest code point") << units({0xdbff, 0xdfff});
    QTest::newRow("escape next to UTF-8") << QStringLiteral("\"水\"\n😀\\");
}

void TestJsonWriter::strings()
{
    QFETCH(QString, text);
    // Top-level values must be objects or arrays for compact(), so the string is wrapped in a
    // one-element array.
    const QJsonArray doc{text};
    QCOMPARE(written(doc), compact(doc));
    QCOMPARE(writtenEmbedded(doc), compactEmbedded(doc));

    // What is written reads back as the same text, the embedded document too.
    const auto back = kova::gateway::parseJson(written(doc));
    QVERIFY(back);
    QCOMPARE(back->toArray().at(0).toString(), text);
    const auto outer = kova::gateway::parseJson(writtenEmbedded(doc));
    QVERIFY(outer);
    // Body's string value is turned back into UTF-8 bytes and parsed as a document of its own.
    const auto inner =
        kova::gateway::parseJson(outer->toObject().value("Body").toString().toUtf8());
    QVERIFY(inner);
    QCOMPARE(inner->toArray().at(0).toString(), text);

    // Keys take the same escaping.
    const QByteArray latin1 = text.toLatin1();
    // toLatin1 turns characters outside Latin-1 into '?', so the comparison keeps, for example,
    // CJK text out of the key tests.
    if (QString::fromLatin1(latin1) == text) {
        const QJsonObject keyed{{text, 1}};
        QCOMPARE(written(keyed), compact(keyed));
        QCOMPARE(writtenEmbedded(keyed), compactEmbedded(keyed));
    }
}

void TestJsonWriter::loneSurrogates_data()
{
    // Text damaged on its way in (a cut emoji): each lone surrogate is written as
    // U+FFFD, never as a "\udXXX" escape that strict readers refuse.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    const QString fffd(QChar::ReplacementCharacter);
    QTest::newRow("high surrogate at the end")
        << units({u'a', 0xd83d}) << QStringLiteral("a") + fffd;
    QTest::newRow("high surrogate before a letter")
        << units({0xd83d, u'x'}) << fffd + QStringLiteral("x");
    QTest::newRow("low surrogate alone")
        << units({u'x', 0xde00, u'y'}) << QStringLiteral("x") + fffd + QStringLiteral("y");
    QTest::newRow("pair in the wrong order") << units({0xde00, 0xd83d}) << fffd + fffd;
    // The first high surrogate is followed by another high, so it stands alone and becomes U+FFFD.
    // The second pairs with the low and is written as one character.
    QTest::newRow("two highs, then a low")
        << units({0xd83d, 0xd83d, 0xde00}) << fffd + QStringLiteral("😀");
    QTest::newRow("high before an escape") << units({0xd800, u'"'}) << fffd + QStringLiteral("\"");
}

void TestJsonWriter::loneSurrogates()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    const QByteArray out = written(QJsonArray{text});
    // The reference is built from the repaired text, so the result does not depend on what
    // QJsonDocument does with lone surrogates.
    QCOMPARE(out, compact(QJsonArray{sent}));
    const auto back = kova::gateway::parseJson(out);
    QVERIFY2(back, "a strict reader takes the written text");
    QCOMPARE(back->toArray().at(0).toString(), sent);

    const QByteArray envelope = writtenEmbedded(QJsonArray{text});
    QCOMPARE(envelope, compactEmbedded(QJsonArray{sent}));
    const auto outer = kova::gateway::parseJson(envelope);
    QVERIFY(outer);
    QVERIFY(kova::gateway::parseJson(outer->toObject().value("Body").toString().toUtf8()));
}

void TestJsonWriter::numbers_data()
{
    QTest::addColumn<double>("number");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("small integer") << 42.0;
    QTest::newRow("negative integer") << -17.0;
    QTest::newRow("decimal") << 352.5;
    QTest::newRow("not exact in binary") << 0.1;
    QTest::newRow("a float widened") << double(0.1f);
    QTest::newRow("tiny") << 1e-7;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("negative tiny") << -2.5e-300;
    QTest::newRow("1e15") << 1e15;
    QTest::newRow("largest exact integer") << 9007199254740992.0;
    QTest::newRow("largest exact integer, negative") << -9007199254740992.0;
    QTest::newRow("past the exact integers") << 9007199254740994.0;
    QTest::newRow("1e16") << 1e16;
    QTest::newRow("many digits, large") << 123456789012345678.0;
    QTest::newRow("1e21") << 1e21;
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    // Non-finite values must come out as whatever QJsonDocument writes for them.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
}

void TestJsonWriter::numbers()
{
    QFETCH(double, number);
    const QJsonArray doc{number};
    QCOMPARE(written(doc), compact(doc));

    // Whole numbers given as integers: exact at any size.
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9e18) {
        for (const qint64 n : {qint64(number), qint64(number) + 1}) {
            JsonWriter w;
            w.value(n);
            // mid(1).chopped(1) strips the array brackets, leaving the bare number the writer
            // wrote outside any container.
            QCOMPARE(w.take(), compact(QJsonArray{n}).mid(1).chopped(1));
        }
    }
}

void TestJsonWriter::documents_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("empty array") << QByteArray("[]");
    // fromJson accepts the space inside the array, and compact output must drop it.
    QTest::newRow("nested empties") << QByteArray(R"({"a":[],"b":{},"c":[{}, [], [[]]]})");
    QTest::newRow("scalars") << QByteArray(R"([true,false,null,0,-1.5,"x"])");
    QTest::newRow("objects in arrays in objects")
        << QByteArray(R"({"list":[{"k":"v","n":1},{"k":"w\n","n":[2,3]}],"z":null})");
    // QJsonObject orders keys by code unit, so "B" and "Z" come before "a", "a_" and "b". write()
    // passes keys in that order, and the writer keeps the order it is given.
    QTest::newRow("keys sorted with capitals first")
        << QByteArray(R"({"b":1,"B":2,"a_":3,"a":4,"Z":{"y":true,"Y":false}})");
}

void TestJsonWriter::documents()
{
    QFETCH(QByteArray, json);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    QVERIFY(!doc.isNull());
    // A document is either an object or an array, so no other case needs handling.
    const QJsonValue v = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    QCOMPARE(written(v), compact(v));
    QCOMPARE(writtenEmbedded(v), compactEmbedded(v));
}

void TestJsonWriter::submission_data()
{
    QTest::addColumn<QList<OrderConfirm>>("lines");
    QTest::addColumn<QString>("email");
    // Covers an empty list, a default line with a null email, filled lines, and texts that need
    // escapes, in the email too.
    QTest::newRow("no lines") << QList<OrderConfirm>{} << QStringLiteral("demo@kova.example");
    QTest::newRow("a default line") << QList<OrderConfirm>{OrderConfirm{}} << QString();
    QTest::newRow("three lines") << QList<OrderConfirm>{line("工地 1 號門"), line("工地 2 號門"),
                                                        line(QString())}
                                 << QStringLiteral("demo@kova.example");
    QTest::newRow("texts to escape")
        << QList<OrderConfirm>{line(QStringLiteral("\"北門\"\n\\ 側門\t😀\u2028")),
                               line(allControlCharacters())}
        << QStringLiteral("a\"b@kova.example");
}

void TestJsonWriter::submission()
{
    QFETCH(QList<OrderConfirm>, lines);
    QFETCH(QString, email);
    const QString userId = QStringLiteral("E10001");
    // The expected bytes are built the general way: the createOrder parameters wrapped by
    // GatewayClient::envelope. submissionEnvelope must give the same bytes.
    const QByteArray expected = kova::gateway::GatewayClient::envelope(
        QLatin1String(kova::gateway::api::createOrder),
        kova::gateway::orderparams::createOrder(userId, email, lines), true);
    QCOMPARE(kova::gateway::submissionEnvelope(userId, email, lines), expected);
}

QTEST_APPLESS_MAIN(TestJsonWriter)
#include "tst_json_writer.moc"
