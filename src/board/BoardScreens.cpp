/*
 * Registers each board screen listed in KOVA_BOARD_SCREENS and builds the board tab's root screen,
 * the board list.
 */
#include "BoardScreens.h"

#include "BoardScreenList.h"

namespace kova::board {

context::ScreenTypes screenTypes()
{
    return {KOVA_BOARD_SCREENS(KOVA_SCREEN_TYPE)};
}

std::unique_ptr<platform::ViewController> makeBoardRoot(context::AppContext &context)
{
    return std::make_unique<BoardListViewController>(context);
}

} // namespace kova::board
