#pragma once

#include <QList>

#include <functional>
#include <memory>

struct QMetaObject;

namespace kova::model {
struct OrderConfirm;
struct OrderCustomer;
} // namespace kova::model
namespace kova::platform {
class ViewController;
}
namespace kova::shell {
class AppContext;
}

namespace kova::order {

// Every screen controller of the order feature.
QList<const QMetaObject *> screenTypes();

// Where placing an order starts: the order type choice.
std::unique_ptr<platform::ViewController> makeNewOrderScreen(shell::AppContext &context);

// The contract-order screens for a picked customer: the contract screen and the
// order cart that slides in beside it, `cartWidth` wide.
struct ContractOrderScreens
{
    std::unique_ptr<platform::ViewController> main;
    std::unique_ptr<platform::ViewController> cartPanel;
    int cartWidth = 300;
};
ContractOrderScreens makeContractOrderScreens(shell::AppContext &context,
                                              const model::OrderCustomer &customer);

// The notice-mail screen over the lines of a submission; `sentSuccess` runs once the
// mail has gone out. Null while this build has none (hasSendMailScreen() is false).
bool hasSendMailScreen();
std::unique_ptr<platform::ViewController>
makeSendMailScreen(shell::AppContext &context, const QList<model::OrderConfirm> &lines,
                   std::function<void()> sentSuccess);

} // namespace kova::order
