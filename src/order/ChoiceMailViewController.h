#pragma once

#include "EditSentMailViewController.h"
#include "ListWait.h"
#include "model/NoticeGroup.h"
#include "model/SentMailOrderConfirm.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <functional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// The recipients of one line, from the notice group: one required member by radio
// choice, any number of contacts.
class ChoiceMailViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("ChoiceMailView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`. `OneOf` marks the required members, of whom
    // exactly one is chosen (a radio mark); the contacts take any number (a check box).
    enum class RowRole { Section, Name, Mail, Ticked, OneOf };
    Q_ENUM(RowRole)

    using Done = EditSentMailViewController::Done;

    ChoiceMailViewController(context::AppContext &context, const model::SentMailOrderConfirm &entry,
                             Done done, QObject *parent = nullptr);

    void loaded() override;

    const QList<model::NoticeGroup> &selectArray() const { return m_selectArray; }
    QAbstractItemModel *rows() { return &m_rows; }

    // A tap on a member's row (its section decides radio or toggle).
    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void saveAction();

private:
    void addRedioMail(const model::NoticeGroup &member);
    void addMail(const model::NoticeGroup &member);
    bool isSelected(const model::NoticeGroup &member) const;
    void showMembers();
    void reloadRows();

    context::AppContext &m_context;
    ListWait m_lists;
    model::SentMailOrderConfirm m_entry;
    Done m_done;
    QList<model::NoticeGroup> m_mailArray;
    // Required members first, then contacts: the order the rows show them.
    QList<model::NoticeGroup> m_rowsMembers;
    QList<model::NoticeGroup> m_selectArray;
    bool m_leaving = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::order
