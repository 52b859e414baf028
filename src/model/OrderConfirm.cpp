#include "model/OrderConfirm.h"

#include <QJsonArray>

#include "model/JsonKeys.h"
#include "model/Numbers.h"

namespace kova::model {

QJsonObject OrderConfirm::toRequestJson(const QString &userId, const QString &userEmail) const
{
    const MailUser sender{userId, QString(), userEmail, QString()};
    return QJsonObject{
        {keys::auart, auart},
        {keys::vgbel, vgbel},
        {keys::vkorg, vkorg},
        {keys::vtweg, vtweg},
        {keys::spart, spart},
        {keys::kunwe, kunwe},
        {keys::kunag, kunag},
        {keys::bstkd, bstkd},
        {keys::ysdd, ysdd},
        {keys::posnr, posnr},
        {keys::matnr, matnr},
        {keys::kwmeng, kwmeng},
        {keys::kbetr, kbetr},
        {keys::plant, plant},
        {keys::bzirk, bzirk},
        {keys::inco1, inco1},
        {keys::inco2, inco2},
        {keys::zterm, zterm},
        {keys::vstel, vstel},
        {keys::route, route},
        {keys::rootSeq, rootSeq},
        {keys::orderSeq, orderSeq},
        {keys::matnrName, matnrName},
        {keys::kunweName, kunweName},
        {keys::orderUserName, orderUserName},
        {keys::mailList, QJsonArray{sender.toRequestJson()}},
    };
}

float OrderConfirm::lineValue() const
{
    const auto price = parseFloat(kbetr);
    const auto quantity = parseFloat(kwmeng);
    if (!price || !quantity)
        return 0.0f;
    return *price * *quantity;
}

QString OrderConfirm::lineValueText() const
{
    return currencyText(lineValue());
}

} // namespace kova::model
