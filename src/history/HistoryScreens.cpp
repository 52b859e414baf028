#include "HistoryScreens.h"

#include "OrderHistoryDetailViewController.h"
#include "OrderHistoryViewController.h"

namespace kova::history {

QList<const QMetaObject *> screenTypes()
{
    return {&OrderHistoryViewController::staticMetaObject,
            &OrderHistoryDetailViewController::staticMetaObject};
}

std::unique_ptr<platform::ViewController> makeOrderHistoryScreen(context::AppContext &context)
{
    return std::make_unique<OrderHistoryViewController>(context);
}

} // namespace kova::history
