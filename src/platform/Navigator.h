#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kova::platform {

class ViewController;

// What a right-hand side panel hears about its own opening and closing.
class RightPanelDelegate
{
public:
    virtual ~RightPanelDelegate() = default;
    virtual void rightWillOpen() {}
    virtual void rightDidOpen() {}
    virtual void rightWillClose() {}
    virtual void rightDidClose() {}
};

struct TabItem
{
    QString title;
    QString icon;         // unselected
    QString selectedIcon; // selected
};

// Screens live in navigation stacks; modal layers are presented over the root stack.
// The navigator owns every controller handed to it and deletes it when it leaves.
class Navigator
{
public:
    enum class Presentation { CrossFade, Modal };
    using Done = std::function<void()>;

    virtual ~Navigator() = default;

    // Shows the first screen of the application in the root stack.
    virtual void setRoot(std::unique_ptr<ViewController> root) = 0;
    // Pushes onto the navigation stack that is on top (the current tab's, when tabs show).
    virtual void push(std::unique_ptr<ViewController> next, bool animated = true) = 0;
    virtual void pop(bool animated = true) = 0;
    virtual void popToRoot(bool animated = true) = 0;
    // Pops until `screen` is on top of the visible stack; nothing when it is not in it.
    virtual void popTo(ViewController *screen, bool animated = true) = 0;
    // A new layer over everything, with a stack of its own whose root is `screen`.
    virtual void present(std::unique_ptr<ViewController> screen, Presentation style,
                         Done done = {}) = 0;
    // Removes the top layer; `done` runs once it is gone.
    virtual void dismiss(Done done = {}) = 0;
    // Turns the layer presenting `container` into tabs, each with its own stack.
    virtual void setTabs(ViewController *container,
                         std::vector<std::unique_ptr<ViewController>> roots,
                         const std::vector<TabItem> &items) = 0;
    virtual void switchTab(int index) = 0;

    // Gives `host` a panel that slides in from the right edge while `host` is on top.
    // The panel lives as long as its host; a panel that is a RightPanelDelegate hears
    // its opening and closing.
    virtual void setRightPanel(ViewController *host, std::unique_ptr<ViewController> panel,
                               int width) = 0;
    // Gives `host` the panel another screen owns (screens pushed over that owner show
    // the same panel); `panel` must outlive `host`.
    virtual void shareRightPanel(ViewController *host, ViewController *panel, int width) = 0;
    // Open or close the panel of the screen on top; nothing when it has none.
    virtual void openRightPanel() = 0;
    virtual void closeRightPanel() = 0;
    virtual bool isRightPanelOpen() const = 0;

    // Screen on top of the visible stack.
    virtual ViewController *top() const = 0;
    // Controllers of the visible stack, bottom first.
    virtual QList<ViewController *> visibleStack() const = 0;
};

} // namespace kova::platform
