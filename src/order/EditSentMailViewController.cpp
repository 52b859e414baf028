/*
 * Screen for editing the recipients of one sent-mail entry. It works on its own copy of the entry
 * and rebuilds the name/mail rows from that copy after every change. Choosing recipients pushes
 * ChoiceMailViewController, which hands back a whole new entry. Deleting refuses members of type
 * "1". Saving checks the required members, passes a copy carrying the car number and remark to the
 * done callback, and leaves the screen. When constructed with showSelectMailView, the first
 * appearance empties the list and opens the picker by itself.
 */
#include "EditSentMailViewController.h"

#include "ChoiceMailViewController.h"
#include "EditOrderViewController.h"
#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QPointer>

#include <algorithm>

namespace kova::order {

// The entry is copied, so nothing the screen changes reaches the caller's entry until saveAction
// hands its copy to `done`.
EditSentMailViewController::EditSentMailViewController(context::AppContext &context,
                                                       const model::SentMailOrderConfirm &entry,
                                                       bool showSelectMailView, Done done,
                                                       QObject *parent)
    : ViewController(parent), m_context(context), m_entry(entry),
      m_showSelectMailView(showSelectMailView), m_done(std::move(done))
{
}

void EditSentMailViewController::loaded()
{
    setTitle(localized("輸入發送資訊"));
    // The rows must exist before the view first reads `rows`.
    reloadRows();
}

void EditSentMailViewController::didAppear()
{
    // "選擇" on the send screen leads straight on to the recipients.
    if (std::exchange(m_showSelectMailView, false)) {
        // The list is emptied before the picker opens, so the picker starts from no recipients
        // rather than from the ones the entry brought in.
        m_entry.mailList.clear();
        reloadRows();
        selectMailAction();
    }
}

// Rows follow `mailList` index for index, which lets `deleteAction` use the view's row number
// directly as a list index.
void EditSentMailViewController::reloadRows()
{
    QList<platform::Row<RowRole>> rows;
    for (const model::MailUser &user : std::as_const(m_entry.mailList))
        rows.append({{RowRole::Name, user.name}, {RowRole::Mail, user.mail}});
    m_rows.setRows(rows);
}

void EditSentMailViewController::askToEdit(const QString &title)
{
    // The alert can outlive the screen; through the guard, a tap on the edit button after the
    // screen is destroyed does nothing.
    QPointer<EditSentMailViewController> self(this);
    m_context.alerts().show({title,
                             QString(),
                             {{localized("取消"), platform::AlertButton::Style::Cancel, {}},
                              {localized("前往編輯"), platform::AlertButton::Style::Default,
                               [self](const QString &) {
                                   if (self)
                                       self->selectMailAction();
                               }}},
                             {}});
}

void EditSentMailViewController::deleteAction(int row)
{
    // A row index from the view may be stale or out of range; such an index is ignored.
    if (row < 0 || row >= m_entry.mailList.size())
        return;
    // A type "1" member is a required one: instead of deleting it, the user is offered the picker.
    if (m_entry.mailList.at(row).type == QLatin1String("1")) {
        askToEdit(localized("無法刪除必選人員"));
        return;
    }
    m_entry.mailList.removeAt(row);
    reloadRows();
}

void EditSentMailViewController::selectMailAction()
{
    // The picker opens only from the top screen, so repeated taps, or a call while something
    // covers this screen, push nothing.
    if (m_context.navigator().top() != this)
        return;
    QPointer<EditSentMailViewController> self(this);
    m_context.navigator().push(std::make_unique<ChoiceMailViewController>(
        m_context, m_entry, [self](const model::SentMailOrderConfirm &chosen) {
            if (!self)
                return;
            // The choice replaces the whole entry, including its fields other than the recipients.
            self->m_entry = chosen;
            self->reloadRows();
        }));
}

void EditSentMailViewController::showOrderInfoAction()
{
    // The order screen opens in display mode and only shows this entry's order confirm.
    auto info = std::make_unique<EditOrderViewController>(
        m_context, EditOrderViewController::DisplayType::display);
    info->setOrderConfirm(m_entry.orderConfirm);
    m_context.navigator().push(std::move(info));
}

void EditSentMailViewController::saveAction(const QString &carNo, const QString &remark)
{
    // After a save has reached `done`, further taps are ignored until the screen leaves.
    if (m_leaving)
        return;
    const bool hasRequired =
        std::any_of(m_entry.mailList.begin(), m_entry.mailList.end(),
                    [](const model::MailUser &u) { return u.type == QLatin1String("1"); });
    // When the entry demands a required member, at least one type "1" recipient must be in the
    // list.
    if (m_entry.needSelectMember && !hasRequired) {
        askToEdit(localized("請選擇必選人員"));
        return;
    }
    if (m_entry.mailList.isEmpty()) {
        askToEdit(localized("請選擇一定要選擇一位人員"));
        return;
    }
    // The car number and remark go only into the saved copy, and `wantSendMail` marks it as to be
    // sent; `m_entry` stays as it was.
    model::SentMailOrderConfirm saved = m_entry;
    saved.wantSendMail = true;
    saved.carNo = carNo;
    saved.remark = remark;
    m_leaving = true;
    if (m_done)
        m_done(saved);
    // The callback may already have moved the navigator on, so the screen pops only while it is
    // still the top one.
    if (m_context.navigator().top() == this)
        m_context.navigator().pop();
}

} // namespace kova::order
