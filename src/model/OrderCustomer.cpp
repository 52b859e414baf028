#include "model/OrderCustomer.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

OrderCustomer OrderCustomer::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    OrderCustomer c;
    c.custID = stringOrEmpty(o, keys::custID);
    c.kunnr = stringOrEmpty(o, keys::kunnr);
    c.name1 = stringOrEmpty(o, keys::name1);
    c.name2 = stringOrEmpty(o, keys::name2);
    c.city1 = stringOrEmpty(o, keys::city1);
    c.stceg = stringOrEmpty(o, keys::stceg);
    c.street = stringOrEmpty(o, keys::street);
    c.telNumber = stringOrEmpty(o, keys::telNumber);
    c.telExtens = stringOrEmpty(o, keys::telExtens);
    c.faxNumber = stringOrEmpty(o, keys::faxNumber);
    c.faxExtens = stringOrEmpty(o, keys::faxExtens);
    c.loevm = stringOrEmpty(o, keys::loevm);
    c.lzone = stringOrEmpty(o, keys::lzone);
    c.bzirk = stringOrEmpty(o, keys::bzirk);
    c.bukrs = stringOrEmpty(o, keys::bukrs);
    c.vkorg = stringOrEmpty(o, keys::vkorg);
    return c;
}

} // namespace kova::model
