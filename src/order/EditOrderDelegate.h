#pragma once

#include "model/Order.h"

#include <QString>

namespace kova::order {

// Receives an order edited on the edit screen, with the orderSeq it was opened with.
class EditOrderDelegate
{
public:
    virtual ~EditOrderDelegate() = default;
    virtual void didFinishEditOrder(const QString &orderSeq, const model::Order &order) = 0;
};

} // namespace kova::order
