/*
 * Builds one contract line from a JSON value, reading every text field as string-or-empty and the
 * three numeric fields by the number rule.
 */
#include "model/Contract2.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"
#include "model/Numbers.h"

namespace kova::model {

Contract2 Contract2::fromJson(const QJsonValue &value)
{
    // A value that is not an object becomes an empty object, so every field falls back to empty
    // text or 0.
    const QJsonObject o = value.toObject();
    Contract2 c;
    c.vbeln = stringOrEmpty(o, keys::vbeln);
    c.auart = stringOrEmpty(o, keys::auart);
    c.auarth = stringOrEmpty(o, keys::auarth);
    c.vkorg = stringOrEmpty(o, keys::vkorg);
    c.kunnr = stringOrEmpty(o, keys::kunnr);
    c.name1 = stringOrEmpty(o, keys::name1);
    c.matnr = stringOrEmpty(o, keys::matnr);
    c.maktx = stringOrEmpty(o, keys::maktx);
    c.guebg = numberValue(o, keys::guebg);
    c.gueen = numberValue(o, keys::gueen);
    // Narrowed through toFloat, so a price beyond the float range becomes an infinity instead of
    // an undefined conversion; `otName` stays empty.
    c.kbetr = toFloat(numberValue(o, keys::kbetr));
    return c;
}

} // namespace kova::model
