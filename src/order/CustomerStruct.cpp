/*
 * Fetches the logged-in user's customer list through AccountApi, keeps it with a CustomerIndex
 * built over it, and then reports the result to the caller. The caller is told only if it still
 * exists, or if it passed no receiver at all.
 */
#include "CustomerStruct.h"

#include "gateway/AccountApi.h"
#include "store/UserInfo.h"

#include <QJsonArray>
#include <QPointer>

namespace kova::order {

void CustomerStruct::loadCustomerList(const QObject *receiver, CustomerListCompletion completion)
{
    QPointer<const QObject> guard(receiver);
    // Tells "no receiver given", which is always reported, apart from "receiver destroyed", which
    // is not.
    const bool hasReceiver = receiver != nullptr;
    QPointer<CustomerStruct> self(this);
    const quint64 generation = m_generation;
    // Handled here even when the caller is gone: a good list is worth keeping.
    gateway::AccountApi(m_client, m_userInfo)
        .clientList(nullptr,
                    [self, guard, hasReceiver, generation, completion = std::move(completion)](
                        const gateway::ApiStatus &status, const auto &) {
                        // A reply is dropped if this object is gone or m_generation has moved on
                        // since the request, so an older reply cannot overwrite newer state.
                        if (!self || self->m_generation != generation)
                            return;
                        std::optional<CustomerList> loaded;
                        if (status.isSuccess && status.returnJson) {
                            CustomerList list;
                            const QJsonArray entries =
                                status.object().value(QLatin1String("custList")).toArray();
                            list.reserve(entries.size());
                            for (const QJsonValue &entry : entries)
                                list.append(model::OrderCustomer::fromJson(entry));
                            // Only a successful reply replaces the list and index; a failure
                            // leaves the previous ones in place.
                            self->m_customerList = list;
                            // Built from `list` before it is moved into `loaded`.
                            self->m_index = std::make_shared<const CustomerIndex>(list);
                            loaded = std::move(list);
                        }
                        if ((hasReceiver && !guard) || !completion)
                            return;
                        // The flag equals whether a list was parsed; a failure passes an empty
                        // optional.
                        completion(loaded.has_value(), loaded);
                    });
}

} // namespace kova::order
