#include "CustomerStruct.h"

#include "gateway/AccountApi.h"
#include "gateway/ReplyInterpreter.h"
#include "model/JsonKeys.h"
#include "store/UserInfo.h"

#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace kova::context {

namespace {

// Texts of one customer-list reply, made as small as they can be: codes that many
// customers share (city, zones, districts, company and sales organisation) are one
// shared string each, and other text is cut to its length (a UTF-8 reader sizes its
// result for the bytes, three times what Chinese text needs).
class CompactTexts
{
public:
    QString text(std::string_view key, std::string_view utf8)
    {
        if (utf8.size() > maxCodeBytes || !isCode(key))
            return decoded(utf8);
        // A small table indexed by the bytes' hash: a code seen before is found
        // with one comparison, and a reply whose codes never repeat costs nothing more.
        size_t hash = 14695981039346656037u;
        for (const char c : utf8)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        Slot &slot = m_slots[hash % m_slots.size()];
        if (slot.bytes != utf8) {
            slot.bytes.assign(utf8);
            slot.text = decoded(utf8);
        }
        return slot.text;
    }

    void clear() { m_slots = {}; }

private:
    static constexpr size_t maxCodeBytes = 16;

    struct Slot
    {
        std::string bytes;
        QString text;
    };

    static bool isCode(std::string_view key)
    {
        using namespace model;
        for (QLatin1StringView code : {keys::city1, keys::loevm, keys::lzone, keys::bzirk,
                                       keys::bukrs, keys::vkorg, keys::telExtens, keys::faxExtens})
            if (std::string_view(code.data(), size_t(code.size())) == key)
                return true;
        return false;
    }

    static QString decoded(std::string_view utf8)
    {
        QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (text.capacity() > text.size())
            text.squeeze();
        return text;
    }

    std::array<Slot, 1024> m_slots;
};

} // namespace

gateway::ReplyListReading CustomerStruct::customerListReading(std::shared_ptr<CustomerList> into)
{
    auto texts = std::make_shared<CompactTexts>();
    return {"custList",
            [into, texts] {
                into->clear();
                texts->clear();
            },
            [into, texts](std::span<const gateway::ReplyField> fields) {
                model::OrderCustomer customer;
                for (const gateway::ReplyField &field : fields) {
                    if (QString *member = customer.field(field.key))
                        *member = field.text ? texts->text(field.key, *field.text) : QString();
                }
                into->append(std::move(customer));
            }};
}

void CustomerStruct::loadCustomerList(const QObject *receiver, CustomerListCompletion completion)
{
    QPointer<const QObject> guard(receiver);
    const bool hasReceiver = receiver != nullptr;
    QPointer<CustomerStruct> self(this);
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
