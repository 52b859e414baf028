/*
 * Queries the order history for a date range, optionally narrowed to one customer or one order
 * number, and lists the results; tapping a result pushes the detail screen. The same controller
 * acts as delegate of the customer pick it presents: it feeds the pick the customer filter list
 * and keeps the tapped row until the pick succeeds. Dates are kept as text in dateFormat and
 * parsed again for each query, so a text that does not parse makes the query do nothing.
 */
#include "OrderHistoryViewController.h"

#include "OrderHistoryDetailViewController.h"
#include "context/AppContext.h"
#include "context/CustomerPick.h"
#include "gateway/ApiStatus.h"
#include "gateway/OrderApi.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"

#include <QJsonArray>

#include <algorithm>

namespace kova::history {

namespace {
const QString dateFormat = QStringLiteral("yyyy/MM/dd");

// Returns an invalid date when the text does not match dateFormat exactly.
QDate parseDate(const QString &title)
{
    return QDate::fromString(title, dateFormat);
}
} // namespace

OrderHistoryViewController::OrderHistoryViewController(context::AppContext &context,
                                                       QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress())
{
}

void OrderHistoryViewController::loaded()
{
    setTitle(localized("訂單查詢"));
    // With the customer index already loaded, the pick list is filled at once; otherwise the load
    // fills it and then dismisses the busy hold.
    if (const auto &index = m_context.customers().customerIndex()) {
        m_filterCustomerListArray.showAll(index);
    } else {
        m_busy.show(localized("讀取客戶資料中…"));
        loadCustomers();
    }
    // The start text is today and the end text seven days earlier; runQuery sorts the two, so the
    // first query covers the past week, and it runs without queryAction's month-range check.
    const QDate today = m_context.clock().now().toLocalTime().date();
    m_startDateText = today.toString(dateFormat);
    m_endDateText = today.addDays(-7).toString(dateFormat);
    emit datesChanged();
    runQuery();
}

void OrderHistoryViewController::pickStartDateAction()
{
    pickDate(DateButton::Start);
}

void OrderHistoryViewController::pickEndDateAction()
{
    pickDate(DateButton::End);
}

void OrderHistoryViewController::pickDate(DateButton button)
{
    const QDateTime now = m_context.clock().now().toLocalTime();
    // The picker opens at the stored date, or at today when that text does not parse.
    const QDate preset = parseDate(button == DateButton::Start ? m_startDateText : m_endDateText);
    QPointer<OrderHistoryViewController> self(this);
    // Nothing after today can be asked for: a later date counts as today.
    const QDate today = now.date();
    m_context.pickers().showDate({localized("查詢時間"),
                                  preset.isValid() ? std::min(preset, today) : today,
                                  QDate(),
                                  today,
                                  [self, button, today](const QDate &date) {
                                      // A cancelled or invalid pick changes nothing; a chosen date
                                      // is capped at the today taken when the picker opened.
                                      if (!self || !date.isValid())
                                          return;
                                      (button == DateButton::Start ? self->m_startDateText
                                                                   : self->m_endDateText) =
                                          std::min(date, today).toString(dateFormat);
                                      emit self->datesChanged();
                                  },
                                  {}});
}

void OrderHistoryViewController::queryTypeAction(int index)
{
    // Indexes other than the two query types are ignored. queryTypeChanged fires only on a real
    // change, but the field is reset or the pick presented every time.
    if (index != ByCustomer && index != ByOrderNumber)
        return;
    const bool changed = index != m_queryType;
    m_queryType = index;
    if (changed)
        emit queryTypeChanged();
    if (index == ByOrderNumber) {
        setQueryInfoText(QString()); // the order number always starts empty
        emit focusQueryField();
    } else {
        presentCustomerPick();
    }
}

void OrderHistoryViewController::queryFieldTapped()
{
    if (m_queryType == ByCustomer)
        presentCustomerPick();
}

void OrderHistoryViewController::queryFieldEdited(const QString &text)
{
    if (m_queryType == ByOrderNumber)
        setQueryInfoText(text);
}

void OrderHistoryViewController::setQueryInfoText(const QString &text)
{
    if (m_queryInfoText == text)
        return;
    m_queryInfoText = text;
    emit queryInfoTextChanged();
}

void OrderHistoryViewController::presentCustomerPick()
{
    // The pick is presented only when this screen is on top, so a tap while a pick or the detail
    // is showing does nothing.
    if (m_context.navigator().top() != this)
        return; // one pick at a time
    auto pick = std::make_unique<context::SelectDataViewController>(
        m_context.navigator(), localized("選擇客戶"), localized("輸入客戶名稱 or 客戶編號"));
    pick->setDelegate(this);
    pick->setShowReload(context::SelectDataViewController::Reload::Shown);
    // A tap records the customer and the pick's success takes it; clearing it here keeps a tap
    // left over from an earlier pick from being used.
    m_tappedCustomer.reset();
    connect(pick.get(), &context::SelectDataViewController::rowTapped, this, [this](int row) {
        if (row >= 0 && row < m_filterCustomerListArray.size())
            m_tappedCustomer = m_filterCustomerListArray.at(row);
    });
    QPointer<OrderHistoryViewController> self(this);
    pick->setSuccess([self](int) {
        if (!self || !self->m_tappedCustomer)
            return;
        // std::exchange clears the stored tap, so a success with no new tap after it leaves the
        // query customer unchanged.
        self->m_queryCustomer = *std::exchange(self->m_tappedCustomer, std::nullopt);
        const model::OrderCustomer &c = self->m_queryCustomer;
        // A customer without a name gives an empty query text, which makes runQuery send no
        // customer filter.
        self->setQueryInfoText(c.name1.isEmpty()
                                   ? QString()
                                   : c.name1 + QLatin1Char('(') + c.kunnr + QLatin1Char(')'));
    });
    m_selectDataViewController = pick.get();
    m_context.navigator().present(std::move(pick), platform::Navigator::Presentation::Modal);
}

void OrderHistoryViewController::loadCustomers()
{
    context::loadCustomersFor(*this, m_context, [this](const auto &list) {
        // A failed or empty load leaves the pick list as it was; either way, the pick is reset and
        // the busy hold dismissed.
        if (list && !list->isEmpty())
            m_filterCustomerListArray.showAll(m_context.customers().customerIndex());
        if (m_selectDataViewController)
            m_selectDataViewController->reset();
        m_busy.dismiss();
    });
}

// Counts whole months from `from` to `to`, negative when they are reversed. From the 15th to the
// 14th of the next month, the count starts at 1 and drops to 0, because one month after the 15th
// passes the end; from the 15th to the 16th of the next month it gives 1.
int OrderHistoryViewController::monthsBetween(const QDate &from, const QDate &to)
{
    if (to < from)
        return -monthsBetween(to, from);
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (from.addMonths(months) > to)
        --months;
    return months;
}

void OrderHistoryViewController::queryAction()
{
    const QDate start = parseDate(m_startDateText);
    const QDate end = parseDate(m_endDateText);
    if (!start.isValid() || !end.isValid())
        return;
    // A range of two or more whole months, in either order, is refused; one month and some days is
    // allowed.
    if (std::abs(monthsBetween(start, end)) > 1) {
        m_context.alerts().inform(localized("無法查詢超過1個月"), localized("請重新選擇時間區間"));
        return;
    }
    runQuery();
}

void OrderHistoryViewController::runQuery()
{
    const QDate start = parseDate(m_startDateText);
    const QDate end = parseDate(m_endDateText);
    if (!start.isValid() || !end.isValid())
        return;
    m_busy.show(localized("查詢訂單中…"));
    const store::UserInfo &user = m_context.userInfo();
    gateway::OrderQuery query;
    query.userId = user.userId().value_or(QString());
    query.bukrs = user.bukrs;
    query.vkorg = user.vkorg;
    query.begin = std::min(start, end);
    query.end = std::max(start, end);
    // An empty query text means no filter. By customer, the stored customer's number is sent; by
    // order number, the text itself is sent.
    if (!m_queryInfoText.isEmpty()) {
        if (m_queryType == ByCustomer)
            query.kunnr = m_queryCustomer.kunnr;
        else
            query.vbeln = m_queryInfoText;
    }
    QPointer<OrderHistoryViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .queryOrder(query, this, [self](const auto &reply) {
            // A failed query keeps the previous results on screen.
            if (reply.value) {
                self->m_tableArray = *reply.value;
                self->reloadResultRows();
            } else {
                self->m_context.alerts().inform(localized("無法查詢訂單"), reply.status.message);
            }
            self->m_busy.dismiss();
        });
}

void OrderHistoryViewController::reloadResultRows()
{
    QList<platform::Row<RowRole>> rows;
    for (const model::OrderHistory &o : std::as_const(m_tableArray))
        rows.append({{RowRole::Time, o.audat},
                     {RowRole::Customer, o.name3},
                     {RowRole::Item, o.arktx},
                     {RowRole::Ordered, model::floatText(o.kwmeng)},
                     {RowRole::Remaining, model::floatText(o.fkimg1)}});
    m_rows.setRows(rows);
}

void OrderHistoryViewController::selectRow(int row)
{
    // Rows out of range, and taps while another screen is on top, push nothing.
    if (row < 0 || row >= m_tableArray.size() || m_context.navigator().top() != this)
        return;
    // "GotoDetailSegue": the detail runs this screen's query again after a change.
    QPointer<OrderHistoryViewController> self(this);
    m_context.navigator().push(
        std::make_unique<OrderHistoryDetailViewController>(m_context, m_tableArray.at(row), [self] {
            if (self)
                self->queryAction();
        }));
}

int OrderHistoryViewController::numberOfRows() const
{
    // These delegate rows are the pick's customer filter list, not the query results.
    return int(m_filterCustomerListArray.size());
}

context::SelectDataViewDelegate::RowTitles OrderHistoryViewController::rowTitles(int row) const
{
    return m_filterCustomerListArray.titles(row);
}

void OrderHistoryViewController::filterRows(context::SelectDataViewController &searchField,
                                            const QString &text)
{
    // The pick reloads only when filter reports a change.
    if (m_filterCustomerListArray.filter(m_context.customers(), searchField, text) &&
        m_selectDataViewController)
        m_selectDataViewController->reloadData();
}

void OrderHistoryViewController::resetRows()
{
    if (const auto &index = m_context.customers().customerIndex()) {
        m_filterCustomerListArray.showAll(index);
        if (m_selectDataViewController)
            m_selectDataViewController->reloadData();
    }
}

void OrderHistoryViewController::reloadRows()
{
    // The pick's reload button fetches the customers again behind a busy hold.
    m_busy.show(localized("讀取客戶資料中…"));
    loadCustomers();
}

} // namespace kova::history
