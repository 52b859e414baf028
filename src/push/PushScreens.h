#pragma once

#include <QList>

#include <memory>

struct QMetaObject;

namespace kova::platform {
class ViewController;
}
namespace kova::shell {
class AppContext;
}

namespace kova::push {

// Every screen controller of the notices.
QList<const QMetaObject *> screenTypes();

// The notice tab's screen.
std::unique_ptr<platform::ViewController> makePushListRoot(shell::AppContext &context);

} // namespace kova::push
