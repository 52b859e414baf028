// One placed order line in the notice-mail screens: whether the user ticked
// it, its recipients, and the car number and remark typed for it.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "model/MailUser.h"
#include "model/OrderConfirm.h"

namespace kova::model {

struct SentMailOrderConfirm
{
    OrderConfirm orderConfirm;
    bool wantSendMail = false;
    QList<MailUser> mailList;
    QString carNo;
    QString remark;
    bool needSelectMember = false; // a required-group member must still be chosen

    // One element of "sendMailList"; `userId` is the stored user id.
    QJsonObject toRequestJson(const QString &userId) const;

    friend bool operator==(const SentMailOrderConfirm &, const SentMailOrderConfirm &) = default;
};

} // namespace kova::model
