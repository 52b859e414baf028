#pragma once

#include "platform/Alerts.h"
#include "platform/TextEdit.h"

#include <QStringList>

namespace kova::order {

// Filter of the quantity and price fields: digits and one point, at most three
// digits after it. Deleting is always possible.
bool acceptQuantityEdit(const platform::TextEdit &edit);

// The 15-character limit of the transport remark and the pre-delivery place.
inline constexpr int headerTextLimit = 15;

// The text field of a quantity alert (numeric keyboard, the filter above) and of a
// transport remark or pre-delivery place alert (15 characters), holding `text`.
platform::AlertTextField quantityTextField(const QString &text);
platform::AlertTextField headerTextField(const QString &text);

// The copy-count wheel: rows "1" to "30".
inline constexpr int maxCopies = 30;
QStringList copyCountRows();

} // namespace kova::order
