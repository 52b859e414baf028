/*
 * Tests the model's number helpers: writing a float as plain decimal text, strictly reading such
 * text back, formatting money and narrowing doubles to float. Fixed tables pin exact outputs,
 * including signed zero, rounding of unrepresentable integers, subnormals, NaN and infinities.
 * floatTextReadsBack ties writer and reader together by sweeping bit patterns and requiring each
 * finite float to round-trip. A change to either floatText or parseFloat must therefore keep the
 * other in step.
 */
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

#include "model/Numbers.h"

using namespace kova::model;

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void floatText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");

        // Whole values keep a trailing ".0", so finite text always shows a point.
        QTest::newRow("thirty") << 30.0f << "30.0";
        QTest::newRow("352.5") << 352.5f << "352.5";
        QTest::newRow("zero") << 0.0f << "0.0";
        // Negative zero loses its sign.
        QTest::newRow("negative zero") << -0.0f << "0.0";
        QTest::newRow("negative") << -12.25f << "-12.25";
        QTest::newRow("0.1") << 0.1f << "0.1";
        // Rows expect the shortest digits that read back to the same float: one third needs eight
        // significant digits, 0.1 only one.
        QTest::newRow("third") << 1.0f / 3.0f << "0.33333334";
        QTest::newRow("2^24") << 16777216.0f << "16777216.0";
        // The nearest float to 123456789 is 123456792 (spacing 8 at this size). Its shortest
        // round-trip digits, 12345679, are padded out with zeros rather than written with an
        // exponent.
        QTest::newRow("rounded integer") << 123456789.0f << "123456790.0";
        QTest::newRow("1e-7") << 1e-7f << "0.0000001";
        QTest::newRow("1e20") << 1e20f << "100000000000000000000.0";
        QTest::newRow("3.4e38") << 3.4e38f << "340000000000000000000000000000000000000.0";
        // The smallest subnormal is written in full as a point, 44 zeros, then 1.
        QTest::newRow("smallest subnormal")
            << std::numeric_limits<float>::denorm_min() << QString("0." + QString(44, u'0') + "1");
        // The non-finite values are the only rows written without a point.
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << "nan";
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "inf";
        QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << "-inf";
    }
    void floatText()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(kova::model::floatText(value), text);
    }

    // Over a spread of all finite floats: plain decimal with a point, and it
    // reads back to the same float.
    void floatTextReadsBack()
    {
        int checked = 0;
        // Walks positive patterns from the smallest subnormal up to, but not including, the
        // infinity pattern, stepping by the prime 7919 so mantissas and exponents are sampled
        // unevenly. Each pattern is tried with and without the sign bit.
        for (quint64 bits = 1; bits < 0x7f800000u; bits += 7919) {
            for (quint32 sign : {0u, 0x80000000u}) {
                const quint32 pattern = quint32(bits) | sign;
                float value;
                // memcpy reinterprets the bits without breaking aliasing rules.
                std::memcpy(&value, &pattern, sizeof value);
                const QString text = kova::model::floatText(value);
                const auto back = kova::model::parseFloat(text);
                // Any exponent, a missing point, a refused parse or a different value fails at
                // once, with the float and its text in the message.
                if (!text.contains(u'.') || text.contains(u'e') || !back || *back != value)
                    QFAIL(qPrintable(QStringLiteral("%1 gave %2").arg(double(value)).arg(text)));
                ++checked;
            }
        }
        // 0x7f800000 / 7919 is about 270,000 steps, times two signs, so some 540,000 checks. The
        // floor catches a loop that silently runs short.
        QVERIFY(checked > 500000);
    }

    void currencyText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        // Amounts get the ¥ sign, comma grouping and exactly two decimals.
        QTest::newRow("thousands") << 3000.0 << "¥3,000.00";
        QTest::newRow("zero") << 0.0 << "¥0.00";
        // float 0.1 widened to double is slightly above 0.1 but still rounds to 0.10.
        QTest::newRow("float 0.1") << double(0.1f) << "¥0.10";
        QTest::newRow("rounded to cents") << 1234567.891 << "¥1,234,567.89";
        // Non-finite amounts give empty text instead of any digits.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
    }
    void currencyText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(kova::model::currencyText(value), text);
    }

    void parseFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<float>("value");

        QTest::newRow("float text") << "30.0" << true << 30.0f;
        QTest::newRow("fraction") << "352.5" << true << 352.5f;
        QTest::newRow("integer") << "7" << true << 7.0f;
        QTest::newRow("negative") << "-2.5" << true << -2.5f;
        QTest::newRow("plus sign") << "+1" << true << 1.0f;
        // A point at either end is accepted as long as a digit is present; "." alone is refused.
        QTest::newRow("leading point") << ".5" << true << 0.5f;
        QTest::newRow("trailing point") << "5." << true << 5.0f;
        QTest::newRow("exponent") << "1e3" << true << 1000.0f;
        QTest::newRow("empty") << "" << false << 0.0f;
        // parseFloat matches the whole string only, so any space, comma or trailing unit refuses
        // it.
        QTest::newRow("leading space") << " 1" << false << 0.0f;
        QTest::newRow("trailing space") << "1 " << false << 0.0f;
        QTest::newRow("decimal comma") << "1,5" << false << 0.0f;
        QTest::newRow("trailing letters") << "30kg" << false << 0.0f;
        QTest::newRow("two signs") << "+-1" << false << 0.0f;
        QTest::newRow("sign only") << "-" << false << 0.0f;
        QTest::newRow("point only") << "." << false << 0.0f;
        QTest::newRow("nan") << "nan" << false << 0.0f;
        QTest::newRow("infinity") << "inf" << false << 0.0f;
        QTest::newRow("hex") << "0x1A" << false << 0.0f;
        // 1e40 is past the float range and is refused rather than becoming infinity.
        QTest::newRow("beyond float") << "1e40" << false << 0.0f;
    }
    void parseFloat()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(float, value);
        const auto parsed = kova::model::parseFloat(text);
        // The value column is read only for accepted rows.
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*parsed, value);
    }

    void toFloatBeyondRange()
    {
        // Unlike parseFloat, toFloat saturates: a double past float range becomes an infinity of
        // the same sign.
        QCOMPARE(toFloat(1e300), std::numeric_limits<float>::infinity());
        QCOMPARE(toFloat(-1e300), -std::numeric_limits<float>::infinity());
        QCOMPARE(toFloat(352.5), 352.5f);
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_Numbers.moc"
