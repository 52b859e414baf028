/*
 * Builds one notice-mail request element, mixing fields of the placed order line with the car
 * number, remark and recipients typed on the mail screen.
 */
#include "model/SentMailOrderConfirm.h"

#include <QJsonArray>

#include "model/JsonKeys.h"

namespace kova::model {

QJsonObject SentMailOrderConfirm::toRequestJson(const QString &userId) const
{
    // Recipients come from this object's own mailList, not from the order line's mailList.
    QJsonArray recipients;
    for (const MailUser &user : mailList)
        recipients.append(user.toRequestJson());
    const OrderConfirm &line = orderConfirm;
    // otVbeln carries the SAP order number from the line's outcome, and userName carries the name
    // stored on the line.
    return QJsonObject{
        {keys::userId, userId},
        {keys::orderSeq, line.orderSeq},
        {keys::otVbeln, line.sapOrderNo},
        {keys::carNo, carNo},
        {keys::remark, remark},
        {keys::kunweName, line.kunweName},
        {keys::kunwe, line.kunwe},
        {keys::userName, line.orderUserName},
        {keys::matnrName, line.matnrName},
        {keys::kwmeng, line.kwmeng},
        {keys::vkorg, line.vkorg},
        {keys::mailList, recipients},
    };
}

} // namespace kova::model
