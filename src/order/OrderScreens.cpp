/*
 * Entry points the rest of the app uses to open order screens. It builds the start, contract and
 * send-mail screens, and it restores or repeats an order by pushing a
 * ChooseOrderTypeViewController. resumeOrder settles unsent submission lines in a modal confirm
 * screen before resumeCart runs. repeatOrder first makes sure the customer list is loaded, then
 * checks that the source customer is still in it, and only then clears the stack.
 */
#include "OrderScreens.h"

#include "OrderScreenList.h"
#include "context/AppContext.h"
#include "model/Order.h"
#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Progress.h"
#include "platform/ProgressHold.h"

namespace kova::order {

context::ScreenTypes screenTypes()
{
    // Expands the list above into one entry per controller.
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
    // The raw cart pointer is taken before the moves; moving a unique_ptr leaves the object in
    // place, so the pointer stays valid while screens.cartPanel owns it.
    contracts->setOrderCart(cart.get(), screens.cartWidth);
    screens.main = std::move(contracts);
    screens.cartPanel = std::move(cart);
    return screens;
}

namespace {
void resumeCart(context::AppContext &context)
{
    const qsizetype orders = context.cart().cartOrders().size();
    // Nothing is pushed when the cart has no orders and no draft; a draft alone resumes without
    // the count alert.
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
    // The closures run after this call returns, so they hold a pointer to the context rather than
    // the reference.
    context::AppContext *ctx = &context;
    settle->setSuccessClosure(
        [ctx](const OrderConfirmViewController::Closed &) { resumeCart(*ctx); });
    settle->setOrderQueryClosure([ctx] { ctx->routes().openOrderHistory(); });
    context.navigator().present(std::move(settle), platform::Navigator::Presentation::Modal);
}

void repeatOrder(context::AppContext &context, const model::Order &source)
{
    const auto &list = context.customers().customerList();
    if (!list) {
        // The customer must be known to be still the user's before anything moves: the
        // list is loaded first, under the waiting card, for the screen the user is on.
        platform::ViewController *from = context.navigator().top();
        if (!from)
            return;
        // The waiter is parented to the top screen. Closing that screen destroys the waiter, which
        // dismisses the card through destroyed; the card is shared, so both paths can dismiss it.
        auto *waiter = new QObject(from);
        auto card = std::make_shared<platform::ProgressHold>(context.progress());
        card->show(localized("讀取客戶資料中…"), platform::Progress::Back::Allowed);
        QObject::connect(waiter, &QObject::destroyed, [card] { card->dismiss(); });
        context::AppContext *ctx = &context;
        context.customers().loadCustomerList(
            waiter, [ctx, source, waiter, card](const auto &loaded) {
                card->dismiss();
                waiter->deleteLater();
                // After a successful load the recursive call takes the list-present branch below.
                if (loaded.value)
                    repeatOrder(*ctx, source);
                else
                    ctx->alerts().inform(localized("無法取得客戶資料"), localized("請稍候在試"));
            });
        return;
    }
    const QString &kunnr = source.orderCustomer.kunnr;
    // Customers are matched by kunnr only.
    if (std::none_of(list->begin(), list->end(),
                     [&](const model::OrderCustomer &c) { return c.kunnr == kunnr; })) {
        ChooseOrderTypeViewController::informCustomerGone(context, source.orderCustomer);
        return;
    }
    // The stack is cleared to its root before the new start screen is pushed.
    context.navigator().popToRoot(false);
    auto start = std::make_unique<ChooseOrderTypeViewController>(context);
    // As the road is from home, titled as home's row.
    start->setTitle(localized("訂單創建"));
    start->repeatOrder(source);
    context.navigator().push(std::move(start));
}

bool hasSendMailScreen()
{
    // Returns true unconditionally, so callers always go on to makeSendMailScreen.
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
