/*
 * Reads one notice-group member from JSON; every field is string-or-empty, so a numeric value
 * becomes the empty text.
 */
#include "model/NoticeGroup.h"

#include "model/JsonKeys.h"
#include "model/JsonRead.h"

namespace kova::model {

NoticeGroup NoticeGroup::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    NoticeGroup m;
    // The reply spells the key "userID"; the value is stored in `userId`, which mail requests
    // later write under "userId".
    m.userId = stringOrEmpty(o, keys::userID);
    m.pernr = stringOrEmpty(o, keys::pernr);
    m.nachn = stringOrEmpty(o, keys::nachn);
    m.vorna = stringOrEmpty(o, keys::vorna);
    // Joined only after both parts are read, so a missing part adds nothing: `nachn` "X" with an
    // empty `vorna` gives "X".
    m.userName = m.nachn + m.vorna;
    m.telNumber = stringOrEmpty(o, keys::telNumber);
    m.telExtens = stringOrEmpty(o, keys::telExtens);
    m.faxNumber = stringOrEmpty(o, keys::faxNumber);
    m.faxExtens = stringOrEmpty(o, keys::faxExtens);
    m.mobile = stringOrEmpty(o, keys::mobile);
    m.headShot = stringOrEmpty(o, keys::headShot);
    m.email = stringOrEmpty(o, keys::email);
    m.gender = stringOrEmpty(o, keys::gender);
    m.type = stringOrEmpty(o, keys::type);
    return m;
}

} // namespace kova::model
