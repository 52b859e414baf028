#pragma once

#include "CustomerTable.h"

#include <QList>
#include <QStringView>

namespace kova::context {

// The loaded customer list as the pick lists search it: by name or number, in the
// table's own UTF-8 texts, so that a search is one pass over one buffer.
class CustomerIndex
{
public:
    explicit CustomerIndex(CustomerTable customers);

    const CustomerTable &customers() const { return m_customers; }
    qsizetype size() const { return m_customers.size(); }

    // Positions of the customers whose name or number holds `text` (case-sensitive),
    // in list order; every position for the empty text. With `within`, only those
    // positions are looked at: the caller knows the others cannot match.
    QList<int> matching(QStringView text, const QList<int> *within = nullptr) const;

private:
    CustomerTable m_customers;
};

} // namespace kova::context
