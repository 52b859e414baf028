#pragma once

#include "Navigator.h"
#include "ViewController.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace kova::platform {

// The navigation state itself: layers of stacks of controllers. It needs no window,
// so tests drive it directly; the app's views follow its signals and report the end
// of each animated transition with transitionFinished().
class StackNavigator : public QObject, public Navigator
{
    Q_OBJECT
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    // Whether the screen on top has a side panel (the window lets an edge swipe open it).
    Q_PROPERTY(bool rightPanelAvailable READ rightPanelAvailable NOTIFY rightPanelAvailableChanged)

public:
    explicit StackNavigator(QObject *parent = nullptr);
    ~StackNavigator() override;

    // Without views nothing animates: completions run at once (tests, headless use).
    void setViewsAttached(bool attached) { m_viewsAttached = attached; }

    void setRoot(std::unique_ptr<ViewController> root) override;
    void push(std::unique_ptr<ViewController> next, bool animated = true) override;
    Q_INVOKABLE void pop(bool animated = true) override;
    Q_INVOKABLE void popToRoot(bool animated = true) override;
    void popTo(ViewController *screen, bool animated = true) override;
    void present(std::unique_ptr<ViewController> screen, Presentation style,
                 Done done = {}) override;
    void dismiss(Done done = {}) override;
    void setTabs(ViewController *container, std::vector<std::unique_ptr<ViewController>> roots,
                 const std::vector<TabItem> &items) override;
    Q_INVOKABLE void switchTab(int index) override;
    ViewController *top() const override;
    void setRightPanel(ViewController *host, std::unique_ptr<ViewController> panel,
                       int width) override;
    void shareRightPanel(ViewController *host, ViewController *panel, int width) override;
    bool rightPanelAvailable() const;
    Q_INVOKABLE void openRightPanel() override;
    Q_INVOKABLE void closeRightPanel() override;
    bool isRightPanelOpen() const override;

    int layerCount() const { return int(m_layers.size()); }
    int currentTab() const;
    // Controllers of the visible stack, bottom first.
    QList<ViewController *> visibleStack() const override;
    ViewController *layerRoot(int layer) const;
    // "layer/tab" of the stack a person sees, as in the pushed and popped signals.
    Q_INVOKABLE QString visibleStackKey() const { return visibleKey(); }

    // Called by the views when a present/dismiss animation of `layer` has ended.
    Q_INVOKABLE void transitionFinished(int layer);
    // Called by a view when it is gone; a controller that has left its stack is
    // deleted only once its view has gone too.
    Q_INVOKABLE void viewReleased(kova::platform::ViewController *controller);
    // Called by the views when the side panel has finished sliding in or out.
    Q_INVOKABLE void rightPanelTransitionFinished();

signals:
    // stackKey is "layer/tab" (tab -1 for a plain stack).
    void pushed(const QString &stackKey, kova::platform::ViewController *controller, bool animated);
    void popped(const QString &stackKey, int remaining, bool animated);
    void layerPresented(int layer, kova::platform::ViewController *root, bool crossFade);
    void layerDismissed(int layer);
    void tabsSet(int layer, const QList<QObject *> &roots, const QStringList &titles,
                 const QStringList &icons, const QStringList &selectedIcons);
    void currentTabChanged();
    void rightPanelOpening(kova::platform::ViewController *panel, int width);
    void rightPanelClosing();
    void rightPanelAvailableChanged();

private:
    struct Stack
    {
        std::vector<std::unique_ptr<ViewController>> screens;
    };
    struct Layer
    {
        std::unique_ptr<ViewController> container; // the presented screen itself
        std::vector<Stack> stacks;                 // one, or one per tab
        int currentTab = -1;
        Done pendingDone;
    };

    Stack &visible();
    const Stack *visibleStackPtr() const;
    QString visibleKey() const;
    void appear(ViewController *vc);
    void disappear(ViewController *vc);
    void finishLater(Done done);
    void retire(std::unique_ptr<ViewController> vc);

    struct Panel
    {
        QPointer<ViewController> host;
        QPointer<ViewController> panel;
        int width = 0;
    };
    enum class PanelState { Closed, Opening, Open, Closing };
    RightPanelDelegate *openPanelDelegate() const;
    void finishPanelTransition();

    std::vector<Panel> m_panels;
    QPointer<ViewController> m_openPanelHost;
    PanelState m_panelState = PanelState::Closed;
    std::vector<Layer> m_layers;
    std::vector<std::unique_ptr<ViewController>> m_graveyard;
    bool m_viewsAttached = false;
};

} // namespace kova::platform
