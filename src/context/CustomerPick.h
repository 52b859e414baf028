#pragma once

#include "CustomerIndex.h"
#include "CustomerService.h"
#include "SelectDataViewController.h"

#include <functional>
#include <memory>

namespace kova::platform {
class ViewController;
}

namespace kova::context {

class AppContext;

// Loads the shared customer list for a screen that offers the customer pick. `done`
// runs with what the load handed back (when `screen` is still there); then, if the
// shared list is loaded but empty while `screen` is on top, the user is told
// "無法取得客戶資料" and the button leaves the screen.
void loadCustomersFor(
    platform::ViewController &screen, AppContext &context,
    std::function<void(const std::optional<CustomerService::CustomerList> &)> done);

// The rows of a customer pick list: positions in the one shared customer list, never
// copies of it. A search that holds the previous one looks only at its matches.
class CustomerRows
{
public:
    // Every customer of `index` (none without one); the search starts again.
    void showAll(std::shared_ptr<const CustomerIndex> index);
    // Narrows to the customers whose name or number holds `text`. False, and nothing
    // changed, while no list is loaded. Opens the search field's cancel button.
    bool filter(const CustomerService &customers, SelectDataViewController &searchField,
                const QString &text);

    int size() const { return int(m_rows.size()); }
    model::OrderCustomer at(int row) const;
    // A customer as the pick lists show it: the name, then "客戶編號:" and the number.
    SelectDataViewDelegate::RowTitles titles(int row) const;
    QList<model::OrderCustomer> toList() const;

private:
    std::shared_ptr<const CustomerIndex> m_index;
    QList<int> m_rows;
    QString m_text;
    QString m_numberCaption;
};

} // namespace kova::context
