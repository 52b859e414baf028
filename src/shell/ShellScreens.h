#pragma once

#include "context/Screens.h"

namespace kova::shell {

// Every screen controller of the shell: login, the tab bar, home, the grid menu and
// the More menu's screens.
context::ScreenTypes screenTypes();

} // namespace kova::shell
