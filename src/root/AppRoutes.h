#pragma once

#include "context/Routes.h"

namespace kova::root {

// The app's routes over `context`: what the app and the tests hand a new context.
std::unique_ptr<context::Routes> makeRoutes(context::AppContext &context);

// Every screen controller type of every feature, for the app's check that each one has
// a view.
context::ScreenTypes allScreenTypes();

} // namespace kova::root
