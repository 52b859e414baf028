/*
 * Base for the board screens. It owns the row model, the compose area and a progress hold, keeps
 * the model's cell width following the view's layout width, and decides which messages belong to
 * the user. It also runs the confirm, delete and acknowledge flow. Subclasses fill the model with
 * setMessages, appendMessages or removeMessage, or through the model itself.
 */
#include "BoardViewController.h"

#include "BoardMessage.h"
#include "context/AppContext.h"
#include "platform/Localized.h"

#include <QPointer>

namespace kova::board {

BoardViewController::BoardViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context), m_compose(context), m_progress(context.progress())
{
    // Before the view reports a width, the default 390 minus two 8-point insets gives cells 374
    // wide.
    m_rows.setCellWidth(cellWidth());
}

platform::AlertButton BoardViewController::okButton(std::function<void(const QString &)> action)
{
    return {localized("確定"), platform::AlertButton::Style::Default, std::move(action)};
}

void BoardViewController::askAndDelete(DeleteOperation operation, std::function<void()> removed)
{
    QPointer<BoardViewController> self(this);
    // This runs when "刪除" is tapped. It does nothing if the screen is gone by then.
    auto run = [self, operation = std::move(operation),
                removed = std::move(removed)](const QString &) {
        if (!self)
            return;
        // The indicator stays up until the server answers, and it is dismissed on either outcome.
        self->m_progress.show();
        operation(self, [self, removed](const gateway::Reply<> &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_progress.dismiss();
            if (!status.isSuccess || !status.returnJson) {
                self->m_context.alerts().show(
                    {localized("無法刪除"), status.message, {okButton()}, std::nullopt});
                return;
            }
            // Rows change only after the user taps "確定" on the success alert, and only if the
            // screen still exists.
            self->m_context.alerts().show({localized("已刪除留言"),
                                           status.message,
                                           {okButton([self, removed](const QString &) {
                                               if (self)
                                                   removed();
                                           })},
                                           std::nullopt});
        });
    };
    m_context.alerts().showActionSheet(
        localized("刪除留言"),
        {{localized("取消"), platform::AlertButton::Style::Cancel, {}},
         {localized("刪除"), platform::AlertButton::Style::Destructive, std::move(run)}});
}

void BoardViewController::setLayoutWidth(double width)
{
    // The !(width > 0) test also rejects NaN. Example: a width of 400 gives cells 384 wide.
    if (!(width > 0) || qFuzzyCompare(width, m_layoutWidth))
        return;
    m_layoutWidth = width;
    m_rows.setCellWidth(cellWidth());
}

bool BoardViewController::isOwn(const QJsonObject &message) const
{
    const QJsonValue author = message.value(key::createUser);
    const std::optional<QString> user = m_context.userInfo().userId();
    // An absent or null author counts as own only when no user is logged in. A non-string author
    // is never own.
    if (author.isUndefined() || author.isNull())
        return !user.has_value();
    return user && author.isString() && author.toString() == *user;
}

BoardMessagesModel::Row BoardViewController::messageRow(const QJsonObject &message) const
{
    BoardMessagesModel::Row row;
    row.message = message;
    row.showsMenu = isOwn(message);
    return row;
}

void BoardViewController::setMessages(const QJsonArray &messages)
{
    QList<BoardMessagesModel::Row> rows;
    rows.reserve(messages.size());
    for (const QJsonValue &m : messages)
        rows.append(messageRow(m.toObject()));
    m_rows.setRows(std::move(rows));
}

void BoardViewController::appendMessages(const QJsonArray &page)
{
    QList<BoardMessagesModel::Row> rows;
    rows.reserve(page.size());
    for (const QJsonValue &m : page)
        rows.append(messageRow(m.toObject()));
    // Appended rows keep the reader where they are.
    m_rows.appendRows(rows);
}

void BoardViewController::removeMessage(int row)
{
    m_rows.removeRow(row);
}

void BoardViewController::setHeaderRefreshing(bool on)
{
    // The signal fires only on a real change, so repeated calls are quiet.
    if (on == m_headerRefreshing)
        return;
    m_headerRefreshing = on;
    emit refreshStateChanged();
}

} // namespace kova::board
