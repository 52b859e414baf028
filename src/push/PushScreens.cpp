/*
 * Gives the notice feature's screen types through its one-line screen list and builds the notice
 * tab's root controller.
 */
#include "PushScreens.h"

#include "PushScreenList.h"

namespace kova::push {

context::ScreenTypes screenTypes()
{
    return {KOVA_PUSH_SCREENS(KOVA_SCREEN_TYPE)};
}

std::unique_ptr<platform::ViewController> makePushListRoot(context::AppContext &context)
{
    return std::make_unique<PushListViewController>(context);
}

} // namespace kova::push
