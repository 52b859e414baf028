/*
 * Reads one order-type entry from JSON; each of the four fields comes from the key of the same
 * name.
 */
#include "model/OrderType.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

OrderType OrderType::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    OrderType t;
    t.otCode = stringOrEmpty(o, keys::otCode);
    t.otName = stringOrEmpty(o, keys::otName);
    t.orderType = stringOrEmpty(o, keys::orderType);
    t.bukrs = stringOrEmpty(o, keys::bukrs);
    return t;
}

} // namespace kova::model
