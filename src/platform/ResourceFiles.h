#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kova::platform {

// Documents shipped inside the application, found by name and type ("About", "html").
class ResourceFiles
{
public:
    virtual ~ResourceFiles() = default;
    // Nothing when the application has no such document or it cannot be read.
    virtual std::optional<QByteArray> read(const QString &name, const QString &type) const = 0;
};

// The documents compiled into the binary under ":/kova/resources/".
class QtResourceFiles final : public ResourceFiles
{
public:
    std::optional<QByteArray> read(const QString &name, const QString &type) const override;
};

} // namespace kova::platform
