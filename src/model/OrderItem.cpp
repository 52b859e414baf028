/*
 * Builds an order material line from either of two row shapes: a contract row, read whole, or a
 * price-list row laid over an existing line. Both end with `price` equal to the freshly read
 * `kbetr`, so the working price always restarts from the list price.
 */
#include "model/OrderItem.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"
#include "model/Numbers.h"

namespace kova::model {

OrderItem OrderItem::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    OrderItem item;
    item.kunnr = stringOrEmpty(o, keys::kunnr);
    item.matnr = stringOrEmpty(o, keys::matnr);
    item.maktx = stringOrEmpty(o, keys::maktx);
    item.zmeng = numberOrZero(o, keys::zmeng);
    item.zterm = stringOrEmpty(o, keys::zterm);
    item.werks = stringOrEmpty(o, keys::werks);
    item.vstel = stringOrEmpty(o, keys::vstel);
    item.route = stringOrEmpty(o, keys::route);
    item.inco1 = stringOrEmpty(o, keys::inco1);
    item.inco2 = stringOrEmpty(o, keys::inco2);
    item.kbetr = toFloat(numberOrZero(o, keys::kbetr));
    item.bzirk = stringOrEmpty(o, keys::bzirk);
    item.price = item.kbetr;
    return item;
}

OrderItem OrderItem::fromPriceJson(const OrderItem &base, const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    // Everything except matnr, maktx, kbetr and price is carried over from base, including a
    // quantity the user already entered.
    OrderItem item = base;
    item.matnr = stringOrEmpty(o, keys::matnr);
    item.maktx = stringOrEmpty(o, keys::maktx);
    item.kbetr = toFloat(numberValue(o, keys::kbetr));
    item.price = item.kbetr;
    return item;
}

} // namespace kova::model
