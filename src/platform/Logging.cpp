/*
 * Defines the logging categories that Logging.h declares for shared use.
 */
#include "Logging.h"

namespace kova {

Q_LOGGING_CATEGORY(lcOrderFlow, "kova.order")
Q_LOGGING_CATEGORY(lcCart, "kova.cart")
Q_LOGGING_CATEGORY(lcViews, "kova.views")

} // namespace kova
