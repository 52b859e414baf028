#include "CustomerIndex.h"

#include <algorithm>
#include <numeric>

namespace kova::order {

namespace {
// Ends a name and a number in the search text, so that no match runs from one into
// the next. A text holding it is searched customer by customer instead.
constexpr QChar separator(u'\uFFFF');
} // namespace

CustomerIndex::CustomerIndex(CustomerList customers) : m_customers(std::move(customers))
{
    qsizetype length = 0;
    for (const model::OrderCustomer &c : std::as_const(m_customers))
        length += c.name1.size() + c.kunnr.size() + 2;
    m_text.reserve(length);
    m_starts.reserve(m_customers.size() + 1);
    for (const model::OrderCustomer &c : std::as_const(m_customers)) {
        m_starts.append(m_text.size());
        m_text.append(c.name1).append(separator).append(c.kunnr).append(separator);
    }
    m_starts.append(m_text.size());
}

bool CustomerIndex::matchesOne(int customer, QStringView text) const
{
    const model::OrderCustomer &c = m_customers.at(customer);
    return c.name1.contains(text, Qt::CaseSensitive) || c.kunnr.contains(text, Qt::CaseSensitive);
}

QList<int> CustomerIndex::matching(QStringView text, const QList<int> *within) const
{
    QList<int> found;
    if (text.isEmpty()) {
        if (within)
            return *within;
        found.resize(m_customers.size());
        std::iota(found.begin(), found.end(), 0);
        return found;
    }
    // A few candidates are quicker to look at one by one than the whole text.
    if (text.contains(separator) || (within && within->size() * 8 < m_customers.size())) {
        if (within) {
            for (int customer : *within)
                if (matchesOne(customer, text))
                    found.append(customer);
        } else {
            for (int customer = 0; customer < m_customers.size(); ++customer)
                if (matchesOne(customer, text))
                    found.append(customer);
        }
        return found;
    }
    const QStringView all(m_text);
    qsizetype from = 0;
    while ((from = all.indexOf(text, from, Qt::CaseSensitive)) >= 0) {
        const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), from);
        found.append(int(next - m_starts.cbegin()) - 1);
        // One hit is enough for a customer: go on with the next one.
        from = *next;
    }
    return found;
}

} // namespace kova::order
