#include "ChooseOrderTypeViewController.h"

#include "OrderPage1ViewController.h"
#include "OrderScreens.h"
#include "context/AppContext.h"
#include "context/CustomerPick.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Logging.h"
#include "platform/Navigator.h"
#include "platform/Progress.h"

#include <QDebug>

namespace kova::order {

ChooseOrderTypeViewController::ChooseOrderTypeViewController(shell::AppContext &context,
                                                             QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress())
{
}

void ChooseOrderTypeViewController::loaded()
{
    m_filterCustomerListArray.showAll(m_context.customers().customerIndex());
}

void ChooseOrderTypeViewController::willAppear()
{
    if (!m_context.customers().customerList()) {
        m_busy.show(localized("讀取客戶資料中…"));
        loadCustomers();
    }
    // Coming back here discards whatever was being ordered.
    m_context.cart().setCartOrders({});
}

void ChooseOrderTypeViewController::loadCustomers()
{
    loadCustomersFor(*this, m_context, [this](const auto &list) {
        if (list && !list->isEmpty())
            m_filterCustomerListArray.showAll(m_context.customers().customerIndex());
        if (m_selectDataViewController)
            m_selectDataViewController->reset();
        m_busy.dismiss();
    });
}

void ChooseOrderTypeViewController::normalOrderAction()
{
    qCDebug(lcOrderFlow) << "normalOrderAction";
    presentCustomerPick(Kind::Normal);
}

void ChooseOrderTypeViewController::contractOrderAction()
{
    qCDebug(lcOrderFlow) << "contractOrderAction";
    presentCustomerPick(Kind::Contract);
}

void ChooseOrderTypeViewController::presentCustomerPick(Kind kind)
{
    if (m_context.navigator().top() != this)
        return; // one pick at a time
    auto pick = std::make_unique<SelectDataViewController>(
        m_context.navigator(), localized("選擇客戶"), localized("輸入客戶名稱 or 客戶編號"));
    pick->setDelegate(this);
    pick->setShowReload(true);
    QPointer<ChooseOrderTypeViewController> self(this);
    m_tappedCustomer.reset();
    connect(pick.get(), &SelectDataViewController::rowTapped, this, [this](int row) {
        if (row >= 0 && row < m_filterCustomerListArray.size())
            m_tappedCustomer = m_filterCustomerListArray.at(row);
    });
    pick->setSuccess([self, kind](int) {
        if (self)
            self->customerPicked(kind);
    });
    m_selectDataViewController = pick.get();
    m_context.navigator().present(std::move(pick), platform::Navigator::Presentation::Modal);
}

void ChooseOrderTypeViewController::customerPicked(Kind kind)
{
    if (!m_tappedCustomer)
        return;
    const model::OrderCustomer customer = *std::exchange(m_tappedCustomer, std::nullopt);
    // A new customer starts without credit until its query answers, and with an empty cart value.
    m_context.cart().setCreditValue(0);
    m_context.cart().setNowOrderValue(0);

    if (kind == Kind::Normal) {
        auto header = std::make_unique<OrderPage1ViewController>(m_context);
        header->setCustomer(customer);
        m_context.navigator().push(std::move(header));
        return;
    }
    qCDebug(lcOrderFlow) << "sentData:" << customer.kunnr << customer.name1;
    ContractOrderScreens screens = makeContractOrderScreens(m_context, customer);
    if (!screens.main)
        return;
    platform::ViewController *main = screens.main.get();
    m_context.navigator().push(std::move(screens.main));
    if (screens.cartPanel)
        m_context.navigator().setRightPanel(main, std::move(screens.cartPanel), screens.cartWidth);
}

int ChooseOrderTypeViewController::numberOfRows() const
{
    return int(m_filterCustomerListArray.size());
}

SelectDataViewDelegate::RowTitles ChooseOrderTypeViewController::rowTitles(int row) const
{
    return m_filterCustomerListArray.titles(row);
}

void ChooseOrderTypeViewController::filterRows(SelectDataViewController &searchField,
                                               const QString &text)
{
    if (m_filterCustomerListArray.filter(m_context.customers(), searchField, text))
        reloadPickRows();
}

void ChooseOrderTypeViewController::resetRows()
{
    if (const auto &index = m_context.customers().customerIndex()) {
        m_filterCustomerListArray.showAll(index);
        reloadPickRows();
    }
}

void ChooseOrderTypeViewController::reloadRows()
{
    m_busy.show(localized("讀取客戶資料中…"));
    loadCustomers();
}

void ChooseOrderTypeViewController::reloadPickRows()
{
    if (m_selectDataViewController)
        m_selectDataViewController->reloadData();
}

} // namespace kova::order
