#pragma once

#include <QString>
#include <optional>

namespace kova::platform {

// String values by service name for this application's account. Reading an empty
// value gives nothing; writing nothing deletes the entry.
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    virtual std::optional<QString> value(const QString &service) const = 0;
    virtual void setValue(const QString &service, const std::optional<QString> &value) = 0;
    virtual QString describe() const = 0;
};

} // namespace kova::platform
