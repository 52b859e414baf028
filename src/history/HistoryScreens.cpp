/*
 * Expands the history screen list into its screen types, and makes the order history list as the
 * first screen of the query.
 */
#include "HistoryScreens.h"

#include "HistoryScreenList.h"

namespace kova::history {

context::ScreenTypes screenTypes()
{
    return {KOVA_HISTORY_SCREENS(KOVA_SCREEN_TYPE)};
}

std::unique_ptr<platform::ViewController> makeOrderHistoryScreen(context::AppContext &context)
{
    return std::make_unique<OrderHistoryViewController>(context);
}

} // namespace kova::history
