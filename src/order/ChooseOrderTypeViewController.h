#pragma once

#include "ListPick.h"
#include "context/CustomerPick.h"
#include "context/SelectDataViewController.h"
#include "model/Order.h"
#include "model/OrderCustomer.h"
#include "platform/ProgressHold.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// Entry of order taking: normal or contract order, then the customer pick. Every
// time it shows, the cart is emptied, except on the way back to a kept cart.
class ChooseOrderTypeViewController : public kova::platform::ViewController,
                                      public context::SelectDataViewDelegate
{
    Q_OBJECT
    KOVA_SCREEN("ChooseOrderTypeView.qml")

public:
    explicit ChooseOrderTypeViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;
    void didAppear() override;

    // Shown to go on with the kept cart instead of a new order: its customer is looked
    // up in the customer list and the cart opens beside that customer's contracts.
    void resumeCart() { m_resuming = true; }
    // Shown to place an order like `source` again: once the customer list is in, its
    // customer is picked and the header opens filled from it (see repeatOrder()).
    void repeatOrder(const model::Order &source) { m_repeat = source; }
    // The alert for an order whose customer is no longer in the user's list.
    static void informCustomerGone(context::AppContext &context,
                                   const model::OrderCustomer &customer);

    Q_INVOKABLE void normalOrderAction();
    Q_INVOKABLE void contractOrderAction();

    QList<model::OrderCustomer> filterCustomerListArray() const
    {
        return m_filterCustomerListArray.toList();
    }

    int numberOfRows() const override;
    RowTitles rowTitles(int row) const override;
    // The user's recent customers stand first, under their heading.
    QString sectionTitle(int row) const override;
    void filterRows(context::SelectDataViewController &searchField, const QString &text) override;
    void resetRows() override;
    void reloadRows() override;

private:
    enum class Kind { Normal, Contract };
    void loadCustomers();
    void presentCustomerPick(Kind kind);
    void customerPicked(Kind kind, const model::OrderCustomer &customer,
                        const std::optional<model::Order> &repeat = std::nullopt);
    void continueResume();
    void continueRepeat();
    void updateRecentRows();
    int recentRowsShown() const;
    // The customer of a row of the pick: the recent ones, then the (searched) list.
    std::optional<model::OrderCustomer> customerAt(int row) const;

    context::AppContext &m_context;
    platform::ProgressHold m_busy;
    context::CustomerRows m_filterCustomerListArray;
    ListPick<model::OrderCustomer> m_pick;
    bool m_resuming = false;
    std::optional<model::Order> m_repeat;
    QList<model::OrderCustomer> m_recentRows;
    bool m_searching = false;
};

} // namespace kova::order
