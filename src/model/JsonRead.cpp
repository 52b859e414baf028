/*
 * Implements the JSON reading rules and UTF-8 decoding. numberValue parses a string strictly
 * through parseDouble and hands every other kind to numberOrZero; textFromUtf8 turns each leading
 * byte-order mark into a U+FEFF before decoding the rest.
 */
#include "model/JsonRead.h"

#include "model/Numbers.h"

namespace kova::model {

QString stringOrEmpty(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

double numberOrZero(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return 0.0;
}

double numberValue(const QJsonValue &value)
{
    if (value.isString())
        return parseDouble(QStringView(value.toString()).trimmed()).value_or(0.0);
    return numberOrZero(value);
}

QString textFromUtf8(std::string_view utf8)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    QString text;
    // Each leading mark adds one U+FEFF, so two marks in a row give two of them ahead of the
    // decoded text.
    while (utf8.starts_with(byteOrderMark)) {
        text.append(QChar(0xFEFF));
        utf8.remove_prefix(byteOrderMark.size());
    }
    // With no leading mark the whole input is decoded at once.
    if (text.isEmpty())
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return text.append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

} // namespace kova::model
