/*
 * Interface over a default-constructed QSettings; a key never stored reads as nothing.
 */
#pragma once

#include "SettingsStore.h"

#include <QSettings>

namespace kova::platform {

class QSettingsStore final : public SettingsStore
{
public:
    std::optional<QString> value(const QString &key) const override
    {
        const QVariant v = m_settings.value(key);
        // A stored value comes back converted to a string.
        return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    }
    void setValue(const QString &key, const QString &value) override
    {
        m_settings.setValue(key, value);
    }

private:
    QSettings m_settings;
};

} // namespace kova::platform
