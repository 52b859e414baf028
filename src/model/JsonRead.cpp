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

} // namespace kova::model
