/*
 * Loads the shared customer list for a screen and keeps pick-list rows as positions into its
 * search index. loadCustomersFor() passes the load's result to `done`. If the loaded list turns
 * out empty while the screen is on top, it shows an alert whose button pops that screen.
 * CustomerRows starts from every customer. Each filter() call searches again, but only within the
 * previous matches when the new text holds the old text. The rows then turn into customers, titles
 * or a list.
 */
#include "CustomerPick.h"

#include "context/AppContext.h"
#include "model/JsonRead.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/ViewController.h"

#include <QPointer>

namespace kova::context {

void loadCustomersFor(
    platform::ViewController &screen, AppContext &context,
    std::function<void(const std::optional<CustomerService::CustomerList> &)> done)
{
    // The screen may be gone by the time the reply or the alert's button comes back; the QPointer
    // is null then.
    QPointer<platform::ViewController> self(&screen);
    AppContext *ctx = &context;
    context.customers().loadCustomerList(
        &screen, [self, ctx, done = std::move(done)](const auto &reply) {
            // The load calls back only while the screen is there.
            if (done)
                done(reply.value);
            const auto &shared = ctx->customers().customerList();
            // The alert needs a list that loaded but is empty. A failed first load leaves the list
            // absent, and then no alert is shown.
            if (!self || !shared || !shared->isEmpty() || ctx->navigator().top() != self)
                return;
            ctx->alerts().show({localized("無法取得客戶資料"),
                                localized("請稍候在試"),
                                {{localized("確定"), platform::AlertButton::Style::Cancel,
                                  [self, ctx](const QString &) {
                                      // This is checked again at the tap, because the user may
                                      // have moved to another screen while the alert was up.
                                      if (self && ctx->navigator().top() == self)
                                          ctx->navigator().pop();
                                  }}},
                                {}});
        });
}

void CustomerRows::showAll(std::shared_ptr<const CustomerIndex> index)
{
    m_index = std::move(index);
    m_text.clear();
    // The empty text gives every position, from 0 to size-1.
    m_rows = m_index ? m_index->matching({}) : QList<int>();
    if (m_index && m_numberCaption.isEmpty())
        m_numberCaption = localized("客戶編號:");
}

bool CustomerRows::filter(const CustomerService &customers, SelectDataViewController &searchField,
                          const QString &text)
{
    const auto &index = customers.customerIndex();
    if (!index)
        return false;
    if (!text.isEmpty())
        searchField.setShowsCancelButton(true);
    // A reload replaced the shared index. The old positions belong to the old list, so the rows
    // start again from all customers.
    if (index != m_index)
        showAll(index);
    // Any customer matching the new text also matched the old text it contains. For example, "ab"
    // after "a" looks only at the rows that matched "a". Right after showAll() the old text is
    // empty, so the whole list is searched.
    const bool narrows = !m_text.isEmpty() && text.contains(m_text, Qt::CaseSensitive);
    m_rows = narrows ? m_index->matching(text, &m_rows) : m_index->matching(text);
    m_text = text;
    return true;
}

model::OrderCustomer CustomerRows::at(int row) const
{
    return m_index->customers().at(m_rows.at(row));
}

SelectDataViewDelegate::RowTitles CustomerRows::titles(int row) const
{
    // A row out of range gives empty titles rather than failing.
    if (row < 0 || row >= m_rows.size())
        return {};
    const CustomerTable &customers = m_index->customers();
    const int customer = m_rows.at(row);
    const auto text = [&](int member) {
        return model::textFromUtf8(customers.text(customer, member));
    };
    // The second title is the caption set in showAll() followed by the customer's number.
    return {text(CustomerTable::nameMember), m_numberCaption + text(CustomerTable::numberMember)};
}

QList<model::OrderCustomer> CustomerRows::toList() const
{
    QList<model::OrderCustomer> list;
    list.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        list.append(at(row));
    return list;
}

} // namespace kova::context
