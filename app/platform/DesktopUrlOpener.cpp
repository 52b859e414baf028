#include "DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace kova::app {

Q_LOGGING_CATEGORY(lcUrls, "kova.urls")

namespace {
// Whether the desktop names a program for the scheme. Without the freedesktop tools
// nothing would start one either.
bool desktopHandles(const QString &scheme)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

bool DesktopUrlOpener::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Web pages and files always have a program; other schemes only where one is set up.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("file") && !desktopHandles(scheme)) {
        qCDebug(lcUrls) << "no program for" << scheme << "addresses";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace kova::app
