// Incoterms part 2. Never read from JSON: the order header sets `inco2` to
// "000" and leaves `bezei` empty.
#pragma once

#include <QString>

namespace kova::model {

struct Inco2
{
    QString inco2;
    QString bezei;

    friend bool operator==(const Inco2 &, const Inco2 &) = default;
};

} // namespace kova::model
