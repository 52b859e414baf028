/*
 * Reads a whole shipped document from the Qt resource system, giving nothing when it cannot be
 * opened.
 */
#include "ResourceFiles.h"

#include <QFile>

namespace kova::platform {

std::optional<QByteArray> QtResourceFiles::read(const QString &name, const QString &type) const
{
    // ("About", "html") opens ":/kova/resources/About.html".
    QFile file(QStringLiteral(":/kova/resources/%1.%2").arg(name, type));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace kova::platform
