// One recipient of an order notice mail. `type` "1" marks a member of the
// required group, "0" an ordinary contact.
#pragma once

#include <QJsonObject>
#include <QString>

#include "model/NoticeGroup.h"

namespace kova::model {

struct MailUser
{
    QString userId;
    QString name;
    QString mail;
    QString type;

    static MailUser fromNoticeGroup(const NoticeGroup &member);

    // {"userId", "mail"}: a recipient as the gateway takes it.
    QJsonObject toRequestJson() const;

    friend bool operator==(const MailUser &, const MailUser &) = default;
};

} // namespace kova::model
