// One order line as sent to SAP to create one sales order, shown on the
// confirmation screen with its outcome. Made from an `Order` by
// `Order::createOrderConfirmArray` (one line per copy).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "model/MailUser.h"
#include "model/SapOrderStatus.h"

namespace kova::model {

struct OrderConfirm
{
    QString auart;
    QString vgbel; // contract number; empty for normal orders
    QString vkorg;
    QString vtweg = QStringLiteral("10");
    QString spart = QStringLiteral("01");
    QString kunwe;
    QString kunag;
    QString bstkd; // transport name, a space, the transport remark
    QString ysdd;
    QString posnr = QStringLiteral("01");
    QString matnr;
    QString kwmeng; // quantity as float text
    QString kbetr;  // unit price as float text
    QString plant;
    QString bzirk;
    QString inco1;
    QString inco1bezei; // display only, never sent
    QString inco2;
    QString zterm;
    QString vstel;
    QString route;
    QString rootSeq;  // `orderSeq` of the order the line was made from
    QString orderSeq; // this line; the reply answers per line under it
    QString matnrName;
    QString kunweName;
    QString orderUserName;
    SapOrderStatus orderStatus = SapOrderStatus::waitToOrder;
    QString sapOrderNo;
    QString sapOrderError;
    QList<MailUser> mailList; // notice-mail recipients; not part of the request

    // One element of "eipOrder2List". Its "mailList" is always the one sender
    // entry {userId, mail} built from the parameters, whatever `mailList` holds.
    QJsonObject toRequestJson(const QString &userId, const QString &userEmail) const;

    // kbetr × kwmeng when both texts are whole decimal numbers, else 0.
    float lineValue() const;
    // lineValue() as money; empty when it cannot be formatted.
    QString lineValueText() const;

    friend bool operator==(const OrderConfirm &, const OrderConfirm &) = default;
};

} // namespace kova::model
