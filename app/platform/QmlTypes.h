#pragma once

// The C++ types the views see, registered with the Kova QML module from here so that the
// core stays free of QtQml. The type compiler and qmllint read these, so a view that calls
// something a controller lacks fails the lint instead of a person's tap.
//
// Each screen is registered from its line in its feature's list, under its class's name.
// Qt 6.4 can generate such QML_FOREIGN entries from the core's metatypes
// (qt_generate_foreign_qml_types), but names the classes there without their namespaces and
// includes their headers by bare file names, which does not compile for namespaced classes.

#include "board/BoardScreenList.h"
#include "board/ComposeArea.h"
#include "context/Appearance.h"
#include "context/SharedScreens.h"
#include "history/HistoryScreenList.h"
#include "order/OrderScreenList.h"
#include "platform/StackNavigator.h"
#include "platform/ViewController.h"
#include "push/PushScreenList.h"
#include "shell/ShellScreenList.h"

#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// Screens are made by their controllers' owners and shown by the navigator; QML only reads
// them.
#define KOVA_QML_SCREEN(feature, Class)                                                            \
    struct Class##Type                                                                             \
    {                                                                                              \
        Q_GADGET                                                                                   \
        QML_FOREIGN(kova::feature::Class)                                                          \
        QML_NAMED_ELEMENT(Class)                                                                   \
        QML_UNCREATABLE("made by the app, shown by the navigator")                                 \
    };

namespace kova::app::qmltypes {

KOVA_SHARED_SCREENS(KOVA_QML_SCREEN)
KOVA_SHELL_SCREENS(KOVA_QML_SCREEN)
KOVA_ORDER_SCREENS(KOVA_QML_SCREEN)
KOVA_HISTORY_SCREENS(KOVA_QML_SCREEN)
KOVA_BOARD_SCREENS(KOVA_QML_SCREEN)
KOVA_PUSH_SCREENS(KOVA_QML_SCREEN)

// The common base, which the window's frame names, and the board screens' base.
KOVA_QML_SCREEN(platform, ViewController)
KOVA_QML_SCREEN(board, BoardViewController)

struct ComposeAreaType
{
    Q_GADGET
    QML_FOREIGN(kova::board::ComposeArea)
    QML_NAMED_ELEMENT(ComposeArea)
    QML_UNCREATABLE("part of a board screen")
};

// The navigator of the running app, one per engine.
struct NavigatorSingleton
{
    Q_GADGET
    QML_FOREIGN(kova::platform::StackNavigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static kova::platform::StackNavigator *create(QQmlEngine *engine, QJSEngine *);
};

// The device's look, which Theme reads: dark or light, and the text scale.
struct AppearanceSingleton
{
    Q_GADGET
    QML_FOREIGN(kova::context::Appearance)
    QML_NAMED_ELEMENT(Appearance)
    QML_SINGLETON

public:
    static kova::context::Appearance *create(QQmlEngine *engine, QJSEngine *);
};

} // namespace kova::app::qmltypes
