#include "CustomerIndex.h"

#include <numeric>

namespace kova::context {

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
    m_unitCounts.assign(0x10000, 0);
    for (const QChar unit : std::as_const(m_text))
        ++m_unitCounts[unit.unicode()];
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
    // Look for the needle's rarest code unit with the fast single-character search,
    // then compare the whole needle around it: a rare unit is found in few places, and
    // a common one still costs less than a full substring search from every customer.
    qsizetype anchor = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (m_unitCounts[text[i].unicode()] < m_unitCounts[text[anchor].unicode()])
            anchor = i;
    if (m_unitCounts[text[anchor].unicode()] == 0)
        return found;
    const QStringView all(m_text);
    const QChar anchorUnit = text[anchor];
    const qsizetype length = text.size();
    qsizetype at = anchor;
    int customer = 0;
    while ((at = all.indexOf(anchorUnit, at)) >= 0) {
        const qsizetype start = at - anchor;
        if (start + length > all.size())
            break;
        if (all.sliced(start, length) != text) {
            ++at;
            continue;
        }
        // Hits come in order: the customer holding this one is at or after the last.
        while (m_starts.at(customer + 1) <= start)
            ++customer;
        found.append(customer);
        // One hit is enough for a customer: go on with the next one.
        at = m_starts.at(++customer) + anchor;
    }
    return found;
}

} // namespace kova::context
