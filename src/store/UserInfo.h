#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace kova::platform {
class SecureStore;
}

namespace kova::store {

// Credential entries; each is a service of the application's account.
namespace credential {
inline const QString userId = QStringLiteral("userId");
inline const QString userName = QStringLiteral("userName");
inline const QString userAccount = QStringLiteral("userAccount");
inline const QString pushToken = QStringLiteral("pushToken");
// The gateway's session of the logged-in user; a secret, kept here only.
inline const QString sessionToken = QStringLiteral("sessionToken");
} // namespace credential

// Who is logged in. The identity lives in the credential store; the company data
// below lives only for the process and is absent until a login sets it.
class UserInfo
{
public:
    explicit UserInfo(platform::SecureStore &store) : m_store(store) {}

    std::optional<QString> bukrs;
    std::optional<QString> vkorg;
    std::optional<QString> bukrsName;
    std::optional<QString> vkorgName;
    std::optional<QString> email;
    QJsonValue orderHistoryArray = QJsonValue(QJsonValue::Array);

    std::optional<QString> userId() const;
    std::optional<QString> userName() const;
    std::optional<QString> userAccount() const;
    std::optional<QString> pushToken() const;
    std::optional<QString> sessionToken() const;
    void setUserId(const std::optional<QString> &value);
    void setUserName(const std::optional<QString> &value);
    void setUserAccount(const std::optional<QString> &value);
    void setPushToken(const std::optional<QString> &value);
    void setSessionToken(const std::optional<QString> &value);
    // The device's own account at the push broker; nothing clears the other.
    void setPushBrokerAccount(const std::optional<QString> &user,
                              const std::optional<QString> &password);

    // The stored user id as operations send it: the empty text when there is none.
    QString userIdOrEmpty() const { return userId().value_or(QString()); }

private:
    platform::SecureStore &m_store;
};

} // namespace kova::store
