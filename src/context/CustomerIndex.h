#pragma once

#include "model/OrderCustomer.h"

#include <QList>
#include <QString>

#include <vector>

namespace kova::context {

// The loaded customer list together with the text the pick lists search in: every
// customer's name and number laid end to end in one buffer, so that a search is one
// pass over one string instead of two calls per customer.
class CustomerIndex
{
public:
    using CustomerList = QList<model::OrderCustomer>;

    explicit CustomerIndex(CustomerList customers);

    const CustomerList &customers() const { return m_customers; }
    qsizetype size() const { return m_customers.size(); }

    // Positions of the customers whose name or number holds `text` (case-sensitive),
    // in list order; every position for the empty text. With `within`, only those
    // positions are looked at: the caller knows the others cannot match.
    QList<int> matching(QStringView text, const QList<int> *within = nullptr) const;

private:
    bool matchesOne(int customer, QStringView text) const;

    CustomerList m_customers;
    QString m_text;
    // Where each customer's part of m_text starts; one more entry for the end.
    QList<qsizetype> m_starts;
    // How often each UTF-16 code unit occurs in m_text.
    std::vector<quint32> m_unitCounts;
};

} // namespace kova::context
