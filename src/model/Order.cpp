/*
 * Values an order and expands it into SAP confirmation lines. createOrderConfirmArray logs the
 * order, fills one line from the customer, contract, transport, delivery terms and item, then
 * repeats that line once per copy, giving each further copy a new identity.
 */
#include "model/Order.h"

#include <QLoggingCategory>

#include "model/Numbers.h"

Q_LOGGING_CATEGORY(lcOrder, "kova.model.order")

namespace kova::model {

float Order::copyValue() const
{
    // Multiplied in float: price 352.5 and quantity 2 give 705.
    return orderItem.price * orderItem.orderNumber;
}

float Order::cartValue() const
{
    // orderPage 3 triples copyValue; orderPage 0 gives 0, even though createOrderConfirmArray
    // still returns one line.
    return copyValue() * float(orderPage);
}

QList<OrderConfirm> Order::createOrderConfirmArray(const QString &orderUserName) const
{
    qCDebug(lcOrder).noquote().nospace()
        << "order " << orderSeq << " pages " << orderPage << " customer " << orderCustomer.kunnr
        << ' ' << orderCustomer.name1 << " contract " << contract2.vbeln << ' ' << contract2.auarth
        << ' ' << contract2.vkorg << " transport " << transport.transName << " inco1 "
        << inco1.inco1 << " inco2 " << inco2.inco2 << " item " << orderItem.matnr << ' '
        << orderItem.maktx << " price " << floatText(orderItem.price) << " quantity "
        << floatText(orderItem.orderNumber);

    OrderConfirm line;
    // The contract's `auarth` goes out as the line's `auart`.
    line.auart = contract2.auarth;
    line.vgbel = contract2.vbeln;
    line.vkorg = contract2.vkorg;
    // The one customer is both ship-to and sold-to party.
    line.kunwe = orderCustomer.kunnr;
    line.kunag = orderCustomer.kunnr;
    line.kunweName = orderCustomer.name1;
    line.bzirk = orderCustomer.bzirk;
    // The space stays even when the remark is empty: SAP receives it so.
    line.bstkd = transport.transName + u' ' + transportRemark;
    line.ysdd = ysdd;
    line.matnr = orderItem.matnr;
    line.matnrName = orderItem.maktx;
    line.plant = orderItem.werks;
    line.zterm = orderItem.zterm;
    line.vstel = orderItem.vstel;
    line.route = orderItem.route;
    // Quantity and price go out as floatText, so SAP never receives an exponent.
    line.kwmeng = floatText(orderItem.orderNumber);
    line.kbetr = floatText(orderItem.price);
    line.inco1 = inco1.inco1;
    line.inco1bezei = inco1.bezei;
    line.inco2 = inco2.inco2;
    line.rootSeq = orderSeq;
    line.orderSeq = orderSeq;
    line.orderUserName = orderUserName;

    QList<OrderConfirm> lines;
    // qMax keeps the reservation at one or more when orderPage is 0 or negative; the loop then
    // adds nothing, and one line is returned.
    lines.reserve(qMax(orderPage, 1));
    lines.append(line);
    for (int copy = 1; copy < orderPage; ++copy) {
        // With orderPage 3 the lines carry `orderSeq` followed by two new identities, while
        // `rootSeq` stays `orderSeq` on all three.
        line.orderSeq = newUuidText();
        lines.append(line);
    }
    return lines;
}

} // namespace kova::model
