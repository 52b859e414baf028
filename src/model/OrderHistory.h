// One order line of the order history ("orderList" of the order query, or
// "order" of a reload). Strings string-or-empty, quantities and price
// number-or-zero; `audat` is the ready display text of the order time.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QTimeZone>

namespace kova::model {

struct OrderHistory
{
    QString bukrs;
    QString name1;
    QString werks;
    QString name2; // sales office name
    QString kunnr;
    QString name3;    // customer name
    QString vbeln;    // SAP sales order, the key of modify and close
    QString audat;    // "yyyy/MM/dd HH:mm", or empty
    QString arktx;    // material text
    float cmpre = 0;  // unit price
    float kwmeng = 0; // ordered
    float fkimg = 0;  // delivered
    float fkimg1 = 0; // remaining

    // "audat" (date) and "erzet" (time of day) are milliseconds; both must be
    // JSON numbers. Their sum is the instant, shown as the time in UTC+8.
    static OrderHistory fromJson(const QJsonValue &value);

    friend bool operator==(const OrderHistory &, const OrderHistory &) = default;
};

} // namespace kova::model
