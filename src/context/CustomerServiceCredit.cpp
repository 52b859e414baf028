#include "CustomerService.h"

#include "OrderCartStore.h"
#include "gateway/OrderApi.h"

#include <QPointer>

namespace kova::context {

void CustomerService::queryCustomerCredit(const model::OrderCustomer &customer,
                                          OrderCartStore &cart, const QObject *receiver,
                                          gateway::Done<> done)
{
    // A reply for an earlier customer pick must not become the credit of the current one.
    const quint64 revision = cart.creditRevision();
    QPointer<OrderCartStore> store(&cart);
    QPointer<const QObject> screen(receiver);
    const bool hasReceiver = receiver != nullptr;
    // Asked without the screen as receiver: the credit is the cart's, and lands there
    // even when the screen that asked is gone.
    gateway::OrderApi(m_client, m_userInfo, m_clock)
        .getCustomerCredit(
            customer, nullptr,
            [store, revision, screen, hasReceiver, done = std::move(done)](const auto &reply) {
                if (reply.status.isSuccess && store && store->creditRevision() == revision)
                    store->setCreditValue(reply.value);
                if (hasReceiver && !screen)
                    return;
                if (done)
                    done({reply.status, {}});
            });
}

} // namespace kova::context
