#pragma once

#include "SecureStore.h"

#include <QJsonObject>

namespace kova::platform {

// Credential store for machines without a keyring service: one JSON file in a
// folder only the user can enter (0700), the file only the user can read (0600).
// A folder or file with looser rights or another owner is refused, never used.
class FileSecureStore final : public SecureStore
{
public:
    explicit FileSecureStore(QString folder);

    bool isUsable() const { return m_usable; }
    QString problem() const { return m_problem; }

    std::optional<QString> value(const QString &service) const override;
    void setValue(const QString &service, const std::optional<QString> &value) override;
    QString describe() const override;

    static QString defaultFolder();

private:
    bool checkFolder();
    void load();
    bool save();

    QString m_folder;
    QString m_file;
    QJsonObject m_values;
    bool m_usable = false;
    QString m_problem;
};

} // namespace kova::platform
