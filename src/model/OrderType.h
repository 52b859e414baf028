// An order type from the cached "orderTypeList"; `orderType` "1" marks the
// types offered for normal orders.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct OrderType
{
    QString otCode; // SAP document type
    QString otName;
    QString orderType;
    QString bukrs;

    static OrderType fromJson(const QJsonValue &value);

    friend bool operator==(const OrderType &, const OrderType &) = default;
};

} // namespace kova::model
