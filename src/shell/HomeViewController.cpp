/*
 * Drives the home tab. The constructor fixes the function list and its row model. fillHomeCell
 * rebuilds the greeting row from the clock, the user name and the newest pushed notice. Notices
 * are fetched each time the tab appears and again whenever the push receiver reports one, and each
 * successful reply refreshes the greeting row. Taps arrive through selectRow, which either
 * switches tab or opens an order screen.
 */
#include "HomeViewController.h"

#include "context/AppContext.h"
#include "gateway/PushApi.h"
#include "platform/Clock.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QPointer>

namespace kova::shell {

namespace {
// Before a transition the destination takes the sender's text as its title.
void prepare(platform::ViewController &destination, const std::optional<QString> &sender)
{
    destination.setTitle(sender.value_or(QString()));
}
} // namespace

HomeViewController::HomeViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
    using Function = HomeFunctionRow::Function;
    m_functions = {
        {localized("訂單創建"), Function::order},
        {localized("訂單查詢"), Function::orderHistory},
        {localized("簽核系統"), std::nullopt},
        {localized("集團資訊"), std::nullopt},
    };
    QList<platform::Row<FunctionRole>> rows;
    // Rows that lead nowhere by design show no disclosure mark.
    for (const HomeFunctionRow &row : std::as_const(m_functions))
        rows.append(
            {{FunctionRole::Name, row.name}, {FunctionRole::Selectable, row.function.has_value()}});
    m_functionRows.setRows(rows);
}

// Hours 5 to 11 take the first text, 12 to 18 the second, and every other value the third. For
// example, 18 gives the second and 4 gives the third.
QString HomeViewController::greeting(int hour)
{
    if (hour >= 5 && hour <= 11)
        return localized("早安 ");
    if (hour >= 12 && hour <= 18)
        return localized("午安 ");
    return localized("晚安 ");
}

void HomeViewController::loaded()
{
    setTitle(localized("科瓦"));
    fillHomeCell();
    // The newest notice follows one that arrives while the app runs.
    connect(&m_context.pushReceiver(), &context::PushReceiver::noticeReceived, this,
            &HomeViewController::fetchNotices);
}

void HomeViewController::willAppear()
{
    fillHomeCell(); // the hour may have moved on since the last visit
    fetchNotices();
}

void HomeViewController::fetchNotices()
{
    gateway::PushApi(m_context.gateway(), m_context.userInfo())
        .userPushHistory(QString(), this, [this](const auto &reply) {
            // A failed fetch keeps the notices already shown.
            if (!reply.status.isSuccess)
                return;
            m_notices = reply.value;
            fillHomeCell();
        });
}

void HomeViewController::fillHomeCell()
{
    HomeCell cell;
    // The notice part shows only when the first notice has a non-empty title; otherwise the cell
    // keeps its empty, hidden defaults.
    if (!m_notices.isEmpty() && !m_notices.first().title.isEmpty()) {
        cell.pushNewsShown = true;
        cell.pushNewsLabel = m_notices.first().title;
    }
    const int hour = m_context.clock().now().toLocalTime().time().hour();
    cell.welcomeLabel = greeting(hour) + m_context.userInfo().userName().value_or(QString());
    // Emits only when one of the three parts differs, so a refresh with the same hour, name and
    // notice causes no redraw.
    if (cell.welcomeLabel == m_cell.welcomeLabel && cell.pushNewsLabel == m_cell.pushNewsLabel &&
        cell.pushNewsShown == m_cell.pushNewsShown)
        return;
    m_cell = cell;
    emit homeCellChanged();
}

void HomeViewController::selectRow(int section, int row)
{
    // Any tap in the greeting section, whatever its row, switches to tab 2.
    if (section == 0) {
        m_context.navigator().switchTab(2);
        return;
    }
    // Rows out of range and rows without a function do nothing.
    if (section != 1 || row < 0 || row >= m_functions.size())
        return;
    const auto function = m_functions.at(row).function;
    if (!function)
        return;
    switch (*function) {
    case HomeFunctionRow::Function::order:
        order();
        break;
    case HomeFunctionRow::Function::orderHistory:
        orderHistory();
        break;
    }
}

void HomeViewController::order()
{
    // "OrderSegue", sent by the row's text.
    auto next = m_context.routes().makeNewOrderScreen();
    prepare(*next, localized("訂單創建"));
    m_context.navigator().push(std::move(next));
}

void HomeViewController::orderHistory()
{
    if (auto next = m_context.routes().makeOrderHistoryScreen())
        m_context.navigator().push(std::move(next));
}

} // namespace kova::shell
