/*
 * Hands the address to the desktop through QDesktopServices.
 */
#include "ProgressHost.h"

#include <QDesktopServices>

namespace kova::app {

void DesktopUrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace kova::app
