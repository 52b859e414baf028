/*
 * Converts between numbers and text. floatText takes std::to_chars' shortest scientific digits and
 * lays them out positionally, so no exponent appears. currencyText formats money in one fixed
 * locale. parseDouble and parseFloat share one strict parser: a character filter, then
 * std::from_chars, which must consume every byte and give a finite value. toFloat maps doubles
 * beyond the float range to signed infinities, since a plain conversion of such a value is
 * undefined behaviour.
 */
#include "model/Numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kova::model {

namespace {

// Checks the characters std::from_chars would otherwise accept beyond a plain
// decimal ("inf", "nan") and strips the one leading '+' it rejects.
bool toDecimalBytes(QStringView text, QByteArray &out)
{
    // Empty text fails here, so parseDouble("") gives nothing rather than 0.
    if (text.isEmpty())
        return false;
    // std::from_chars rejects a leading '+', so one is dropped here ("+2.5" reads as "2.5"); "+-1"
    // and "++1" still fail.
    if (text.front() == u'+') {
        text = text.mid(1);
        if (text.isEmpty() || text.front() == u'-' || text.front() == u'+')
            return false;
    }
    out.reserve(text.size());
    // Only digits, the point, e/E and signs pass, which keeps out "inf", "nan", hex letters and
    // white space. A misplaced sign such as "1-2" passes here, but from_chars then stops after "1"
    // and the end check rejects it.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || u == u'.' || u == u'e' || u == u'E' ||
                             u == u'+' || u == u'-';
        if (!allowed)
            return false;
        out.append(char(u));
    }
    return true;
}

template <typename T> std::optional<T> parseWhole(QStringView text)
{
    QByteArray bytes;
    if (!toDecimalBytes(text, bytes))
        return std::nullopt;
    T value{};
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // An out-of-range value sets an error code, so parseFloat("1e39") gives nothing; trailing
    // unparsed bytes make ptr differ from last.
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString floatText(float value)
{
    // NaN and infinities are handled first because the layout below needs the 'e' of scientific
    // digits.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Also catches negative zero, since -0.0f compares equal to 0.0f.
    if (value == 0.0f)
        return QStringLiteral("0.0");

    // Shortest round-trip digits in scientific form ("-3.4e+38"), then laid
    // out positionally.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view sci(buffer, size_t(result.ptr - buffer));

    const bool negative = sci.front() == '-';
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
        if (c != '.')
            digits.push_back(c);
    }
    int exponent = 0;
    // from_chars for int does not accept '+', so it is skipped, while '-' is parsed: "3.5e-07"
    // gives -7.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);

    // Digits before the decimal point.
    const int point = exponent + 1;
    const int count = int(digits.size());
    std::string text = negative ? "-" : "";
    // 1e-7 gives digits "1", exponent -7 and point -6, so the text is "0." then six zeros then
    // "1": "0.0000001".
    if (point <= 0) {
        text += "0.";
        text.append(size_t(-point), '0');
        text += digits;
    } else if (point >= count) {
        text += digits;
        text.append(size_t(point - count), '0');
        text += ".0";
    } else {
        text += digits.substr(0, size_t(point));
        text += '.';
        text += digits.substr(size_t(point));
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString currencyText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Built once and reused; toCurrencyString adds the yuan sign and thousands grouping.
    static const QLocale locale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    return locale.toCurrencyString(value);
}

std::optional<double> parseDouble(QStringView text)
{
    return parseWhole<double>(text);
}

std::optional<float> parseFloat(QStringView text)
{
    return parseWhole<float>(text);
}

float toFloat(double value)
{
    // NaN fails both comparisons and converts to a float NaN.
    constexpr double max = std::numeric_limits<float>::max();
    if (value > max)
        return std::numeric_limits<float>::infinity();
    if (value < -max)
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

} // namespace kova::model
