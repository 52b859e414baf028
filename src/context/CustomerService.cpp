#include "CustomerService.h"

#include "gateway/AccountApi.h"
#include "gateway/ReplyInterpreter.h"
#include "platform/FreedMemory.h"
#include "store/UserInfo.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <string_view>
#include <utility>

namespace kova::context {

gateway::ReplyListReading CustomerService::customerListReading(std::shared_ptr<CustomerList> into)
{
    return {"custList", [into] { into->clear(); },
            [into](std::span<const gateway::ReplyField> fields) {
                // A key sent twice counts with its last value; absent text is empty.
                CustomerTable::Texts texts{};
                for (const gateway::ReplyField &field : fields) {
                    const int member = model::OrderCustomer::memberIndex(field.key);
                    if (member >= 0)
                        texts[size_t(member)] = field.text.value_or(std::string_view());
                }
                into->append(texts);
            }};
}

void CustomerService::loadCustomerList(const QObject *receiver, CustomerListCompletion completion)
{
    QPointer<const QObject> guard(receiver);
    const bool hasReceiver = receiver != nullptr;
    QPointer<CustomerService> self(this);
    const quint64 generation = m_generation;
    auto reading = std::make_shared<CustomerList>();
    gateway::ReplyListReading customers = customerListReading(reading);
    // Handled here even when the caller is gone: a good list is worth keeping.
    gateway::AccountApi(m_client, m_userInfo)
        .clientList(
            nullptr,
            [self, guard, hasReceiver, generation, reading,
             completion = std::move(completion)](const gateway::Reply<> &reply) {
                if (!self || self->m_generation != generation)
                    return;
                // The reply and what reading it took are freed once this turn of the
                // event loop is over: the memory they held goes back to the system then.
                QTimer::singleShot(0, self, &platform::returnFreedMemory);
                std::optional<CustomerList> loaded;
                if (reply.status.isSuccess) {
                    CustomerList list = std::exchange(*reading, {});
                    list.squeeze();
                    self->m_customerList = list;
                    self->m_index = std::make_shared<const CustomerIndex>(list);
                    loaded = std::move(list);
                }
                if ((hasReceiver && !guard) || !completion)
                    return;
                completion({reply.status, std::move(loaded)});
            },
            std::move(customers));
}

} // namespace kova::context
