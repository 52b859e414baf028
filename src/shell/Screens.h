#pragma once

#include <memory>

#include <QList>
#include <QString>

#include <functional>

namespace kova::model {
struct OrderConfirm;
struct OrderCustomer;
} // namespace kova::model
namespace kova::platform {
class ViewController;
}

namespace kova::shell {

class AppContext;

// Where a way leads to a screen this build does not have yet: tells the user so in
// a short alert instead of doing nothing. `feature` is the entry's own caption.
void announceComingSoon(AppContext &context, const QString &feature);

// First screen of the order history query, where order screens lead after a
// submission.
std::unique_ptr<platform::ViewController> makeOrderHistoryScreen(AppContext &context);
// The visible stack back to its root without animation, then the order history over it:
// where the confirmation's order query leads.
void showOrderHistoryOnRoot(AppContext &context);

// The contract-order screens for a picked customer: the contract screen and the
// order cart that slides in beside it, `cartWidth` wide.
struct ContractOrderScreens
{
    std::unique_ptr<platform::ViewController> main;
    std::unique_ptr<platform::ViewController> cartPanel;
    int cartWidth = 300;
};
ContractOrderScreens makeContractOrderScreens(AppContext &context,
                                              const model::OrderCustomer &customer);

// The notice-mail screen over the lines of a submission; `sentSuccess` runs once the
// mail has gone out. Null while this build has none (hasSendMailScreen() is false).
bool hasSendMailScreen();
std::unique_ptr<platform::ViewController>
makeSendMailScreen(AppContext &context, const QList<model::OrderConfirm> &lines,
                   std::function<void()> sentSuccess);

} // namespace kova::shell
