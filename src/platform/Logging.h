#pragma once

#include <QLoggingCategory>

// Logging categories shared by more than one file; a file with a category of its
// own defines it beside its code. All of them are named "kova.*", so that
// QT_LOGGING_RULES="kova.*.debug=true" shows every diagnostic of the app.
namespace kova {

Q_DECLARE_LOGGING_CATEGORY(lcOrderFlow) // "kova.order": the order screens' steps
Q_DECLARE_LOGGING_CATEGORY(lcCart)      // "kova.cart": the cart's credit arithmetic
Q_DECLARE_LOGGING_CATEGORY(lcViews)     // "kova.views": which view draws a screen

} // namespace kova
