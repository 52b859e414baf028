// The order being entered: one customer, one material line and the header
// choices, copied `orderPage` times when submitted. Built by the order-entry
// screens (never parsed), kept by the cart, identified by `orderSeq`.
#pragma once

#include <QList>
#include <QString>

#include "model/Contract2.h"
#include "model/Inco1.h"
#include "model/Inco2.h"
#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"
#include "model/OrderItem.h"
#include "model/Transport.h"
#include "model/Uuid.h"

namespace kova::model {

struct Order
{
    OrderCustomer orderCustomer;
    Contract2 contract2; // the contract, or the order type of a normal order
    Inco1 inco1;
    Inco2 inco2;
    Transport transport;
    QString transportRemark;
    QString ysdd; // pre-delivery place
    OrderItem orderItem;
    QString orderSeq = newUuidText(); // drawn once per construction, kept by copies
    int orderPage = 1;                // copies to submit
    bool notice = false;

    // price × quantity of one copy, in float.
    float copyValue() const;
    // copyValue() × orderPage: what the order adds to the cart.
    float cartValue() const;

    // The SAP lines of this order, one per copy (at least one). The first
    // carries `orderSeq`, every further one a new identity; all carry it as
    // `rootSeq`. `orderUserName` is the stored user name, empty when none.
    QList<OrderConfirm> createOrderConfirmArray(const QString &orderUserName) const;

    friend bool operator==(const Order &, const Order &) = default;
};

} // namespace kova::model
