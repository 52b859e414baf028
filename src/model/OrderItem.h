// One material line: what SAP delivers with a price or contract row, plus the
// price and quantity the user works with. An `Order` holds exactly one.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct OrderItem
{
    QString kunnr;
    QString matnr;
    QString maktx; // material name
    double zmeng = 0;
    QString zterm;
    QString werks;
    QString vstel;
    QString route;
    QString inco1;
    QString inco1Bezei; // filled by the screens, never read from JSON
    QString inco2;
    float kbetr = 0; // list unit price
    QString bzirk;
    float price = 0;       // working unit price, starts at `kbetr`
    float orderNumber = 0; // quantity entered by the user

    // Contract item ("custContract1List"): numbers are number-or-zero, so a
    // numeric string gives 0; "kbetr" fills both `kbetr` and `price`.
    static OrderItem fromJson(const QJsonValue &value);

    // Price-list entry ("matnrPriceList"): a copy of `base` (the order's own
    // line) with `matnr`, `maktx` and the price replaced; "kbetr" is read as
    // number-value here, so a numeric string counts.
    static OrderItem fromPriceJson(const OrderItem &base, const QJsonValue &value);

    friend bool operator==(const OrderItem &, const OrderItem &) = default;
};

} // namespace kova::model
