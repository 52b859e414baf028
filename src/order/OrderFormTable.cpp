/*
 * Keeps an order form's rows in a plain list, turns them into the view's role model on reload(),
 * and opens the wheels and text alerts that edit them. The wheel and alert answers are wrapped so
 * they reach the screen's callback only while the owning QObject still exists. Each lookup by key
 * is a linear scan. The two caption helpers at the end format the lines shown above a form.
 */
#include "OrderFormTable.h"

#include "QuantityFilter.h"
#include "model/Numbers.h"
#include "model/Order.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Pickers.h"

#include <QCoreApplication>

namespace kova::order {

OrderFormTable::OrderFormTable(const QObject &owner, platform::Pickers &pickers,
                               platform::Alerts &alerts, Tappable tappable)
    : m_owner(&owner), m_pickers(pickers), m_alerts(alerts), m_tappable(std::move(tappable))
{
}

// Linear scan; the first row with a matching key wins, so a duplicate key is never found.
const OrderTableStruct *OrderFormTable::row(const QString &key) const
{
    for (const OrderTableStruct &r : m_rows)
        if (r.key == key)
            return &r;
    return nullptr;
}

OrderTableStruct *OrderFormTable::mutableRow(const QString &key)
{
    for (OrderTableStruct &r : m_rows)
        if (r.key == key)
            return &r;
    return nullptr;
}

QString OrderFormTable::subTitleOf(const QString &key) const
{
    const OrderTableStruct *r = row(key);
    return r ? r->subTitle : QString();
}

// An index outside the rows gives nullopt, the same as a row that carries no action.
std::optional<RowAction> OrderFormTable::actionAt(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return std::nullopt;
    return m_rows.at(index).action;
}

// Filled is true once the row has any value text. Tappable is decided by the screen's predicate,
// for example the header screen's rule that only rows with an action are tappable.
void OrderFormTable::reload()
{
    QList<platform::Row<FormRole>> rows;
    for (const OrderTableStruct &r : std::as_const(m_rows))
        rows.append(
            {{FormRole::Key, r.key},
             {FormRole::Name, QCoreApplication::translate("Kova", r.name.toUtf8().constData())},
             {FormRole::Value, r.valueText()},
             {FormRole::Filled, !r.subTitle.isEmpty()},
             {FormRole::Tappable, m_tappable(r)}});
    m_model.setRows(rows);
}

void OrderFormTable::showWheel(const QString &title, const QStringList &names,
                               const QString &current, std::function<void(int)> picked)
{
    // The row whose text equals `current`, else the first.
    const qsizetype at = names.indexOf(current);
    // The QPointer goes null once the owner is destroyed, so a wheel answered after the screen has
    // gone is ignored.
    QPointer<const QObject> owner = m_owner;
    m_pickers.showWheel({title,
                         names,
                         at < 0 ? 0 : int(at),
                         [owner, picked = std::move(picked)](int row) {
                             if (owner)
                                 picked(row);
                         },
                         {}});
}

void OrderFormTable::showTextAlert(const QString &title, const QString &text,
                                   std::function<void(const QString &)> entered)
{
    QPointer<const QObject> owner = m_owner;
    // Cancel has no handler. Only 確定 passes the typed text, and only while the owner still exists.
    m_alerts.show({title,
                   QString(),
                   {{localized("取消"), platform::AlertButton::Style::Cancel, {}},
                    {localized("確定"), platform::AlertButton::Style::Default,
                     [owner, entered = std::move(entered)](const QString &typed) {
                         if (owner)
                             entered(typed);
                     }}},
                   headerTextField(text)});
}

// Returns its argument, so a caller can alert and return in a single test.
bool OrderFormTable::informWhenEmpty(bool empty)
{
    if (empty)
        m_alerts.inform(localized("資料錯誤請稍候再試"), QString());
    return empty;
}

QString customerCaption(const model::Order &order)
{
    if (order.orderCustomer.name1.isEmpty())
        return QString();
    return localized("客戶:") + order.orderCustomer.name1;
}

// When currencyText yields no text, "0.0" is shown instead.
QString creditCaption(double creditValue)
{
    const QString text = model::currencyText(creditValue);
    return text.isEmpty() ? QStringLiteral("0.0") : text;
}

} // namespace kova::order
