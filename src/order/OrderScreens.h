#pragma once

#include "context/Screens.h"

#include <functional>

namespace kova::model {
struct Order;
struct OrderConfirm;
struct OrderCustomer;
} // namespace kova::model

namespace kova::order {

// Every screen controller of the order feature.
context::ScreenTypes screenTypes();

// Where placing an order starts: the order type choice.
context::Screen makeNewOrderScreen(context::AppContext &context);

// Back into the order road after a login that found something left: the lines of an
// unanswered submission are settled first, then a kept cart is shown with its count.
void resumeOrder(context::AppContext &context);

// 再下一單: a new order like `source` (its customer, header, material and quantity),
// started afresh on the visible stack: the same checks as any order, today's price,
// new line ids. A customer no longer in the user's list is told and nothing opens.
void repeatOrder(context::AppContext &context, const model::Order &source);

// The contract-order screens for a picked customer: the contract screen and the
// order cart that slides in beside it, `cartWidth` wide.
struct ContractOrderScreens
{
    context::Screen main;
    context::Screen cartPanel;
    int cartWidth = 300;
};
ContractOrderScreens makeContractOrderScreens(context::AppContext &context,
                                              const model::OrderCustomer &customer);

// The notice-mail screen over the lines of a submission; `sentSuccess` runs once the
// mail has gone out. Null while this build has none (hasSendMailScreen() is false).
bool hasSendMailScreen();
context::Screen makeSendMailScreen(context::AppContext &context,
                                   const QList<model::OrderConfirm> &lines,
                                   std::function<void()> sentSuccess);

} // namespace kova::order
