// The three fixed rules by which records read a JSON value. None of them
// fails: a missing key or a value of the wrong kind gives the empty text or 0.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <string_view>

namespace kova::model {

// UTF-8 text of a reply as it was sent. QString::fromUtf8 drops a U+FEFF that starts
// the text; here it stays, as it does in the middle.
QString textFromUtf8(std::string_view utf8);

// A JSON string as it is; anything else (number included) is the empty text.
QString stringOrEmpty(const QJsonValue &value);

// A JSON number as it is, true/false as 1/0; anything else (a numeric string
// included) is 0.
double numberOrZero(const QJsonValue &value);

// A JSON number as it is, true/false as 1/0, a string holding a decimal number
// (surrounding white space allowed) as that number; anything else is 0.
double numberValue(const QJsonValue &value);

inline QString stringOrEmpty(const QJsonObject &object, QLatin1StringView key)
{
    return stringOrEmpty(object.value(key));
}

inline double numberOrZero(const QJsonObject &object, QLatin1StringView key)
{
    return numberOrZero(object.value(key));
}

inline double numberValue(const QJsonObject &object, QLatin1StringView key)
{
    return numberValue(object.value(key));
}

} // namespace kova::model
