/*
 * Reads a delivery method's code and display text from one JSON object; a non-object gives both
 * empty.
 */
#include "model/Inco1.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

Inco1 Inco1::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return Inco1{stringOrEmpty(o, keys::inco1), stringOrEmpty(o, keys::bezei)};
}

} // namespace kova::model
