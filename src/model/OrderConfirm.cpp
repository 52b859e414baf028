/*
 * Turns one confirmation line into a gateway request that names the sender as the only mail
 * recipient, and values the line from its price and quantity texts.
 */
#include "model/OrderConfirm.h"

#include <QJsonArray>

#include "model/JsonKeys.h"
#include "model/Numbers.h"
#include "model/OrderConfirmFields.h"

namespace kova::model {

QJsonObject OrderConfirm::toRequestJson(const QString &userId, const QString &userEmail) const
{
    // The sender has an empty name and type; only `userId` and `mail` reach the request.
    const MailUser sender{userId, QString(), userEmail, QString()};
    QJsonObject json{{keys::mailList, QJsonArray{sender.toRequestJson()}}};
    // The line's fields are copied through the member pointers of the shared table, each under its
    // own key.
    for (const OrderConfirmField &field : orderConfirmRequestFields)
        json.insert(field.key, this->*field.value);
    return json;
}

float OrderConfirm::lineValue() const
{
    const auto price = parseFloat(kbetr);
    const auto quantity = parseFloat(kwmeng);
    // Either text failing the strict parse (empty, for example) gives 0, which lineValueText shows
    // as zero money.
    if (!price || !quantity)
        return 0.0f;
    return *price * *quantity;
}

QString OrderConfirm::lineValueText() const
{
    return currencyText(lineValue());
}

} // namespace kova::model
