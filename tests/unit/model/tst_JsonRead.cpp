/*
 * Tests three readers of a JSON field: stringOrEmpty, numberOrZero and numberValue. Each reader is
 * fed one shared table of value kinds, placed under the key "k" by holder. Each row gives, per
 * kind, the text stringOrEmpty should return and the numbers the two numeric readers should
 * return, so the three tests differ only in which column they fetch. A last test calls the
 * single-value numberValue overload directly on strings, fixing which number spellings it accepts
 * and which fall back to zero.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "model/JsonRead.h"

using namespace kova::model;

// Each rule is read through an object under the key "k", so a missing key is
// one more row of the same table.
class TestJsonRead : public QObject
{
    Q_OBJECT

private:
    // Builds the object every reader is given. An Undefined value leaves the object empty, so the
    // "missing" row tests an absent key rather than a key holding undefined.
    static QJsonObject holder(const QJsonValue &value)
    {
        QJsonObject o;
        if (!value.isUndefined())
            o.insert(QStringLiteral("k"), value);
        return o;
    }

    // Shared by all three _data slots so every reader meets the same twelve kinds. The orZero and
    // asValue columns differ in just one row.
    static void addValueKinds()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("orZero");
        QTest::addColumn<double>("asValue");

        QTest::newRow("string") << QJsonValue("水泥") << "水泥" << 0.0 << 0.0;
        QTest::newRow("empty string") << QJsonValue("") << "" << 0.0 << 0.0;
        // The one row where the numeric readers part: numberOrZero takes only JSON numbers and
        // gives 0, while numberValue parses the text to 12.5.
        QTest::newRow("numeric string") << QJsonValue("12.5") << "12.5" << 0.0 << 12.5;
        QTest::newRow("integer number") << QJsonValue(40) << "" << 40.0 << 40.0;
        QTest::newRow("fraction number") << QJsonValue(352.5) << "" << 352.5 << 352.5;
        QTest::newRow("negative number") << QJsonValue(-3) << "" << -3.0 << -3.0;
        // Booleans count as numbers for both numeric readers, true as 1 and false as 0, yet they
        // give no text.
        QTest::newRow("true") << QJsonValue(true) << "" << 1.0 << 1.0;
        QTest::newRow("false") << QJsonValue(false) << "" << 0.0 << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "" << 0.0 << 0.0;
        // Containers, like null and a missing key, give empty text and zero from every reader.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"k", 1}}) << "" << 0.0 << 0.0;
        QTest::newRow("array") << QJsonValue(QJsonArray{1, 2}) << "" << 0.0 << 0.0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "" << 0.0 << 0.0;
    }

private slots:
    void stringOrEmpty_data() { addValueKinds(); }
    void stringOrEmpty()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(kova::model::stringOrEmpty(holder(value), QLatin1StringView("k")), text);
    }

    void numberOrZero_data() { addValueKinds(); }
    void numberOrZero()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, orZero);
        QCOMPARE(kova::model::numberOrZero(holder(value), QLatin1StringView("k")), orZero);
    }

    void numberValue_data() { addValueKinds(); }
    void numberValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, asValue);
        QCOMPARE(kova::model::numberValue(holder(value), QLatin1StringView("k")), asValue);
    }

    // The strings number-value meets in practice, and the ones it must refuse.
    void numberValueOfStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        // Eight digits still fit a double exactly, so the exact QCOMPARE holds.
        QTest::newRow("integer") << "20260101" << 20260101.0;
        QTest::newRow("negative") << "-7.25" << -7.25;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // Surrounding spaces are tolerated here, unlike parseFloat in the Numbers tests, which
        // refuses them.
        QTest::newRow("surrounding spaces") << " 12.5 " << 12.5;
        // From here every row expects 0. Leftover letters, a locale separator, special words,
        // another base, non-ASCII digits or overflow each make the whole string non-numeric.
        QTest::newRow("trailing letters") << "12abc" << 0.0;
        QTest::newRow("grouping comma") << "1,000" << 0.0;
        QTest::newRow("decimal comma") << "12,5" << 0.0;
        QTest::newRow("only spaces") << "   " << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("infinity") << "inf" << 0.0;
        QTest::newRow("hex") << "0x10" << 0.0;
        QTest::newRow("full-width digits") << "１２" << 0.0;
        // 1e400 overflows a double; the reader gives 0 rather than infinity.
        QTest::newRow("beyond double") << "1e400" << 0.0;
    }
    void numberValueOfStrings()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Uses the overload that takes a bare QJsonValue, bypassing holder.
        QCOMPARE(kova::model::numberValue(QJsonValue(text)), expected);
    }
};

QTEST_APPLESS_MAIN(TestJsonRead)
#include "tst_JsonRead.moc"
