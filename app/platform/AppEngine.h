#pragma once

#include <QJSEngine>
#include <QQmlApplicationEngine>

namespace kova::app {

class AppRuntime;

// The QML engine of one running app. The views' singletons (navigator, alert, picker
// and progress hosts) belong to the runtime, not to the engine; they are found through
// it, so every runtime (each UI test makes its own) gets its own.
class AppEngine final : public QQmlApplicationEngine
{
    Q_OBJECT

public:
    explicit AppEngine(AppRuntime &owner) : m_owner(owner) {}

    static AppRuntime &ownerOf(QQmlEngine *engine)
    {
        auto *app = qobject_cast<AppEngine *>(engine);
        if (!app)
            qFatal("the Kova views' singletons live in an app's own engine (AppRuntime); "
                   "this engine is not one");
        return app->m_owner;
    }
    // The engine must not delete what the runtime owns.
    template <typename T> static T *keep(T *object)
    {
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    AppRuntime &m_owner;
};

} // namespace kova::app
