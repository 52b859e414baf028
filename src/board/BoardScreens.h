#pragma once

#include "context/Screens.h"

namespace kova::board {

// Every screen controller of the message board.
context::ScreenTypes screenTypes();

// The board tab's first screen: the list of boards.
context::Screen makeBoardRoot(context::AppContext &context);

} // namespace kova::board
