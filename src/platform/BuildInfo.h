/*
 * An interface for the app's version and build number, either of which may be absent, and a final
 * implementation that takes both from the build's configuration.
 */
#pragma once

#include <QString>
#include <optional>

namespace kova::platform {

class BuildInfo
{
public:
    virtual ~BuildInfo() = default;
    virtual std::optional<QString> shortVersion() const = 0;
    virtual std::optional<QString> buildNumber() const = 0;
};

// What the build itself was configured with.
class CompiledBuildInfo final : public BuildInfo
{
public:
    std::optional<QString> shortVersion() const override;
    std::optional<QString> buildNumber() const override;
};

} // namespace kova::platform
