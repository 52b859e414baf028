#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kova::order {

enum class EditType { none, choice, enter, enterOptional };

// What a tap on a row of the order header or items does.
enum class RowAction {
    orderType,
    transType,
    transTypeRemark,
    preDeliveryLocation,
    inco1,
    tvstz,
    selectItems,
    enterPrice,
    enterAmount,
};

// One row of the order header and items screens.
struct OrderTableStruct
{
    QString key;
    QString name;     // caption, a localisation key
    QString subTitle; // the value; empty while the row is not filled
    EditType editType = EditType::none;
    std::optional<RowAction> action;

    // What the value line shows: the value, or the prompt of an unfilled row.
    QString valueText() const;
    // A row the user has to fill before going on.
    bool isMissing() const
    {
        return (editType == EditType::choice || editType == EditType::enter) && subTitle.isEmpty();
    }

    friend bool operator==(const OrderTableStruct &, const OrderTableStruct &) = default;
};

// Rows of the list that still need a value.
QList<OrderTableStruct> missingRows(const QList<OrderTableStruct> &rows);

} // namespace kova::order
