#pragma once

#include <QObject>

namespace kova::order {

// The order cart: the orders being entered, the confirmation lines derived from
// them, and the credit values the credit check works with.
class OrderCartStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};

} // namespace kova::order
