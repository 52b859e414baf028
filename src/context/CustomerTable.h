#pragma once

#include "model/OrderCustomer.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>

namespace kova::context {

// The customers of one customer-list reply, kept compact: every text once, as UTF-8,
// laid end to end, and where each one ends. A record is made only when asked for (the
// picked customer, the rows on screen). Copies share the texts.
//
// Numbers and names sit in a buffer of their own, each followed by a 0xFF byte, which
// UTF-8 text never holds: a search looks through that buffer alone, and no match of
// valid text can run from one name or number into the next.
class CustomerTable
{
public:
    static constexpr int memberCount = 16;
    // One customer's texts in the order of model::OrderCustomer::members().
    using Texts = std::array<std::string_view, memberCount>;
    // The members searched: the number (`kunnr`) and the name (`name1`).
    static constexpr int numberMember = 1;
    static constexpr int nameMember = 2;

    CustomerTable();

    qsizetype size() const { return qsizetype(m_data->ends.size() / memberCount); }
    bool isEmpty() const { return m_data->ends.isEmpty(); }
    model::OrderCustomer at(qsizetype customer) const;
    model::OrderCustomer first() const { return at(0); }
    // One text of a customer, `member` as in model::OrderCustomer::members().
    std::string_view text(qsizetype customer, int member) const;

    // Every number and name, each followed by 0xFF; a customer's part runs from
    // searchStart(customer) to searchStart(customer + 1).
    std::string_view searchText() const
    {
        return {m_data->search.constData(), size_t(m_data->search.size())};
    }
    qsizetype searchStart(qsizetype customer) const;

    void append(const Texts &texts);
    void clear();
    // Gives back the room grown ahead while the table was filled.
    void squeeze();

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = model::OrderCustomer;
        using difference_type = std::ptrdiff_t;
        using reference = model::OrderCustomer;
        using pointer = void;

        const_iterator() = default;
        model::OrderCustomer operator*() const { return m_table->at(m_at); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_at;
            return was;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_at == b.m_at;
        }

    private:
        friend class CustomerTable;
        const_iterator(const CustomerTable *table, qsizetype at) : m_table(table), m_at(at) {}
        const CustomerTable *m_table = nullptr;
        qsizetype m_at = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The same customers with the same texts.
    friend bool operator==(const CustomerTable &a, const CustomerTable &b);

private:
    struct Data
    {
        QByteArray search; // numbers and names
        QByteArray other;  // every other text
        // Where each text ends in its buffer, memberCount per customer.
        QList<quint32> ends;
    };
    Data &writable();

    std::shared_ptr<Data> m_data;
};

} // namespace kova::context
