#include "CustomerIndex.h"

#include <QByteArray>

#include <cstring>
#include <numeric>
#include <string_view>

namespace kova::context {

namespace {

// Where `needle` first occurs in `haystack` from `from` on, or npos.
size_t find(std::string_view haystack, std::string_view needle, size_t from)
{
    if (from >= haystack.size())
        return std::string_view::npos;
    const void *hit =
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    return hit ? size_t(static_cast<const char *>(hit) - haystack.data()) : std::string_view::npos;
}

} // namespace

CustomerIndex::CustomerIndex(CustomerTable customers) : m_customers(std::move(customers)) {}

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
    // Stored text is valid UTF-8, so it holds no half of a surrogate pair: a query
    // with one matches nothing (its UTF-8 form would stand for U+FFFD instead).
    if (!text.isValidUtf16())
        return found;
    // UTF-8 keeps the order of code points and is self-synchronising: a substring of
    // valid text in UTF-16 is one in UTF-8, and the other way round.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view needle(utf8.constData(), size_t(utf8.size()));
    const std::string_view all = m_customers.searchText();
    // A few candidates are quicker to look at one by one than the whole text.
    if (within && within->size() * 8 < m_customers.size()) {
        for (int customer : *within) {
            const size_t start = size_t(m_customers.searchStart(customer));
            const size_t end = size_t(m_customers.searchStart(customer + 1));
            if (find(all.substr(0, end), needle, start) != std::string_view::npos)
                found.append(customer);
        }
        return found;
    }
    int customer = 0;
    size_t at = 0;
    while ((at = find(all, needle, at)) != std::string_view::npos) {
        // Hits come in order: the customer holding this one is at or after the last.
        // The needle holds no separator, so a hit lies inside one name or number.
        while (size_t(m_customers.searchStart(customer + 1)) <= at)
            ++customer;
        found.append(customer);
        // One hit is enough for a customer: go on with the next one.
        at = size_t(m_customers.searchStart(++customer));
    }
    return found;
}

} // namespace kova::context
