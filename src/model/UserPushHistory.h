// One pushed notice of the push history ("pushList"). `newsId` of the last
// loaded notice is the paging position; `title` is the text shown.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct UserPushHistory
{
    QString newsId;
    QString content;
    QString endDate;
    QString startDate; // shown unchanged
    QString title;
    QString sourceId;
    QString uploadImage;
    QString type;

    // Every field string-or-empty under its own name.
    static UserPushHistory fromJson(const QJsonValue &value);

    friend bool operator==(const UserPushHistory &, const UserPushHistory &) = default;
};

} // namespace kova::model
