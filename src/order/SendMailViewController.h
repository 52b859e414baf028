#pragma once

#include "ListWait.h"
#include "model/NoticeGroup.h"
#include "model/SentMailOrderConfirm.h"
#include "platform/ProgressHold.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <functional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// The placed lines of a submission: the user ticks the ones to announce, edits each
// line's notice and sends them all in one mail request.
class SendMailViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("SendMailView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { OrderNo, Ticked, Recipients };
    Q_ENUM(RowRole)

    SendMailViewController(context::AppContext &context, const QList<model::OrderConfirm> &lines,
                           QObject *parent = nullptr);

    void loaded() override;

    void setSentSuccessClosure(std::function<void()> closure)
    {
        m_sentSuccessClosure = std::move(closure);
    }
    const QList<model::SentMailOrderConfirm> &tableArray() const { return m_tableArray; }
    QAbstractItemModel *rows() { return &m_rows; }

    // Row taps: the line read-only; the check and edit buttons of a row.
    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void checkAction(int row);
    Q_INVOKABLE void editAction(int row);
    Q_INVOKABLE void sendMailAction();

private:
    void openEditor(int row, bool showSelectMailView);
    void applyNoticeGroup();
    void reloadRows();

    context::AppContext &m_context;
    ListWait m_lists;
    platform::ProgressHold m_busy;
    QList<model::SentMailOrderConfirm> m_tableArray;
    QList<model::NoticeGroup> m_mailArray;
    std::function<void()> m_sentSuccessClosure;
    bool m_sending = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::order
