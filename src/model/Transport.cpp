/*
 * Reads one transport mode from JSON, its ID and name each string-or-empty.
 */
#include "model/Transport.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

Transport Transport::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return Transport{stringOrEmpty(o, keys::transID), stringOrEmpty(o, keys::transName)};
}

} // namespace kova::model
