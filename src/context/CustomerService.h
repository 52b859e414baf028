#pragma once

#include "CustomerIndex.h"
#include "CustomerTable.h"
#include "gateway/ApiStatus.h"
#include "model/OrderCustomer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace kova::gateway {
class GatewayClient;
struct ReplyListReading;
} // namespace kova::gateway
namespace kova::platform {
class Clock;
}
namespace kova::store {
class UserInfo;
}

namespace kova::context {

class OrderCartStore;

// Owns the shared customer list of the logged-in user and runs the customer credit query.
class CustomerService : public QObject
{
    Q_OBJECT

public:
    using CustomerList = CustomerTable;
    // The value is the list this load brought, absent when it brought none.
    using CustomerListCompletion = gateway::Done<std::optional<CustomerList>>;

    CustomerService(gateway::GatewayClient &client, store::UserInfo &userInfo,
                    const platform::Clock &clock, QObject *parent = nullptr)
        : QObject(parent), m_client(client), m_userInfo(userInfo), m_clock(clock)
    {
    }

    // Absent until the first successful load, and again after logout.
    const std::optional<CustomerList> &customerList() const { return m_customerList; }
    // The same list with its search text; absent exactly when the list is.
    const std::shared_ptr<const CustomerIndex> &customerIndex() const { return m_index; }

    // Logout: the next user must not see this user's customers, neither the list
    // loaded nor one still on its way.
    void clear()
    {
        m_customerList.reset();
        m_index.reset();
        ++m_generation;
    }

    // Loads the user's customers ("clientList"). A successful reply replaces the shared
    // list even when `receiver` is gone by then; a failed one keeps the earlier list.
    // `completion` runs on the main thread unless `receiver` is gone.
    void loadCustomerList(const QObject *receiver, CustomerListCompletion completion = {});

    // Customer credit query ("ZBAPI_GET_CUSTOMER_CREDIT"): on success "pOblig" becomes the
    // cart's `creditValue` (0 when missing or not a number), unless the credit was set
    // again after the query started. `done` runs once unless `receiver` is gone.
    void queryCustomerCredit(const model::OrderCustomer &customer, OrderCartStore &cart,
                             const QObject *receiver, gateway::Done<> done);

    // Reads the customers of a "clientList" reply into `into` while the reply is read,
    // so the list is never held twice.
    static gateway::ReplyListReading customerListReading(std::shared_ptr<CustomerList> into);

private:
    gateway::GatewayClient &m_client;
    store::UserInfo &m_userInfo;
    const platform::Clock &m_clock;
    std::optional<CustomerList> m_customerList;
    std::shared_ptr<const CustomerIndex> m_index;
    // Moves on at every clear(); a reply to a request of an earlier generation
    // belongs to the user who has logged out.
    quint64 m_generation = 0;
};

} // namespace kova::context
