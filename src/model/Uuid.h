// Identities of orders and order lines: random UUIDs as 36 upper-case
// characters without braces ("62938F14-C841-4AC3-A8DA-2AC56D66E877").
#pragma once

#include <QString>

namespace kova::model {

QString newUuidText();

} // namespace kova::model
