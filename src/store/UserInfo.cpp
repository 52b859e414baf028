/*
 * Implements the UserInfo identity accessors as thin passes to the secure store. Each getter reads
 * one credential entry and each setter writes one. Nothing is held here, so every read sees the
 * store's current value.
 */
#include "UserInfo.h"

#include "platform/PushService.h"
#include "platform/SecureStore.h"

namespace kova::store {

std::optional<QString> UserInfo::userId() const
{
    return m_store.value(credential::userId);
}
std::optional<QString> UserInfo::userName() const
{
    return m_store.value(credential::userName);
}
std::optional<QString> UserInfo::userAccount() const
{
    return m_store.value(credential::userAccount);
}
std::optional<QString> UserInfo::pushToken() const
{
    return m_store.value(credential::pushToken);
}
std::optional<QString> UserInfo::sessionToken() const
{
    return m_store.value(credential::sessionToken);
}

void UserInfo::setUserId(const std::optional<QString> &value)
{
    m_store.setValue(credential::userId, value);
}
void UserInfo::setUserName(const std::optional<QString> &value)
{
    m_store.setValue(credential::userName, value);
}
void UserInfo::setUserAccount(const std::optional<QString> &value)
{
    m_store.setValue(credential::userAccount, value);
}
void UserInfo::setPushToken(const std::optional<QString> &value)
{
    m_store.setValue(credential::pushToken, value);
}
void UserInfo::setSessionToken(const std::optional<QString> &value)
{
    m_store.setValue(credential::sessionToken, value);
}
// Writes the user entry and then the password entry, under the push broker's entry names rather
// than the credential names.
void UserInfo::setPushBrokerAccount(const std::optional<QString> &user,
                                    const std::optional<QString> &password)
{
    m_store.setValue(platform::pushBrokerUserEntry, user);
    m_store.setValue(platform::pushBrokerPasswordEntry, password);
}

} // namespace kova::store
