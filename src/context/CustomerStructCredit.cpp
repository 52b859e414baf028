/*
 * Asks the gateway for a customer's credit and stores the "pOblig" figure of the reply's
 * "custCredit" object as the cart's credit value, but only while the cart still lives and its
 * credit revision is still the one read when the request left.
 */
#include "CustomerStruct.h"

#include "OrderCartStore.h"
#include "gateway/OrderApi.h"
#include "model/JsonRead.h"
#include "model/Numbers.h"
#include "store/UserInfo.h"

#include <QPointer>

namespace kova::context {

void CustomerStruct::queryCustomerCredit(const model::OrderCustomer &customer, OrderCartStore &cart,
                                         const QObject *receiver, gateway::Done<> done)
{
    // A reply for an earlier customer pick must not become the credit of the current one.
    const quint64 revision = cart.creditRevision();
    QPointer<OrderCartStore> store(&cart);
    QPointer<const QObject> screen(receiver);
    const bool hasReceiver = receiver != nullptr;
    m_client.call(
        QLatin1String(gateway::api::customerCredit),
        gateway::orderparams::customerCredit(m_userInfo.userIdOrEmpty(), customer), nullptr,
        [store, revision, screen, hasReceiver, done = std::move(done)](const auto &reply) {
            const gateway::ApiStatus &status = reply.status;
            // A failed reply, a destroyed cart or any setCreditValue() since the request (a newer
            // pick, a logout clear) leaves the credit as it is.
            if (status.isSuccess && store && store->creditRevision() == revision) {
                const QJsonObject credit =
                    status.object().value(QLatin1String("custCredit")).toObject();
                store->setCreditValue(
                    model::toFloat(model::numberValue(credit, QLatin1String("pOblig"))));
            }
            // The caller still hears the status when the value was dropped as stale; only a caller
            // whose given receiver is now gone is skipped.
            if (hasReceiver && !screen)
                return;
            if (done)
                done({status, {}});
        });
}

} // namespace kova::context
