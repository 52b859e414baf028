#pragma once

// The screens of the notices, one line each: the line makes the controller one of
// the app's screens (screenTypes()) and a QML type the views name (app/platform/QmlTypes.h).

#include "PushListViewController.h"

#define KOVA_PUSH_SCREENS(X) X(push, PushListViewController)
