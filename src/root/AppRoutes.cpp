// The composition root: the one place that knows every feature. It answers the
// routes between features and lists their screens.

#include "AppRoutes.h"

#include "board/BoardScreens.h"
#include "context/AppContext.h"
#include "context/SharedScreens.h"
#include "history/HistoryScreens.h"
#include "order/OrderScreens.h"
#include "platform/Navigator.h"
#include "platform/ViewController.h"
#include "push/PushScreens.h"
#include "shell/ShellScreens.h"

namespace kova::root {

namespace {

// Answers each route by handing the same context to the owning feature's factory; it keeps only a
// reference, so the context must outlive these routes.
class AppRoutes : public context::Routes
{
public:
    explicit AppRoutes(context::AppContext &context) : m_context(context) {}

    std::unique_ptr<platform::ViewController> makeNewOrderScreen() override
    {
        return order::makeNewOrderScreen(m_context);
    }
    std::unique_ptr<platform::ViewController> makeBoardRoot() override
    {
        return board::makeBoardRoot(m_context);
    }
    std::unique_ptr<platform::ViewController> makePushListRoot() override
    {
        return push::makePushListRoot(m_context);
    }
    std::unique_ptr<platform::ViewController> makeOrderHistoryScreen() override
    {
        return history::makeOrderHistoryScreen(m_context);
    }
    void openOrderHistory() override
    {
        // Unanimated return to the root first, so the history screen lands directly on the root of
        // the visible stack rather than on whatever screen was open.
        m_context.navigator().popToRoot(false);
        // When the factory gives nothing, nothing is pushed and the user is left at the root.
        if (auto history = history::makeOrderHistoryScreen(m_context))
            m_context.navigator().push(std::move(history));
    }

    void resumeOrder() override { order::resumeOrder(m_context); }
    void repeatOrder(const model::Order &source) override { order::repeatOrder(m_context, source); }

private:
    context::AppContext &m_context;
};

} // namespace

// The caller owns the routes.
std::unique_ptr<context::Routes> makeRoutes(context::AppContext &context)
{
    return std::make_unique<AppRoutes>(context);
}

context::ScreenTypes allScreenTypes()
{
    // The shared screens followed by one list per feature; a new feature's screen types must be
    // added here, or the app's check that each screen has a view will not see them.
    return context::sharedScreenTypes() + shell::screenTypes() + order::screenTypes() +
           history::screenTypes() + board::screenTypes() + push::screenTypes();
}

} // namespace kova::root
