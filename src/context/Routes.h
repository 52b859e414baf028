#pragma once

#include "Screens.h"
#include "model/Order.h"

#include <functional>

namespace kova::context {

// The ways from one feature's screens into another's. Features ask for these and
// never make another feature's screens themselves; the composition root (root/)
// answers them from each feature's screens header.
class Routes
{
public:
    virtual ~Routes() = default;

    // Where placing an order starts (the order type choice), from home and the grid menu.
    virtual Screen makeNewOrderScreen() = 0;
    // The tab bar's message board and notice list tabs.
    virtual Screen makeBoardRoot() = 0;
    virtual Screen makePushListRoot() = 0;
    // First screen of the order history query, from home.
    virtual Screen makeOrderHistoryScreen() = 0;
    // The visible stack back to its root without animation, then the order history over
    // it: where a submission's order query leads.
    virtual void openOrderHistory() = 0;
    // Back into the order road where the last run left it: an unanswered submission
    // is settled, a kept cart shown. Nothing when nothing was left.
    virtual void resumeOrder() = 0;
    // The normal order road again for `source`'s customer, header, material and
    // quantity, over the visible stack's root: the items screen when everything is
    // still offered, else the header screen to fill the rest.
    virtual void repeatOrder(const model::Order &source) = 0;
};

// Makes the routes over a context; the composition root hands its own to the context.
using RoutesFactory = std::function<std::unique_ptr<Routes>(AppContext &)>;

} // namespace kova::context
