#pragma once

#include "platform/ViewController.h"

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// The main shell after login: four tabs, each with its own navigation stack.
class TabbarViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("TabbarView.qml")

public:
    explicit TabbarViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

private:
    context::AppContext &m_context;
};

// A tab whose screens are not part of this build yet: shows its title and, given the
// context, says so in an alert each time a person opens it.
class EmptyTabViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("EmptyTabView.qml")

public:
    explicit EmptyTabViewController(const QString &title, context::AppContext *context = nullptr,
                                    QObject *parent = nullptr)
        : ViewController(parent), m_context(context)
    {
        setTitle(title);
    }
    void didAppear() override;

private:
    context::AppContext *m_context;
};

} // namespace kova::shell
