/*
 * Builds alert text fields whose edits pass through a filter. Quantity fields take ASCII digits
 * with at most one point and three decimals, and header fields are capped at headerTextLimit
 * characters. The file also makes the copy-count wheel rows.
 */
#include "QuantityFilter.h"

#include "platform/Localized.h"

namespace kova::order {

bool acceptQuantityEdit(const platform::TextEdit &edit)
{
    // Deletions insert nothing and are always accepted.
    if (edit.inserted.isEmpty())
        return true;
    for (const QChar c : edit.inserted)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.')
            return false;
    // A second point is refused; judged on the result, so replacing the one point
    // by another one stays possible.
    if (edit.result.count(u'.') > 1)
        return false;
    const qsizetype point = edit.result.indexOf(u'.');
    // For example, typing "5" after "1.234" gives four decimals and is refused.
    if (point >= 0 && edit.result.size() - point - 1 > 3)
        return false;
    return true;
}

platform::AlertTextField quantityTextField(const QString &text)
{
    platform::AlertTextField field;
    field.text = text;
    field.numeric = true;
    field.accept = platform::editFilter(text, acceptQuantityEdit);
    return field;
}

platform::AlertTextField headerTextField(const QString &text)
{
    platform::AlertTextField field;
    field.text = text;
    field.placeholder = localized("限制%1個字").arg(headerTextLimit);
    field.accept = platform::editFilter(text, [](const platform::TextEdit &edit) {
        return platform::acceptWithinLength(edit, headerTextLimit);
    });
    return field;
}

QStringList copyCountRows()
{
    QStringList rows;
    // Rows run from "1" to maxCopies; the list is empty when maxCopies is below 1.
    for (int i = 1; i <= maxCopies; ++i)
        rows << QString::number(i);
    return rows;
}

} // namespace kova::order
