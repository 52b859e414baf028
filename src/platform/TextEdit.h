#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kova::platform {

// One edit of a text field, as the field's filter judges it: the text before, the
// replaced range and what was typed or pasted into it.
struct TextEdit
{
    QString current;
    int position = 0; // start of the replaced range in `current`
    int removed = 0;  // characters replaced
    QString inserted;
    QString result;

    // The edit that turns `before` into `after` (one contiguous change).
    static TextEdit between(const QString &before, const QString &after);
};

// Text fields report only the proposed text; this keeps the text the filter last
// accepted, so each proposal is judged as the edit it is. `initial` is the field's
// starting text.
std::function<bool(const QString &proposed)>
editFilter(const QString &initial, std::function<bool(const TextEdit &edit)> acceptEdit);

// Text fields limited to `maxCharacters` characters: an insertion whose result would be
// longer is refused as a whole; deletions always pass.
bool acceptWithinLength(const TextEdit &edit, int maxCharacters);

} // namespace kova::platform
