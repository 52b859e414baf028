/*
 * Reads one shipping point from JSON; the three values fill the fields by position, in declaration
 * order.
 */
#include "model/Tvstz.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

Tvstz Tvstz::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return Tvstz{stringOrEmpty(o, keys::vkorg), stringOrEmpty(o, keys::tvstzId),
                 stringOrEmpty(o, keys::tvstzName)};
}

} // namespace kova::model
