/*
 * Gives each QML singleton the existing object of the app that owns the engine, instead of a new
 * one. ownerOf(engine) finds the app behind the engine, and the accessor picks its part. The
 * pointer is passed through AppEngine::keep before QML receives it.
 */
#include "QmlTypes.h"

#include "AppEngine.h"
#include "AppRuntime.h"

namespace kova::app {

namespace qmltypes {
kova::platform::StackNavigator *NavigatorSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return AppEngine::keep(&AppEngine::ownerOf(engine).navigator());
}

kova::context::Appearance *AppearanceSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return AppEngine::keep(&AppEngine::ownerOf(engine).context().appearance());
}
} // namespace qmltypes

AlertHost *AlertHost::create(QQmlEngine *engine, QJSEngine *)
{
    return AppEngine::keep(&AppEngine::ownerOf(engine).alerts());
}

PickerHost *PickerHost::create(QQmlEngine *engine, QJSEngine *)
{
    return AppEngine::keep(&AppEngine::ownerOf(engine).pickers());
}

PhotoPickerHost *PhotoPickerHost::create(QQmlEngine *engine, QJSEngine *)
{
    return AppEngine::keep(&AppEngine::ownerOf(engine).photoPicker());
}

ProgressHost *ProgressHost::create(QQmlEngine *engine, QJSEngine *)
{
    return AppEngine::keep(&AppEngine::ownerOf(engine).progress());
}

} // namespace kova::app
