/*
 * Implements the shell's screen factories and routes: a coming-soon alert, the order history
 * screen, the contract screen paired with its cart, and the send-mail screen. Each factory hands
 * its controller to the caller in a unique_ptr. Only showOrderHistoryOnRoot pushes a screen on the
 * navigator itself.
 */
#include "Screens.h"

#include "AppContext.h"
#include "history/OrderHistoryViewController.h"
#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"
#include "order/ContractViewController.h"
#include "order/OrderCarViewController.h"
#include "order/SendMailViewController.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/ViewController.h"

namespace kova::shell {

void announceComingSoon(AppContext &context, const QString &feature)
{
    context.alerts().inform(localized("即將推出"),
                            localized("「%1」的畫面尚未開放，敬請期待。").arg(feature));
}

std::unique_ptr<platform::ViewController> makeOrderHistoryScreen(AppContext &context)
{
    return std::make_unique<history::OrderHistoryViewController>(context);
}

void showOrderHistoryOnRoot(AppContext &context)
{
    // Popping to the root first, without animation, leaves the history directly over the root
    // rather than over whichever screen asked for it.
    context.navigator().popToRoot(false);
    if (auto history = makeOrderHistoryScreen(context))
        context.navigator().push(std::move(history));
}

ContractOrderScreens makeContractOrderScreens(AppContext &context,
                                              const model::OrderCustomer &customer)
{
    ContractOrderScreens screens;
    auto contracts = std::make_unique<order::ContractViewController>(context, customer);
    auto cart = std::make_unique<order::OrderCarViewController>(context, customer);
    // The cart's raw pointer is taken before the moves below. Moving a unique_ptr leaves the
    // object where it is, so the pointer still names the panel that the caller now owns through
    // cartPanel.
    contracts->setOrderCart(cart.get(), screens.cartWidth);
    screens.main = std::move(contracts);
    screens.cartPanel = std::move(cart);
    return screens;
}

bool hasSendMailScreen()
{
    // This always returns true here.
    return true;
}

std::unique_ptr<platform::ViewController>
makeSendMailScreen(AppContext &context, const QList<model::OrderConfirm> &lines,
                   std::function<void()> sentSuccess)
{
    auto screen = std::make_unique<order::SendMailViewController>(context, lines);
    screen->setSentSuccessClosure(std::move(sentSuccess));
    return screen;
}

} // namespace kova::shell
