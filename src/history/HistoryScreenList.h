#pragma once

// The screens of the order history, one line each: the line makes the controller one of
// the app's screens (screenTypes()) and a QML type the views name (app/platform/QmlTypes.h).

#include "OrderHistoryDetailViewController.h"
#include "OrderHistoryViewController.h"

#define KOVA_HISTORY_SCREENS(X)                                                                    \
    X(history, OrderHistoryViewController)                                                         \
    X(history, OrderHistoryDetailViewController)
