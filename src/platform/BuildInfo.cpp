/*
 * Reads the version and build number set by two build macros, giving no value when a macro expands
 * to empty text.
 */
#include "BuildInfo.h"

namespace kova::platform {

std::optional<QString> CompiledBuildInfo::shortVersion() const
{
    const QString v = QStringLiteral(KOVA_VERSION_STRING);
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

std::optional<QString> CompiledBuildInfo::buildNumber() const
{
    const QString b = QStringLiteral(KOVA_BUILD_NUMBER);
    return b.isEmpty() ? std::nullopt : std::optional<QString>(b);
}

} // namespace kova::platform
