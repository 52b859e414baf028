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

namespace kova::history {

// Every screen controller of the order history.
QList<const QMetaObject *> screenTypes();

// First screen of the order history query.
std::unique_ptr<platform::ViewController> makeOrderHistoryScreen(shell::AppContext &context);

} // namespace kova::history
