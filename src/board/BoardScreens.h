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

namespace kova::board {

// Every screen controller of the message board.
QList<const QMetaObject *> screenTypes();

// The board tab's first screen: the list of boards.
std::unique_ptr<platform::ViewController> makeBoardRoot(shell::AppContext &context);

} // namespace kova::board
