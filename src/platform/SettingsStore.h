/*
 * Interface for string settings by key; a key never stored reads as nothing.
 */
#pragma once

#include <QString>
#include <optional>

namespace kova::platform {

class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<QString> value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QString &value) = 0;
};

} // namespace kova::platform
