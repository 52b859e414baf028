// A member of the user's notice group (cached list, entries under "list").
// `type` "1" marks a member of the required group, "0" an ordinary contact.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct NoticeGroup
{
    QString userId;
    QString pernr;
    QString userName; // `nachn` followed by `vorna`, no separator
    QString nachn;
    QString vorna;
    QString telNumber;
    QString telExtens;
    QString faxNumber;
    QString faxExtens;
    QString mobile;
    QString headShot;
    QString email;
    QString gender;
    QString type;

    // Every field string-or-empty; `userId` comes from the key "userID".
    static NoticeGroup fromJson(const QJsonValue &value);

    friend bool operator==(const NoticeGroup &, const NoticeGroup &) = default;
};

} // namespace kova::model
