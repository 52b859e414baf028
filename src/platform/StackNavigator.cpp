/*
 * Owns the screen controllers as layers: the base layer plus one per presented screen, each
 * holding one stack per tab, or a single stack when currentTab is -1, and once tabbed the
 * controller holding the tabs. Most changes first call disappear on the old top, then emit a
 * signal for the views, then call appear on the new top; leaving controllers go through retire.
 * With views attached, present completions wait for transitionFinished and panel moves wait for
 * rightPanelTransitionFinished; without views both finish on their own. A right panel belongs to a
 * host screen and moves Closed, Opening, Open, Closing.
 */
#include "StackNavigator.h"

#include <QTimer>

#include <algorithm>

namespace kova::platform {

// A controller that leaves is deleted once nothing can reach it any more: without
// views at the next turn of the event loop (completions already queued find it gone),
// with views once its view is gone too, so a view animating out never shows a
// controller that is no longer there.
void StackNavigator::retire(std::unique_ptr<ViewController> vc)
{
    // A null controller, as moved out of an empty slot such as a missing container, is ignored.
    if (!vc)
        return;
    vc->setShown(false);
    // Kept in the graveyard until viewReleased reports its view gone; otherwise deletion waits for
    // the event loop.
    if (m_viewsAttached && vc->hasView())
        m_graveyard.push_back(std::move(vc));
    else
        vc.release()->deleteLater();
}

void StackNavigator::viewReleased(ViewController *controller)
{
    if (!controller)
        return;
    // Cleared first, so if this controller is retired later it goes straight to deleteLater.
    controller->setHasView(false);
    auto it = std::find_if(m_graveyard.begin(), m_graveyard.end(),
                           [controller](const auto &vc) { return vc.get() == controller; });
    if (it == m_graveyard.end())
        return; // still on a stack: it only lost one of its views
    // Ownership is released before erasing the entry, so the erase does not delete it at once.
    it->release()->deleteLater();
    m_graveyard.erase(it);
}

StackNavigator::StackNavigator(QObject *parent) : QObject(parent) {}

StackNavigator::~StackNavigator() = default;

// Callers make sure a layer exists. currentTab -1 means no tabs, and the only stack is the first.
StackNavigator::Stack &StackNavigator::visible()
{
    Layer &layer = m_layers.back();
    return layer.currentTab >= 0 ? layer.stacks[size_t(layer.currentTab)] : layer.stacks.front();
}

// Null when there are no layers or the top layer has no stacks.
const StackNavigator::Stack *StackNavigator::visibleStackPtr() const
{
    if (m_layers.empty())
        return nullptr;
    const Layer &layer = m_layers.back();
    if (layer.stacks.empty())
        return nullptr;
    return layer.currentTab >= 0 ? &layer.stacks[size_t(layer.currentTab)] : &layer.stacks.front();
}

// Names the visible stack as layer/tab: the untabbed base layer is "0/-1", the second tab of a
// layer over it "1/1", and no layers give "-1/-1".
QString StackNavigator::visibleKey() const
{
    const int layer = int(m_layers.size()) - 1;
    return QStringLiteral("%1/%2").arg(layer).arg(m_layers.empty() ? -1
                                                                   : m_layers.back().currentTab);
}

void StackNavigator::appear(ViewController *vc)
{
    emit rightPanelAvailableChanged(); // a new screen on top may or may not have a panel
    if (!vc)
        return;
    vc->markLoaded();
    vc->setShown(true);
    vc->willAppear();
    vc->didAppear();
}

void StackNavigator::disappear(ViewController *vc)
{
    if (!vc)
        return;
    // A side panel never stays open over a screen other than its host.
    if (vc == m_openPanelHost && m_panelState != PanelState::Closed) {
        closeRightPanel();
        // Without views closeRightPanel has already finished; with views it stops at Closing, so
        // it is ended here instead of waiting for the view.
        if (m_panelState == PanelState::Closing)
            finishPanelTransition();
    }
    vc->setShown(false);
    vc->willDisappear();
    vc->didDisappear();
}

void StackNavigator::finishLater(Done done)
{
    // Runs done at the next turn of the event loop, dropped if the navigator is deleted first; an
    // empty done is not queued.
    if (done)
        QTimer::singleShot(0, this, std::move(done));
}

void StackNavigator::setRoot(std::unique_ptr<ViewController> root)
{
    // Removes presented layers from the top down; each layerDismissed carries the index the
    // removed layer had.
    while (m_layers.size() > 1) {
        retire(std::move(m_layers.back().container));
        for (auto &s : m_layers.back().stacks)
            for (auto &vc : s.screens)
                retire(std::move(vc));
        m_layers.pop_back();
        emit layerDismissed(int(m_layers.size()));
    }
    if (m_layers.empty())
        m_layers.emplace_back();
    Layer &base = m_layers.front();
    // The base layer loses all its screens and its container and is left with one empty untabbed
    // stack.
    for (auto &s : base.stacks)
        for (auto &vc : s.screens)
            retire(std::move(vc));
    retire(std::move(base.container));
    base.stacks.clear();
    base.stacks.emplace_back();
    base.currentTab = -1;
    // A null root leaves an empty base layer, and top() then gives null.
    if (!root)
        return;
    ViewController *vc = root.get();
    base.stacks.front().screens.push_back(std::move(root));
    emit pushed(visibleKey(), vc, false);
    appear(vc);
}

void StackNavigator::push(std::unique_ptr<ViewController> next, bool animated)
{
    if (m_layers.empty() || !next)
        return;
    // The visible stack is the current tab's stack of the top layer.
    Stack &stack = visible();
    ViewController *covered = stack.screens.empty() ? nullptr : stack.screens.back().get();
    ViewController *vc = next.get();
    stack.screens.push_back(std::move(next));
    disappear(covered);
    emit pushed(visibleKey(), vc, animated);
    appear(vc);
}

void StackNavigator::pop(bool animated)
{
    if (m_layers.empty())
        return;
    Stack &stack = visible();
    // A stack's root is never popped, so with one screen nothing happens.
    if (stack.screens.size() < 2)
        return;
    // Taken off the stack before the signal, so the reported count and the revealed top exclude
    // it; it is retired only after the revealed screen has appeared.
    std::unique_ptr<ViewController> leaving = std::move(stack.screens.back());
    stack.screens.pop_back();
    disappear(leaving.get());
    emit popped(visibleKey(), int(stack.screens.size()), animated);
    appear(stack.screens.back().get());
    retire(std::move(leaving));
}

void StackNavigator::popToRoot(bool animated)
{
    if (m_layers.empty())
        return;
    Stack &stack = visible();
    if (stack.screens.size() < 2)
        return;
    // Only the top screen hears disappear; screens below it were not shown and are retired without
    // callbacks.
    disappear(stack.screens.back().get());
    while (stack.screens.size() > 1) {
        retire(std::move(stack.screens.back()));
        stack.screens.pop_back();
    }
    emit popped(visibleKey(), 1, animated);
    appear(stack.screens.back().get());
}

void StackNavigator::popTo(ViewController *screen, bool animated)
{
    if (m_layers.empty() || !screen)
        return;
    Stack &stack = visible();
    int index = -1;
    // Keeps the last match; a screen not in the visible stack, or already on top, changes nothing.
    for (size_t i = 0; i < stack.screens.size(); ++i)
        if (stack.screens[i].get() == screen)
            index = int(i);
    if (index < 0 || index == int(stack.screens.size()) - 1)
        return;
    disappear(stack.screens.back().get());
    // Example: 5 screens with `screen` at index 1 retires indices 4, 3 and 2, then reports 2
    // screens.
    while (int(stack.screens.size()) > index + 1) {
        retire(std::move(stack.screens.back()));
        stack.screens.pop_back();
    }
    emit popped(visibleKey(), index + 1, animated);
    appear(stack.screens.back().get());
}

void StackNavigator::present(std::unique_ptr<ViewController> screen, Presentation style, Done done)
{
    if (!screen)
        return;
    ViewController *covered = top();
    disappear(covered);
    Layer layer;
    layer.stacks.emplace_back();
    ViewController *vc = screen.get();
    layer.stacks.front().screens.push_back(std::move(screen));
    m_layers.push_back(std::move(layer));
    const int index = int(m_layers.size()) - 1;
    emit layerPresented(index, vc, style == Presentation::CrossFade);
    vc->markLoaded(); // may turn the layer into tabs
    // top() rather than vc: if markLoaded set tabs, the top is the first tab's root.
    appear(top());
    // With views, done waits in the layer until transitionFinished names its index; without, it
    // runs at the next event-loop turn.
    if (m_viewsAttached)
        m_layers.back().pendingDone = std::move(done);
    else
        finishLater(std::move(done));
}

void StackNavigator::dismiss(Done done)
{
    // The base layer is never dismissed.
    if (m_layers.size() < 2)
        return;
    ViewController *leaving = top();
    disappear(leaving);
    // Moved out before the signal, so top() already gives the screen beneath; a present completion
    // still waiting in this layer is dropped with it.
    Layer layer = std::move(m_layers.back());
    m_layers.pop_back();
    emit layerDismissed(int(m_layers.size()));
    appear(top());
    retire(std::move(layer.container));
    for (auto &s : layer.stacks)
        for (auto &vc : s.screens)
            retire(std::move(vc));
    // done does not wait for the view's transition; it runs at the next event-loop turn.
    finishLater(std::move(done));
}

void StackNavigator::setTabs(ViewController *container,
                             std::vector<std::unique_ptr<ViewController>> roots,
                             const std::vector<TabItem> &items)
{
    // Matches a layer whose container is `container`, or whose only screen is `container`. With no
    // match nothing changes and the roots are destroyed on return.
    for (size_t i = 0; i < m_layers.size(); ++i) {
        Layer &layer = m_layers[i];
        if (layer.container.get() != container &&
            (layer.stacks.size() != 1 || layer.stacks.front().screens.size() != 1 ||
             layer.stacks.front().screens.front().get() != container))
            continue;
        // On first tabbing the lone screen becomes the container; the stacks are rebuilt, one per
        // root.
        if (!layer.container) {
            layer.container = std::move(layer.stacks.front().screens.front());
        }
        layer.stacks.clear();
        QList<QObject *> rootObjects;
        QStringList titles, icons, selectedIcons;
        for (size_t t = 0; t < roots.size(); ++t) {
            rootObjects << roots[t].get();
            // Tabs beyond the items list get a default TabItem.
            const TabItem item = t < items.size() ? items[t] : TabItem{};
            titles << item.title;
            icons << item.icon;
            selectedIcons << item.selectedIcon;
            Stack stack;
            stack.screens.push_back(std::move(roots[t]));
            layer.stacks.push_back(std::move(stack));
        }
        // The first tab is selected; with no roots the layer has no tabs (-1) and no stacks.
        layer.currentTab = layer.stacks.empty() ? -1 : 0;
        emit tabsSet(int(i), rootObjects, titles, icons, selectedIcons);
        emit currentTabChanged();
        return;
    }
}

void StackNavigator::switchTab(int index)
{
    // Acts on the topmost tabbed layer, even when an untabbed presented layer covers it.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        if (it->currentTab < 0)
            continue;
        // A bad index or the current tab does nothing, and lower tabbed layers are not tried.
        if (index < 0 || index >= int(it->stacks.size()) || index == it->currentTab)
            return;
        // Only a tabbed layer on top has a shown screen; a covered one just changes which tab
        // shows later.
        const bool onTop = &*it == &m_layers.back();
        if (onTop)
            disappear(top());
        it->currentTab = index;
        emit currentTabChanged();
        if (onTop)
            appear(top());
        return;
    }
}

ViewController *StackNavigator::top() const
{
    if (m_layers.empty())
        return nullptr;
    const Stack *stack = visibleStackPtr();
    if (stack && !stack->screens.empty())
        return stack->screens.back().get();
    // A layer without stacks, as after tabs set with no roots, falls back to its container.
    return m_layers.back().container.get();
}

int StackNavigator::currentTab() const
{
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        if (it->currentTab >= 0)
            return it->currentTab;
    return -1;
}

QList<ViewController *> StackNavigator::visibleStack() const
{
    QList<ViewController *> out;
    if (const Stack *stack = visibleStackPtr())
        for (const auto &vc : stack->screens)
            out << vc.get();
    return out;
}

ViewController *StackNavigator::layerRoot(int layer) const
{
    // A tabbed layer's root is its container; otherwise the first screen of its first stack, or
    // null.
    if (layer < 0 || layer >= int(m_layers.size()))
        return nullptr;
    const Layer &l = m_layers[size_t(layer)];
    if (l.container)
        return l.container.get();
    return l.stacks.empty() || l.stacks.front().screens.empty()
               ? nullptr
               : l.stacks.front().screens.front().get();
}

void StackNavigator::transitionFinished(int layer)
{
    if (layer < 0 || layer >= int(m_layers.size()))
        return;
    // Moved out first, so done runs once even if the same layer is reported again.
    if (Done done = std::move(m_layers[size_t(layer)].pendingDone))
        done();
}

void StackNavigator::setRightPanel(ViewController *host, std::unique_ptr<ViewController> panel,
                                   int width)
{
    if (!host || !panel)
        return;
    // One panel per host: this host's earlier entry and any entry whose host is gone are dropped.
    std::erase_if(m_panels, [host](const Panel &p) { return !p.host || p.host == host; });
    ViewController *vc = panel.release();
    // Once reparented, Qt deletes the panel along with its host.
    vc->setParent(host); // goes with its host
    m_panels.push_back({host, vc, width});
    vc->markLoaded();
    emit rightPanelAvailableChanged();
}

void StackNavigator::shareRightPanel(ViewController *host, ViewController *panel, int width)
{
    if (!host || !panel)
        return;
    // Unlike setRightPanel, the panel is neither owned, reparented nor marked loaded, so one panel
    // can serve several hosts.
    std::erase_if(m_panels, [host](const Panel &p) { return !p.host || p.host == host; });
    m_panels.push_back({host, panel, width});
    emit rightPanelAvailableChanged();
}

bool StackNavigator::rightPanelAvailable() const
{
    // Only the screen on top can offer its panel.
    ViewController *host = top();
    return host && std::any_of(m_panels.begin(), m_panels.end(),
                               [host](const Panel &p) { return p.host == host && p.panel; });
}

RightPanelDelegate *StackNavigator::openPanelDelegate() const
{
    // Null when no panel is open, its host is gone, or the panel is not a RightPanelDelegate.
    for (const Panel &p : m_panels)
        if (p.host && p.host == m_openPanelHost)
            return dynamic_cast<RightPanelDelegate *>(p.panel.data());
    return nullptr;
}

void StackNavigator::openRightPanel()
{
    // Only from Closed; an open while opening, open or closing is ignored.
    if (m_panelState != PanelState::Closed)
        return;
    ViewController *host = top();
    auto it = std::find_if(m_panels.begin(), m_panels.end(),
                           [host](const Panel &p) { return p.host && p.host == host && p.panel; });
    if (!host || it == m_panels.end())
        return;
    m_openPanelHost = host;
    m_panelState = PanelState::Opening;
    if (RightPanelDelegate *d = openPanelDelegate())
        d->rightWillOpen();
    // With views attached the state stays Opening until rightPanelTransitionFinished.
    emit rightPanelOpening(it->panel, it->width);
    if (!m_viewsAttached)
        finishPanelTransition();
}

void StackNavigator::closeRightPanel()
{
    // Allowed from Opening too, which turns an open in progress into a close.
    if (m_panelState != PanelState::Open && m_panelState != PanelState::Opening)
        return;
    m_panelState = PanelState::Closing;
    if (RightPanelDelegate *d = openPanelDelegate())
        d->rightWillClose();
    emit rightPanelClosing();
    if (!m_viewsAttached)
        finishPanelTransition();
}

bool StackNavigator::isRightPanelOpen() const
{
    // Opening counts as open, so a panel still sliding in reports true.
    return m_panelState == PanelState::Open || m_panelState == PanelState::Opening;
}

void StackNavigator::rightPanelTransitionFinished()
{
    finishPanelTransition();
}

void StackNavigator::finishPanelTransition()
{
    // Looked up before the host is cleared, since afterwards no panel matches; in Open or Closed a
    // late finish does nothing.
    RightPanelDelegate *d = openPanelDelegate();
    if (m_panelState == PanelState::Opening) {
        m_panelState = PanelState::Open;
        if (d)
            d->rightDidOpen();
    } else if (m_panelState == PanelState::Closing) {
        m_panelState = PanelState::Closed;
        // From here openPanelDelegate finds no panel.
        m_openPanelHost.clear();
        if (d)
            d->rightDidClose();
    }
}

} // namespace kova::platform
