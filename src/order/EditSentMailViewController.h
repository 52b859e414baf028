/*
 * Declares the recipients screen: a QML-facing rows model of names and mails, actions invoked from
 * QML, and the callback that receives the saved entry. The rows are rebuilt from `m_entry`
 * whenever its mail list changes.
 */
#pragma once

#include "model/SentMailOrderConfirm.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <functional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// One line's notice: car number, remark and recipients.
class EditSentMailViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("EditSentMailView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { Name, Mail };
    Q_ENUM(RowRole)

    using Done = std::function<void(const model::SentMailOrderConfirm &)>;

    EditSentMailViewController(context::AppContext &context,
                               const model::SentMailOrderConfirm &entry, bool showSelectMailView,
                               Done done, QObject *parent = nullptr);

    void loaded() override;
    void didAppear() override;

    // This is the working copy, including recipients the user has not saved.
    const model::SentMailOrderConfirm &sentMailOrderConfirm() const { return m_entry; }
    QAbstractItemModel *rows() { return &m_rows; }

    Q_INVOKABLE void deleteAction(int row);
    Q_INVOKABLE void selectMailAction();
    Q_INVOKABLE void showOrderInfoAction();
    // The field's texts are read only when saving.
    Q_INVOKABLE void saveAction(const QString &carNo, const QString &remark);

private:
    void reloadRows();
    void askToEdit(const QString &title);

    context::AppContext &m_context;
    model::SentMailOrderConfirm m_entry;
    // A one-shot flag: `didAppear` clears it the first time it runs.
    bool m_showSelectMailView;
    Done m_done;
    // Set once `done` has been called, so a second save cannot report again.
    bool m_leaving = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::order
