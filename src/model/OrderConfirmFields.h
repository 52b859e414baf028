// The text fields one order line sends, with their keys: the request's JSON object
// and its direct writer both read this list, so neither can drift from the other.
#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <string_view>

#include "model/JsonKeys.h"
#include "model/OrderConfirm.h"

namespace kova::model {

struct OrderConfirmField
{
    QLatin1StringView key;
    QString OrderConfirm::*value;
};

// In the order a JSON object keeps its keys (sorted), which the direct writer relies
// on; the sender's "mailList" is not a text field and goes between "kwmeng" and
// "matnr".
inline constexpr std::array<OrderConfirmField, 25> orderConfirmRequestFields{{
    {keys::auart, &OrderConfirm::auart},
    {keys::bstkd, &OrderConfirm::bstkd},
    {keys::bzirk, &OrderConfirm::bzirk},
    {keys::inco1, &OrderConfirm::inco1},
    {keys::inco2, &OrderConfirm::inco2},
    {keys::kbetr, &OrderConfirm::kbetr},
    {keys::kunag, &OrderConfirm::kunag},
    {keys::kunwe, &OrderConfirm::kunwe},
    {keys::kunweName, &OrderConfirm::kunweName},
    {keys::kwmeng, &OrderConfirm::kwmeng},
    {keys::matnr, &OrderConfirm::matnr},
    {keys::matnrName, &OrderConfirm::matnrName},
    {keys::orderSeq, &OrderConfirm::orderSeq},
    {keys::orderUserName, &OrderConfirm::orderUserName},
    {keys::plant, &OrderConfirm::plant},
    {keys::posnr, &OrderConfirm::posnr},
    {keys::rootSeq, &OrderConfirm::rootSeq},
    {keys::route, &OrderConfirm::route},
    {keys::spart, &OrderConfirm::spart},
    {keys::vgbel, &OrderConfirm::vgbel},
    {keys::vkorg, &OrderConfirm::vkorg},
    {keys::vstel, &OrderConfirm::vstel},
    {keys::vtweg, &OrderConfirm::vtweg},
    {keys::ysdd, &OrderConfirm::ysdd},
    {keys::zterm, &OrderConfirm::zterm},
}};

constexpr std::string_view keyText(QLatin1StringView key)
{
    return {key.latin1(), size_t(key.size())};
}

// How many fields come before "mailList".
constexpr size_t orderConfirmFieldsBeforeMailList()
{
    size_t n = 0;
    while (n < orderConfirmRequestFields.size() &&
           keyText(orderConfirmRequestFields[n].key) < keyText(keys::mailList))
        ++n;
    return n;
}

static_assert(
    [] {
        for (size_t i = 1; i < orderConfirmRequestFields.size(); ++i)
            if (!(keyText(orderConfirmRequestFields[i - 1].key) <
                  keyText(orderConfirmRequestFields[i].key)))
                return false;
        return true;
    }(),
    "the request fields must stay in key order");

} // namespace kova::model
