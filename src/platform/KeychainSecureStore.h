#pragma once

#include "SecureStore.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace kova::platform {

// Credential store in the desktop keyring (Secret Service) through qtkeychain.
// The known entries are read once when the store opens; later reads come from
// memory and writes go through to the keyring in the background.
class KeychainSecureStore final : public SecureStore
{
public:
    // Nothing when no keyring service answers.
    static std::unique_ptr<KeychainSecureStore> open(const QString &account,
                                                     const QStringList &services);

    std::optional<QString> value(const QString &service) const override;
    void setValue(const QString &service, const std::optional<QString> &value) override;
    QString describe() const override;

    // Waits until every write handed to the keyring has finished (tests, shutdown).
    void flush();

private:
    explicit KeychainSecureStore(QString account) : m_account(std::move(account)) {}

    QString m_account;
    QHash<QString, QString> m_cache;
    int m_pendingWrites = 0;
};

// The keyring when one runs, else the private file store; says which on the console.
std::unique_ptr<SecureStore> openCredentialStore(const QString &account);

} // namespace kova::platform
