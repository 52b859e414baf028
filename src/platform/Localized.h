#pragma once

#include <QCoreApplication>
#include <QString>

namespace kova {

// Fixed texts of the app go through the translations keyed by the text itself; a
// text without an entry shows as written. Server texts never pass through here.
inline QString localized(const char *text)
{
    return QCoreApplication::translate("Kova", text);
}

} // namespace kova
