#pragma once

#include <QList>

#include <memory>

struct QMetaObject;

namespace kova::platform {
class ViewController;
}

namespace kova::context {

class AppContext;

// What a feature's screens header names: the controller types of its screens, each of
// which needs a view, and the screens it makes over the app context.
using ScreenTypes = QList<const QMetaObject *>;
using Screen = std::unique_ptr<platform::ViewController>;

} // namespace kova::context

// A feature lists its screens once, as a macro of lines X(feature, Class) (e.g.
// KOVA_ORDER_SCREENS in order/OrderScreenList.h); this makes each line an entry of the
// feature's ScreenTypes: {KOVA_ORDER_SCREENS(KOVA_SCREEN_TYPE)}.
#define KOVA_SCREEN_TYPE(feature, Class) &kova::feature::Class::staticMetaObject,
