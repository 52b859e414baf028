#include "Screens.h"

#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"
#include "platform/ViewController.h"

namespace kova::shell {

std::unique_ptr<platform::ViewController> makeOrderHistoryScreen(AppContext &)
{
    return nullptr;
}

ContractOrderScreens makeContractOrderScreens(AppContext &, const model::OrderCustomer &)
{
    return {};
}

bool hasSendMailScreen()
{
    return false;
}

std::unique_ptr<platform::ViewController>
makeSendMailScreen(AppContext &, const QList<model::OrderConfirm> &, std::function<void()>)
{
    return nullptr;
}

} // namespace kova::shell
