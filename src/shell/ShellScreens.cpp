/*
 * Collects every KOVA_SHELL_SCREENS line into one ScreenTypes list.
 */
#include "ShellScreens.h"

#include "ShellScreenList.h"

namespace kova::shell {

context::ScreenTypes screenTypes()
{
    return {KOVA_SHELL_SCREENS(KOVA_SCREEN_TYPE)};
}

} // namespace kova::shell
