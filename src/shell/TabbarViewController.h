#pragma once

#include "platform/ViewController.h"

namespace kova::shell {

class AppContext;

// The main shell after login: four tabs, each with its own navigation stack.
class TabbarViewController : public kova::platform::ViewController
{
    Q_OBJECT

public:
    explicit TabbarViewController(AppContext &context, QObject *parent = nullptr);

    QString viewName() const override { return QStringLiteral("TabbarView"); }
    void loaded() override;

private:
    AppContext &m_context;
};

// A tab whose screens are not part of this build yet: shows its title only.
class EmptyTabViewController : public kova::platform::ViewController
{
    Q_OBJECT

public:
    explicit EmptyTabViewController(const QString &title, QObject *parent = nullptr)
        : ViewController(parent)
    {
        setTitle(title);
    }
    QString viewName() const override { return QStringLiteral("EmptyTabView"); }
};

} // namespace kova::shell
