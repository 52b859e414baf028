#pragma once

#include "CustomerStruct.h"
#include "SelectDataViewController.h"

#include <functional>

namespace kova::platform {
class ViewController;
}
namespace kova::shell {
class AppContext;
}

namespace kova::order {

// Loads the shared customer list for a screen that offers the customer pick. `done`
// runs with what the load handed back (when `screen` is still there); then, if the
// shared list is loaded but empty while `screen` is on top, the user is told
// "無法取得客戶資料" and the button leaves the screen.
void loadCustomersFor(
    platform::ViewController &screen, shell::AppContext &context,
    std::function<void(const std::optional<CustomerStruct::CustomerList> &)> done);

// A customer as the pick lists show it: the name, then "客戶編號:" and the number.
SelectDataViewDelegate::RowTitles customerRowTitles(const CustomerStruct::CustomerList &rows,
                                                    int row);

// The search of a customer pick list: `rows` become the shared customers matching
// `text` (all of them for the empty text). False, and nothing changed, while the shared
// list is not loaded.
bool filterCustomers(const CustomerStruct &customers, SelectDataViewController &searchField,
                     const QString &text, CustomerStruct::CustomerList &rows);

} // namespace kova::order
