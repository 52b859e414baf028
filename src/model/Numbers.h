// Number texts shared by every screen and record: the float text used for
// quantities and prices in labels and order lines, the money text, and the
// strict reading of a typed or stored number.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kova::model {

// Shortest decimal text that reads back to the same float, always with a
// fractional part: 30 -> "30.0", 352.5 -> "352.5", 1e-7 -> "0.0000001",
// 1e20 -> "100000000000000000000.0". Never uses an exponent, because the text
// also goes to SAP as a quantity or price. Negative zero gives "0.0"; NaN and
// infinities give "nan", "inf", "-inf" (no decimal text exists for them).
QString floatText(float value);

// Money in the "zh_Hans_CN" locale ("¥3,000.00"); empty for NaN or infinity.
QString currencyText(double value);

// The whole text must be a decimal number in the C locale: an optional sign,
// digits with an optional point, an optional exponent. Empty text, white space
// anywhere, "nan", "inf" and hex give nothing.
std::optional<double> parseDouble(QStringView text);

// As parseDouble, for a single-precision value; a number outside the float
// range gives nothing.
std::optional<float> parseFloat(QStringView text);

// Narrowing that stays defined for doubles beyond the float range (they become
// infinities, as the hardware would give).
float toFloat(double value);

} // namespace kova::model
