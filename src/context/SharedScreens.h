#pragma once

#include "context/SelectDataViewController.h"

#include <QList>

namespace kova::context {

// The screens no feature owns: the searchable pick list the order and history
// screens share.
inline QList<const QMetaObject *> sharedScreenTypes()
{
    return {&SelectDataViewController::staticMetaObject};
}

} // namespace kova::context
