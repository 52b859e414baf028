/*
 * Lets the user tick which placed lines to announce, edit each line's notice, and send them all in
 * one request. Entries are made only for lines whose order status is success; each starts unticked
 * with no recipients. Once the notice group list is available, every entry gets the group's
 * default recipients and, if the group requires it, must have members chosen by hand before it can
 * be ticked. sendMailAction posts the ticked entries as JSON with the user id; after a success
 * alert it pops the screen and runs the closure.
 */
#include "SendMailViewController.h"

#include "EditOrderViewController.h"
#include "EditSentMailViewController.h"
#include "context/AppContext.h"
#include "gateway/ApiStatus.h"
#include "gateway/OrderApi.h"
#include "model/MailUser.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QJsonArray>
#include <QPointer>

namespace kova::order {

SendMailViewController::SendMailViewController(context::AppContext &context,
                                               const QList<model::OrderConfirm> &lines,
                                               QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context),
      m_busy(context.progress())
{
    // Only placed lines are announced.
    for (const model::OrderConfirm &line : lines)
        if (line.orderStatus == model::SapOrderStatus::success)
            m_tableArray.append({line, false, {}, QString(), QString(), false});
}

void SendMailViewController::loaded()
{
    setTitle(localized("發送通知"));
    // applyNoticeGroup is handed to m_lists for the notice group list kind; it also draws the
    // first rows.
    m_lists.after({context::ReferenceListKind::NoticeGroup}, [this] { applyNoticeGroup(); });
}

void SendMailViewController::applyNoticeGroup()
{
    const auto &group = m_context.referenceLists().noticeGroupList();
    // With no group list the entries keep their empty recipients, but the rows are still drawn.
    if (group) {
        m_mailArray = *group;
        QList<model::MailUser> defaults;
        bool required = false;
        // Type "1" makes every entry need a manual choice, type "0" adds a default recipient, and
        // any other type is skipped. Example: members of types 0, 0 and 1 give two defaults and
        // needSelectMember true.
        for (const model::NoticeGroup &member : m_mailArray) {
            if (member.type == QLatin1String("1"))
                required = true;
            else if (member.type == QLatin1String("0"))
                defaults.append(model::MailUser::fromNoticeGroup(member));
        }
        // Every entry gets the same defaults, replacing whatever its list held before.
        for (model::SentMailOrderConfirm &entry : m_tableArray) {
            entry.mailList = defaults;
            entry.needSelectMember = required;
        }
    }
    reloadRows();
}

void SendMailViewController::reloadRows()
{
    QList<platform::Row<RowRole>> rows;
    for (const model::SentMailOrderConfirm &entry : std::as_const(m_tableArray)) {
        QStringList names;
        for (const model::MailUser &user : entry.mailList)
            names << user.name;
        // Recipient names are joined with "、", so A and B show as "A、B".
        rows.append({{RowRole::OrderNo, entry.orderConfirm.sapOrderNo},
                     {RowRole::Ticked, entry.wantSendMail},
                     {RowRole::Recipients, names.join(QStringLiteral("、"))}});
    }
    m_rows.setRows(rows);
}

void SendMailViewController::selectRow(int row)
{
    if (row < 0 || row >= m_tableArray.size())
        return;
    auto info = std::make_unique<EditOrderViewController>(
        m_context, EditOrderViewController::DisplayType::display);
    info->setOrderConfirm(m_tableArray.at(row).orderConfirm);
    m_context.navigator().push(std::move(info));
}

void SendMailViewController::checkAction(int row)
{
    if (row < 0 || row >= m_tableArray.size())
        return;
    model::SentMailOrderConfirm &entry = m_tableArray[row];
    // Ticking an entry that needs a manual choice opens an alert instead; unticking is always
    // allowed. The alert's second button opens the editor with member selection, and only if the
    // controller still exists.
    if (!entry.wantSendMail && entry.needSelectMember) {
        QPointer<SendMailViewController> self(this);
        m_context.alerts().show({localized("請手動選擇人員"),
                                 QString(),
                                 {{localized("取消"), platform::AlertButton::Style::Cancel, {}},
                                  {localized("選擇"), platform::AlertButton::Style::Default,
                                   [self, row](const QString &) {
                                       if (self)
                                           self->openEditor(row, true);
                                   }}},
                                 {}});
        return;
    }
    entry.wantSendMail = !entry.wantSendMail;
    reloadRows();
}

void SendMailViewController::editAction(int row)
{
    openEditor(row, false);
}

void SendMailViewController::openEditor(int row, bool showSelectMailView)
{
    if (row < 0 || row >= m_tableArray.size())
        return;
    // The edited entry is written back at the same index, only if the controller still exists and
    // the index is still in range.
    QPointer<SendMailViewController> self(this);
    m_context.navigator().push(std::make_unique<EditSentMailViewController>(
        m_context, m_tableArray.at(row), showSelectMailView,
        [self, row](const model::SentMailOrderConfirm &edited) {
            if (!self || row >= self->m_tableArray.size())
                return;
            self->m_tableArray[row] = edited;
            self->reloadRows();
        }));
}

void SendMailViewController::sendMailAction()
{
    // A second tap while a request is out sends nothing.
    if (m_sending)
        return;
    QJsonArray list;
    // A missing user id goes into every entry's JSON as empty text.
    const QString userId = m_context.userInfo().userId().value_or(QString());
    for (const model::SentMailOrderConfirm &entry : std::as_const(m_tableArray))
        if (entry.wantSendMail)
            list.append(entry.toRequestJson(userId));
    // With no entry ticked, an alert is shown and nothing is sent.
    if (list.isEmpty()) {
        m_context.alerts().inform(localized("請至少選擇一筆資料"), QString());
        return;
    }
    m_sending = true;
    m_busy.show(localized("發送中…"));
    QPointer<SendMailViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .sendMail(list, this, [self](const gateway::Reply<> &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_busy.dismiss();
            self->m_sending = false;
            // Success needs both isSuccess and returnJson; otherwise the status message is shown.
            if (!status.isSuccess || !status.returnJson) {
                self->m_context.alerts().inform(localized("失敗"), status.message);
                return;
            }
            self->m_context.alerts().show(
                {localized("成功"),
                 QString(),
                 {{localized("確定"), platform::AlertButton::Style::Cancel,
                   [self](const QString &) {
                       // The OK button acts only while this screen is on top, so it never pops
                       // another screen.
                       if (!self || self->m_context.navigator().top() != self)
                           return;
                       // The closure is copied before pop, which may destroy this controller.
                       const std::function<void()> done = self->m_sentSuccessClosure;
                       self->m_context.navigator().pop();
                       if (done)
                           done();
                   }}},
                 {}});
        });
}

} // namespace kova::order
