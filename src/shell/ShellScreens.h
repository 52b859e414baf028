#pragma once

#include <QList>

struct QMetaObject;

namespace kova::shell {

// Every screen controller of the shell: login, the tab bar, home, the grid menu and
// the More menu's screens.
QList<const QMetaObject *> screenTypes();

} // namespace kova::shell
