/*
 * Reads one pushed notice from JSON, copying eight fields as text. The dates are kept exactly as
 * the strings received and are never parsed, so their format is whatever the server sends.
 */
#include "model/UserPushHistory.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

UserPushHistory UserPushHistory::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    UserPushHistory n;
    n.newsId = stringOrEmpty(o, keys::newsId);
    n.content = stringOrEmpty(o, keys::content);
    n.endDate = stringOrEmpty(o, keys::endDate);
    n.startDate = stringOrEmpty(o, keys::startDate);
    n.title = stringOrEmpty(o, keys::title);
    n.sourceId = stringOrEmpty(o, keys::sourceId);
    n.uploadImage = stringOrEmpty(o, keys::uploadImage);
    n.type = stringOrEmpty(o, keys::type);
    return n;
}

} // namespace kova::model
