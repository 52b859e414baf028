#include "OrderScreens.h"

#include "OrderScreenList.h"
#include "context/AppContext.h"
#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

namespace kova::order {

context::ScreenTypes screenTypes()
{
    return {KOVA_ORDER_SCREENS(KOVA_SCREEN_TYPE)};
}

std::unique_ptr<platform::ViewController> makeNewOrderScreen(context::AppContext &context)
{
    return std::make_unique<ChooseOrderTypeViewController>(context);
}

ContractOrderScreens makeContractOrderScreens(context::AppContext &context,
                                              const model::OrderCustomer &customer)
{
    ContractOrderScreens screens;
    auto contracts = std::make_unique<ContractViewController>(context, customer);
    auto cart = std::make_unique<CartViewController>(context, customer);
    contracts->setOrderCart(cart.get(), screens.cartWidth);
    screens.main = std::move(contracts);
    screens.cartPanel = std::move(cart);
    return screens;
}

namespace {
void resumeCart(context::AppContext &context)
{
    const qsizetype orders = context.cart().cartOrders().size();
    if (orders == 0 && !context.cart().draft())
        return;
    if (orders > 0)
        context.alerts().inform(localized("購物車中有 %1 筆未送出的訂單").arg(orders), QString());
    auto start = std::make_unique<ChooseOrderTypeViewController>(context);
    start->resumeCart();
    context.navigator().push(std::move(start));
}
} // namespace

void resumeOrder(context::AppContext &context)
{
    if (context.cart().sendingLines().isEmpty()) {
        resumeCart(context);
        return;
    }
    auto settle = std::make_unique<OrderConfirmViewController>(
        context, OrderConfirmViewController::Mode::Settle);
    context::AppContext *ctx = &context;
    settle->setSuccessClosure(
        [ctx](const OrderConfirmViewController::Closed &) { resumeCart(*ctx); });
    settle->setOrderQueryClosure([ctx] { ctx->routes().openOrderHistory(); });
    context.navigator().present(std::move(settle), platform::Navigator::Presentation::Modal);
}

bool hasSendMailScreen()
{
    return true;
}

std::unique_ptr<platform::ViewController>
makeSendMailScreen(context::AppContext &context, const QList<model::OrderConfirm> &lines,
                   std::function<void()> sentSuccess)
{
    auto screen = std::make_unique<SendMailViewController>(context, lines);
    screen->setSentSuccessClosure(std::move(sentSuccess));
    return screen;
}

} // namespace kova::order
