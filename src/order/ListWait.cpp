#include "ListWait.h"

#include "context/AppContext.h"
#include "platform/Localized.h"
#include "platform/ViewController.h"

namespace kova::order {

ListWait::ListWait(platform::ViewController &screen, context::AppContext &context)
    : QObject(&screen), m_screen(screen), m_lists(context.referenceLists()),
      m_card(context.progress())
{
    connect(&screen, &platform::ViewController::shownChanged, this, &ListWait::shownChanged);
}

void ListWait::after(std::initializer_list<context::ReferenceListKind> kinds,
                     std::function<void()> step)
{
    auto waiting = std::make_shared<Step>();
    waiting->missing = int(kinds.size());
    waiting->run = std::move(step);
    m_waiting.append(waiting);
    // Lists already in memory answer at once: the step then runs right here, as the
    // caller expects of a screen that has what it needs.
    m_starting = true;
    for (const context::ReferenceListKind kind : kinds)
        m_lists.loadList(kind, context::Cache::Keep, this, [this, waiting] { listIn(waiting); });
    m_starting = false;
    if (waiting->missing > 0)
        updateCard();
    else if (m_waiting.removeOne(waiting) && waiting->run)
        waiting->run();
}

void ListWait::listIn(const std::shared_ptr<Step> &step)
{
    if (--step->missing > 0 || m_starting)
        return;
    m_waiting.removeOne(step);
    updateCard();
    if (!step->run)
        return;
    if (m_screen.isShown())
        step->run();
    else
        m_ready.append(std::move(step->run));
}

void ListWait::shownChanged()
{
    updateCard();
    if (!m_screen.isShown())
        return;
    const QList<std::function<void()>> ready = std::exchange(m_ready, {});
    for (const auto &run : ready)
        run();
}

void ListWait::updateCard()
{
    // A screen that is not shown leaves the card to the one in front. A card already up
    // stays as it is, behind whatever the screen showed after it.
    if (m_waiting.isEmpty() || !m_screen.isShown())
        m_card.dismiss();
    else if (!m_card.isHeld())
        m_card.show(localized("讀取資料中…"), platform::Progress::Back::Allowed);
}

} // namespace kova::order
