/*
 * Reads one customer entry from JSON and gives keyed access to its sixteen text members through a
 * static table of key and member-pointer pairs. fromJson fills each member itself, one key per
 * line; members() holds the table, memberIndex searches it by key, and field turns that index into
 * a pointer into this customer's own storage. A caller can set a member by its JSON key without
 * naming it, but a new member must be added both to fromJson and to the table.
 */
#include "model/OrderCustomer.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

#include <utility>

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

std::span<const OrderCustomer::Member, 16> OrderCustomer::members()
{
    // A function-local static constexpr array is built once, so the span members() returns stays
    // valid for the whole run. Its order must follow the member declarations, as the header
    // promises.
    static constexpr Member all[] = {
        {keys::custID, &OrderCustomer::custID},       {keys::kunnr, &OrderCustomer::kunnr},
        {keys::name1, &OrderCustomer::name1},         {keys::name2, &OrderCustomer::name2},
        {keys::city1, &OrderCustomer::city1},         {keys::stceg, &OrderCustomer::stceg},
        {keys::street, &OrderCustomer::street},       {keys::telNumber, &OrderCustomer::telNumber},
        {keys::telExtens, &OrderCustomer::telExtens}, {keys::faxNumber, &OrderCustomer::faxNumber},
        {keys::faxExtens, &OrderCustomer::faxExtens}, {keys::loevm, &OrderCustomer::loevm},
        {keys::lzone, &OrderCustomer::lzone},         {keys::bzirk, &OrderCustomer::bzirk},
        {keys::bukrs, &OrderCustomer::bukrs},         {keys::vkorg, &OrderCustomer::vkorg},
    };
    // The span has a fixed extent, so if the table ever holds other than 16 entries this line no
    // longer compiles.
    return std::span<const Member, 16>(all);
}

int OrderCustomer::memberIndex(std::string_view key)
{
    const auto all = members();
    // Linear, case-sensitive search where the first exact match wins: "kunnr" gives 1, while
    // "KUNNR" or an unknown key gives -1.
    for (size_t i = 0; i < all.size(); ++i)
        if (std::string_view(all[i].key.data(), size_t(all[i].key.size())) == key)
            return int(i);
    return -1;
}

QString *OrderCustomer::field(std::string_view key)
{
    const int member = memberIndex(key);
    // The pointer refers into this customer and is valid only while it lives; an unknown key gives
    // nullptr, which callers must check before writing.
    return member < 0 ? nullptr : &(this->*members()[size_t(member)].text);
}

} // namespace kova::model
