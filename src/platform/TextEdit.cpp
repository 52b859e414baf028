/*
 * Works out the one contiguous change between two texts by trimming their shared start and end,
 * and wraps a judge of such changes into a text filter that remembers the last accepted text;
 * acceptWithinLength is one such judge.
 */
#include "TextEdit.h"

#include <QList>

namespace kova::platform {

TextEdit TextEdit::between(const QString &before, const QString &after)
{
    const int limit = int(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix])
        ++prefix;
    int suffix = 0;
    // The suffix stops at limit - prefix so the two never overlap: "aa" to "aaa" gives prefix 2,
    // suffix 0, removed 0 and inserted "a" at position 2.
    while (suffix < limit - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    TextEdit edit;
    edit.current = before;
    edit.position = prefix;
    edit.removed = int(before.size()) - prefix - suffix;
    edit.inserted = after.mid(prefix, after.size() - prefix - suffix);
    edit.result = after;
    return edit;
}

std::function<bool(const QString &)> editFilter(const QString &initial,
                                                std::function<bool(const TextEdit &)> acceptEdit)
{
    // Shared, so every copy of the returned function judges against the same accepted text.
    auto current = std::make_shared<QString>(initial);
    return [current, acceptEdit = std::move(acceptEdit)](const QString &proposed) {
        // A refused proposal leaves the stored text as it was, so the next proposal is measured
        // from the last accepted one.
        if (!acceptEdit(TextEdit::between(*current, proposed)))
            return false;
        *current = proposed;
        return true;
    };
}

bool acceptWithinLength(const TextEdit &edit, int maxCharacters)
{
    // A pure deletion passes even when the result is still over the limit.
    if (edit.inserted.isEmpty())
        return true;
    // Characters as the user sees them count, not UTF-16 units.
    return edit.result.toUcs4().size() <= maxCharacters;
}

} // namespace kova::platform
