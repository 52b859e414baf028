#include "QuantityFilter.h"

namespace kova::order {

bool acceptQuantityEdit(const platform::TextEdit &edit)
{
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
    if (point >= 0 && edit.result.size() - point - 1 > 3)
        return false;
    return true;
}

QStringList copyCountRows()
{
    QStringList rows;
    for (int i = 1; i <= maxCopies; ++i)
        rows << QString::number(i);
    return rows;
}

} // namespace kova::order
