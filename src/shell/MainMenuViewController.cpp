/*
 * Builds the grid menu once, in the constructor. Each square has a name and an optional function,
 * and the row model gives each square a tone index for its colour. selectItem maps a tapped index
 * to its function: two functions switch tabs, two push new screens and the GPS one does nothing.
 */
#include "MainMenuViewController.h"

#include "OrderOverviewViewController.h"
#include "context/AppContext.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

namespace kova::shell {

MainMenuViewController::MainMenuViewController(context::AppContext &context, QObject *parent)
    : platform::ViewController(parent), m_context(context)
{
    using Function = GridItem::Function;
    m_gridItems = {
        {localized("留言版"), Function::board},  {localized("電子下單"), Function::createOrder},
        {localized("Push通知"), Function::push}, {localized("訂單查詢"), Function::order},
        {localized("發貨管理"), std::nullopt},   {localized("運送GPS查詢"), Function::gpsTrace}};
    QList<platform::Row<ItemRole>> rows;
    // Tones repeat in turn, so the six squares get tones 0, 1, 2, 0, 1, 2.
    for (int i = 0; i < m_gridItems.size(); ++i)
        rows.append({{ItemRole::Name, m_gridItems.at(i).name}, {ItemRole::Tone, i % toneCount}});
    m_items.setRows(rows);
}

void MainMenuViewController::loaded()
{
    setTitle(localized("科瓦"));
}

void MainMenuViewController::selectItem(int index)
{
    // Indices out of range and the square without a function, index 4, do nothing.
    if (index < 0 || index >= m_gridItems.size())
        return;
    const auto function = m_gridItems.at(index).function;
    if (!function)
        return;
    switch (*function) {
    case GridItem::Function::board:
        board();
        break;
    case GridItem::Function::createOrder:
        createOrder();
        break;
    case GridItem::Function::push:
        push();
        break;
    case GridItem::Function::order:
        order();
        break;
    case GridItem::Function::gpsTrace:
        // No screen of this app serves the GPS trace.
        break;
    }
}

void MainMenuViewController::board()
{
    // Board and push only switch the tab bar, to tabs 1 and 2.
    m_context.navigator().switchTab(1);
}

void MainMenuViewController::createOrder()
{
    // Sent without a text, so the destination starts without a title.
    m_context.navigator().push(m_context.routes().makeNewOrderScreen());
}

void MainMenuViewController::push()
{
    m_context.navigator().switchTab(2);
}

void MainMenuViewController::order()
{
    // The overview is built here directly, not through the route factory that new orders use.
    m_context.navigator().push(std::make_unique<OrderOverviewViewController>(m_context));
}

} // namespace kova::shell
