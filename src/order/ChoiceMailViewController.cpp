/*
 * Shows the notice-group members as rows for choosing the mail recipients of one order
 * confirmation entry, and hands the choice back through the done callback. Once the notice-group
 * reference list is in, showMembers puts the members in display order in m_rowsMembers and seeds
 * m_selectArray from the entry's existing mail list. Each tap goes through selectRow, which
 * changes m_selectArray and then rebuilds every row from it. saveAction turns the selection into
 * the entry's mail list and leaves the screen.
 */
#include "ChoiceMailViewController.h"

#include "context/AppContext.h"
#include "model/MailUser.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <algorithm>

namespace kova::order {

namespace {
// Type "1" marks a required member. showMembers lists type "0" members as contacts, and members of
// any other type get no row.
bool isRequired(const model::NoticeGroup &member)
{
    return member.type == QLatin1String("1");
}
} // namespace

ChoiceMailViewController::ChoiceMailViewController(context::AppContext &context,
                                                   const model::SentMailOrderConfirm &entry,
                                                   Done done, QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context), m_entry(entry),
      m_done(std::move(done))
{
}

void ChoiceMailViewController::loaded()
{
    setTitle(localized("選擇人員"));
    // The rows are built only after the notice-group list is available, because showMembers reads
    // it from the reference lists.
    m_lists.after({context::ReferenceListKind::NoticeGroup}, [this] { showMembers(); });
}

void ChoiceMailViewController::showMembers()
{
    m_mailArray =
        m_context.referenceLists().noticeGroupList().value_or(QList<model::NoticeGroup>());
    for (const model::NoticeGroup &m : std::as_const(m_mailArray))
        if (isRequired(m))
            m_rowsMembers.append(m);
    for (const model::NoticeGroup &m : std::as_const(m_mailArray))
        if (m.type == QLatin1String("0"))
            m_rowsMembers.append(m);
    // The preselection matches by userId against the entry's mail list. A saved recipient who is
    // not in the notice group is not selected, so saveAction leaves that recipient out.
    for (const model::NoticeGroup &m : std::as_const(m_mailArray))
        if (std::any_of(m_entry.mailList.begin(), m_entry.mailList.end(),
                        [&m](const model::MailUser &u) { return u.userId == m.userId; }))
            m_selectArray.append(m);
    reloadRows();
}

bool ChoiceMailViewController::isSelected(const model::NoticeGroup &member) const
{
    return std::any_of(
        m_selectArray.begin(), m_selectArray.end(),
        [&member](const model::NoticeGroup &m) { return m.userId == member.userId; });
}

void ChoiceMailViewController::reloadRows()
{
    QList<platform::Row<RowRole>> rows;
    for (const model::NoticeGroup &m : std::as_const(m_rowsMembers))
        rows.append({{RowRole::Section, isRequired(m) ? localized("請於以下人員中一定要選一位")
                                                      : localized("聯絡人員")},
                     {RowRole::Name, m.userName},
                     {RowRole::Mail, m.email},
                     {RowRole::Ticked, isSelected(m)},
                     {RowRole::OneOf, isRequired(m)}});
    m_rows.setRows(rows);
}

void ChoiceMailViewController::selectRow(int row)
{
    if (row < 0 || row >= m_rowsMembers.size())
        return;
    const model::NoticeGroup member = m_rowsMembers.at(row);
    if (isRequired(member))
        addRedioMail(member);
    else
        addMail(member);
    reloadRows();
}

void ChoiceMailViewController::addRedioMail(const model::NoticeGroup &member)
{
    // Every required member is removed before the tapped one is appended, so after any tap on a
    // required row only that member is chosen. Tapping the chosen one again removes it and adds it
    // back.
    m_selectArray.removeIf(isRequired);
    m_selectArray.append(member);
}

void ChoiceMailViewController::addMail(const model::NoticeGroup &member)
{
    const qsizetype before = m_selectArray.size();
    // This is a toggle. For example, with [A, B] selected, tapping B shrinks the list to [A] and
    // adds nothing; tapping C leaves the size unchanged, so C is appended, giving [A, C].
    m_selectArray.removeIf(
        [&member](const model::NoticeGroup &m) { return m.userId == member.userId; });
    if (m_selectArray.size() == before)
        m_selectArray.append(member);
}

void ChoiceMailViewController::saveAction()
{
    // m_leaving makes a second save, such as a double tap, call done only once.
    if (m_leaving)
        return;
    m_leaving = true;
    // The result is a copy of the entry whose mail list is replaced by the selection, in the order
    // the members were selected.
    model::SentMailOrderConfirm saved = m_entry;
    saved.mailList.clear();
    for (const model::NoticeGroup &m : std::as_const(m_selectArray))
        saved.mailList.append(model::MailUser::fromNoticeGroup(m));
    if (m_done)
        m_done(saved);
    // The screen pops only while it is on top, so navigation already done by the done callback is
    // left alone.
    if (m_context.navigator().top() == this)
        m_context.navigator().pop();
}

} // namespace kova::order
