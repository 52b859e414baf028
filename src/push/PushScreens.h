#pragma once

#include "context/Screens.h"

namespace kova::push {

// Every screen controller of the notices.
context::ScreenTypes screenTypes();

// The notice tab's screen.
context::Screen makePushListRoot(context::AppContext &context);

} // namespace kova::push
