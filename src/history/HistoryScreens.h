#pragma once

#include "context/Screens.h"

namespace kova::history {

// Every screen controller of the order history.
context::ScreenTypes screenTypes();

// First screen of the order history query.
context::Screen makeOrderHistoryScreen(context::AppContext &context);

} // namespace kova::history
