/*
 * Turns a notice-group member into a mail recipient, and writes a recipient as the two-key request
 * object.
 */
#include "model/MailUser.h"

#include "model/JsonKeys.h"

namespace kova::model {

MailUser MailUser::fromNoticeGroup(const NoticeGroup &member)
{
    // The member's joined name becomes `name`; personnel number, phones and the other fields are
    // not carried over.
    return MailUser{member.userId, member.userName, member.email, member.type};
}

QJsonObject MailUser::toRequestJson() const
{
    return QJsonObject{{keys::userId, userId}, {keys::mail, mail}};
}

} // namespace kova::model
