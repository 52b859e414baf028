/*
 * Gives a header or item row the text its value line shows, and picks out the rows that still need
 * input before going on.
 */
#include "OrderTableStruct.h"

#include "platform/Localized.h"

namespace kova::order {

QString OrderTableStruct::valueText() const
{
    // A filled row shows its value whatever its type; enterOptional rows show a prompt but never
    // count as missing.
    if (!subTitle.isEmpty())
        return subTitle;
    switch (editType) {
    case EditType::none:
        return QString();
    case EditType::choice:
        return localized("請選擇");
    case EditType::enter:
        return localized("請輸入");
    case EditType::enterOptional:
        return localized("請輸入(選填)");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QList<OrderTableStruct> missingRows(const QList<OrderTableStruct> &rows)
{
    QList<OrderTableStruct> out;
    for (const OrderTableStruct &row : rows)
        if (row.isMissing())
            out.append(row);
    return out;
}

} // namespace kova::order
