#pragma once

#include "platform/TextEdit.h"

namespace kova::order {

// Filter of the quantity and price fields: digits and one point, at most three
// digits after it. Deleting is always possible.
bool acceptQuantityEdit(const platform::TextEdit &edit);

// The 15-character limit of the transport remark and the pre-delivery place.
inline constexpr int headerTextLimit = 15;

} // namespace kova::order
