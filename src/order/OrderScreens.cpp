#include "OrderScreens.h"

#include "OrderScreenList.h"
#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"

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
    auto cart = std::make_unique<OrderCarViewController>(context, customer);
    contracts->setOrderCart(cart.get(), screens.cartWidth);
    screens.main = std::move(contracts);
    screens.cartPanel = std::move(cart);
    return screens;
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
