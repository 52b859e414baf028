/*
 * Helpers for screens that let the user pick a customer: loading the shared customer list with the
 * screen guarded, turning one customer into row titles, and filtering the shared list by search
 * text.
 */
#include "CustomerPick.h"

#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/ViewController.h"
#include "shell/AppContext.h"

#include <QPointer>

namespace kova::order {

void loadCustomersFor(platform::ViewController &screen, shell::AppContext &context,
                      std::function<void(const std::optional<CustomerStruct::CustomerList> &)> done)
{
    // The screen may be gone when the reply arrives, so it is held weakly and checked before each
    // use.
    QPointer<platform::ViewController> self(&screen);
    shell::AppContext *ctx = &context;
    context.customers().loadCustomerList(
        &screen, [self, ctx, done = std::move(done)](
                     bool, const std::optional<CustomerStruct::CustomerList> &list) {
            if (!self)
                return;
            if (done)
                done(list);
            const auto &shared = ctx->customers().customerList();
            // Checked again after `done`, which may have removed or replaced the screen; the alert
            // needs the shared list loaded yet empty, with this screen still on top.
            if (!self || !shared || !shared->isEmpty() || ctx->navigator().top() != self)
                return;
            ctx->alerts().show({localized("無法取得客戶資料"),
                                localized("請稍候在試"),
                                {{localized("確定"), platform::AlertButton::Style::Cancel,
                                  [self, ctx](const QString &) {
                                      // The button pops only if the screen is still on top when
                                      // tapped, so it never pops a different screen.
                                      if (self && ctx->navigator().top() == self)
                                          ctx->navigator().pop();
                                  }}},
                                {}});
        });
}

SelectDataViewDelegate::RowTitles customerRowTitles(const CustomerStruct::CustomerList &rows,
                                                    int row)
{
    // A row outside the list yields empty titles.
    if (row < 0 || row >= rows.size())
        return {};
    const model::OrderCustomer &c = rows.at(row);
    return {c.name1, localized("客戶編號:") + c.kunnr};
}

bool filterCustomers(const CustomerStruct &customers, SelectDataViewController &searchField,
                     const QString &text, CustomerStruct::CustomerList &rows)
{
    const auto &shared = customers.customerList();
    if (!shared)
        return false;
    // The cancel button is turned on by non-empty text and never turned off here.
    if (!text.isEmpty())
        searchField.setShowsCancelButton(true);
    rows = CustomerStruct::matching(*shared, text);
    return true;
}

} // namespace kova::order
