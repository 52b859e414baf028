#pragma once

// The screens no feature owns, one line each as in a feature's list: the searchable pick
// list the order and history screens share.

#include "context/Screens.h"
#include "context/SelectDataViewController.h"

#define KOVA_SHARED_SCREENS(X) X(context, SelectDataViewController)

namespace kova::context {

inline ScreenTypes sharedScreenTypes()
{
    return {KOVA_SHARED_SCREENS(KOVA_SCREEN_TYPE)};
}

} // namespace kova::context
