#include "TabbarViewController.h"

#include "HomeViewController.h"
#include "MoreViewController.h"
#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/Navigator.h"

#include "platform/Localized.h"

#include <QPointer>
#include <QTimer>

namespace kova::shell {

namespace {

// Where a way leads to a screen this build does not have yet: tells the user so in
// a short alert instead of doing nothing. `feature` is the entry's own caption.
void announceComingSoon(context::AppContext &context, const QString &feature)
{
    context.alerts().inform(localized("即將推出"),
                            localized("「%1」的畫面尚未開放，敬請期待。").arg(feature));
}

} // namespace

TabbarViewController::TabbarViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
}

void TabbarViewController::loaded()
{
    const std::vector<platform::TabItem> items{
        {localized("首頁"), QStringLiteral("home"), QStringLiteral("home_on")},
        {localized("留言板"), QStringLiteral("board"), QStringLiteral("board_on")},
        {localized("通知"), QStringLiteral("message"), QStringLiteral("message_on")},
        {localized("更多"), QStringLiteral("more"), QStringLiteral("more_on")},
    };
    std::vector<std::unique_ptr<platform::ViewController>> roots;
    roots.push_back(std::make_unique<HomeViewController>(m_context));
    roots.push_back(m_context.routes().makeBoardRoot());
    roots.push_back(m_context.routes().makePushListRoot());
    roots.push_back(std::make_unique<MoreViewController>(m_context));
    m_context.navigator().setTabs(this, std::move(roots), items);
    // Notices: permission, registration, and the token to the gateway once it comes.
    m_context.pushReceiver().start();
    if (!m_context.takeResumePending())
        return;
    // Once the tabs stand: what the last run left opens over the home tab.
    QPointer<TabbarViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_context.routes().resumeOrder();
    });
}

void EmptyTabViewController::didAppear()
{
    if (m_context)
        announceComingSoon(*m_context, title());
}

} // namespace kova::shell
