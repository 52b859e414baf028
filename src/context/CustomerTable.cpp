/*
 * Stores each customer's sixteen texts as UTF-8 in two byte buffers plus one list of end offsets,
 * and rebuilds a record or a single text from them on demand. append() writes the number and name
 * into the search buffer, each followed by the separator, and every other member into the second
 * buffer, recording where each text ends; text() finds a text's start from the end of the member
 * stored just before it. Writers go through writable(), so a table copied before a write keeps its
 * own view of the texts.
 */
#include "CustomerTable.h"

#include "model/JsonRead.h"

#include <QtGlobal>

namespace kova::context {

namespace {

// Members kept in the search buffer, in this order; the others go to the second buffer.
constexpr int number = CustomerTable::numberMember;
constexpr int name = CustomerTable::nameMember;
static_assert(number == 1 && name == 2, "the layout below counts on these places");
constexpr char separator = '\xFF';

bool searched(int member)
{
    return member == number || member == name;
}

// The member stored before `member` in the same buffer and the same customer, or -1.
int previousInBuffer(int member)
{
    if (member == name)
        return number;
    // Member 0 and the number open a customer's run in their buffer; member 3 follows member 0,
    // since members 1 and 2 live in the search buffer.
    if (member == number || member == 0)
        return -1;
    return member - 1 == name ? number - 1 : member - 1;
}

QString decoded(std::string_view utf8)
{
    return utf8.empty() ? QString() : model::textFromUtf8(utf8);
}

} // namespace

CustomerTable::CustomerTable() : m_data(std::make_shared<Data>()) {}

qsizetype CustomerTable::searchStart(qsizetype customer) const
{
    if (customer <= 0)
        return 0;
    // One past the separator after the previous customer's name: number "12" and name "AB" for
    // customer 0 give ends 2 and 5, so customer 1's part starts at 6.
    return qsizetype(m_data->ends.at(customer * memberCount - memberCount + name)) + 1;
}

std::string_view CustomerTable::text(qsizetype customer, int member) const
{
    const QList<quint32> &ends = m_data->ends;
    const qsizetype first = customer * memberCount;
    const int previous = previousInBuffer(member);
    qsizetype start = 0;
    if (previous >= 0)
        start = ends.at(first + previous);
    else if (customer > 0)
        start = ends.at(first - memberCount + (searched(member) ? name : memberCount - 1));
    if (searched(member) && (previous >= 0 || customer > 0))
        ++start; // past the separator
    const qsizetype end = ends.at(first + member);
    const QByteArray &buffer = searched(member) ? m_data->search : m_data->other;
    return {buffer.constData() + start, size_t(end - start)};
}

model::OrderCustomer CustomerTable::at(qsizetype customer) const
{
    model::OrderCustomer record;
    const auto members = model::OrderCustomer::members();
    for (int member = 0; member < memberCount; ++member)
        record.*members[member].text = decoded(text(customer, member));
    return record;
}

CustomerTable::Data &CustomerTable::writable()
{
    // Copy on write: a Data shared with a copy of the table is duplicated before it changes.
    if (m_data.use_count() > 1)
        m_data = std::make_shared<Data>(*m_data);
    return *m_data;
}

void CustomerTable::append(const Texts &texts)
{
    Data &data = writable();
    for (int member = 0; member < memberCount; ++member) {
        const std::string_view text = texts[size_t(member)];
        QByteArray &buffer = searched(member) ? data.search : data.other;
        buffer.append(text.data(), qsizetype(text.size()));
        data.ends.append(quint32(buffer.size()));
        if (searched(member))
            buffer.append(separator);
    }
    // Offsets are 32 bits: far beyond any reply the transport accepts.
    Q_ASSERT(data.search.size() < qsizetype(0xFFFFFFFFu) &&
             data.other.size() < qsizetype(0xFFFFFFFFu));
}

void CustomerTable::clear()
{
    // A fresh Data rather than emptying the old one, so copies sharing it keep their texts.
    m_data = std::make_shared<Data>();
}

void CustomerTable::squeeze()
{
    Data &data = writable();
    data.search.squeeze();
    data.other.squeeze();
    data.ends.squeeze();
}

bool operator==(const CustomerTable &a, const CustomerTable &b)
{
    return a.m_data == b.m_data ||
           (a.m_data->search == b.m_data->search && a.m_data->other == b.m_data->other &&
            a.m_data->ends == b.m_data->ends);
}

} // namespace kova::context
