/*
 * Drives a searchable pick list screen. The controller holds the search text and the cancel-button
 * and reload flags that the view binds to, and passes search, cancel and reload taps on to its
 * delegate. SelectDataRows answers the view's row queries by asking that delegate for only the
 * rows the view draws. Both reach the delegate through a QPointer, so they stop asking it once its
 * QObject is destroyed. A close or a row tap dismisses through the navigator once, and the success
 * callback is handed to that dismissal to run as its completion.
 */
#include "SelectDataViewController.h"

#include "platform/Navigator.h"

#include <algorithm>

namespace kova::context {

SelectDataViewController::SelectDataViewController(platform::Navigator &navigator,
                                                   const QString &title,
                                                   const QString &searchPlaceholder,
                                                   QObject *parent)
    : ViewController(parent), m_navigator(navigator), m_searchPlaceholder(searchPlaceholder)
{
    setTitle(title);
}

void SelectDataViewController::loaded()
{
    reloadData();
}

void SelectDataViewController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void SelectDataViewController::setShowsCancelButton(bool shown)
{
    if (m_showsCancelButton == shown)
        return;
    m_showsCancelButton = shown;
    emit showsCancelButtonChanged();
}

void SelectDataRows::reload()
{
    const SelectDataViewDelegate *d = m_owner.delegate();
    // No delegate, or a negative count from it, gives an empty list.
    const int count = d ? std::max(0, d->numberOfRows()) : 0;
    // Rows the view already shows keep their delegates and only take new texts; a
    // search narrows and widens the list many times a second.
    if (count < m_count) {
        // Shrinking, e.g. from 10 rows to 3: rows 3..9 are removed here, and the step below then
        // marks rows 0..2 changed.
        beginRemoveRows(QModelIndex(), count, m_count - 1);
        m_count = count;
        endRemoveRows();
    } else if (count > m_count) {
        // Growing, e.g. from 3 rows to 10: rows 3..9 are inserted as new, and only the 3 kept rows
        // 0..2 are marked changed, because the view reads the inserted rows fresh.
        beginInsertRows(QModelIndex(), m_count, count - 1);
        const int kept = m_count;
        m_count = count;
        endInsertRows();
        if (kept > 0)
            emit dataChanged(index(0), index(kept - 1));
        return;
    }
    // Reached with equal counts or after a shrink: every remaining row is marked changed so the
    // view reads its texts again.
    if (count > 0)
        emit dataChanged(index(0), index(count - 1));
}

int SelectDataRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant SelectDataRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SelectDataViewDelegate *d = m_owner.delegate();
    // The owner may have gone, or changed its rows without telling the list yet.
    if (!d || index.row() >= d->numberOfRows())
        return {};
    switch (role) {
    // DisplayRole and Title give the same text; an absent title or detail becomes the empty
    // string.
    case Qt::DisplayRole:
    case Title:
        return d->rowTitles(index.row()).first.value_or(QString());
    case Detail:
        return d->rowTitles(index.row()).second.value_or(QString());
    case Section:
        return d->sectionTitle(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> SelectDataRows::roleNames() const
{
    // The names the view's row delegates bind to; each maps to one of the roles answered in
    // data().
    return {{Title, "title"}, {Detail, "detail"}, {Section, "section"}};
}

void SelectDataViewController::reloadData()
{
    m_rows.reload();
}

void SelectDataViewController::reset()
{
    setSearchText(QString());
    emit endEditing();
    setShowsCancelButton(false);
    reloadData();
}

// Any edit, even one back to empty, hands the text and the controller to the delegate and shows
// the cancel button.
void SelectDataViewController::searchTextEdited(const QString &text)
{
    setSearchText(text);
    if (SelectDataViewDelegate *d = delegate())
        d->filterRows(*this, text);
    setShowsCancelButton(true);
}

void SelectDataViewController::searchButtonAction()
{
    emit endEditing();
}

// Clears the text, asks the delegate for its unfiltered rows, then hides the cancel button and the
// keyboard.
void SelectDataViewController::cancelSearchAction()
{
    setSearchText(QString());
    if (SelectDataViewDelegate *d = delegate())
        d->resetRows();
    setShowsCancelButton(false);
    emit endEditing();
}

void SelectDataViewController::reloadAction()
{
    // Does nothing unless the owner enabled reload with Reload::Shown.
    if (!m_showReload)
        return;
    setSearchText(QString());
    emit endEditing();
    setShowsCancelButton(false);
    if (SelectDataViewDelegate *d = delegate())
        d->reloadRows();
}

void SelectDataViewController::closeAction()
{
    // m_dismissing is set once and never cleared here, so after a close or a tap every later close
    // or row tap is ignored.
    if (m_dismissing)
        return;
    m_dismissing = true;
    m_navigator.dismiss();
}

void SelectDataViewController::selectRow(int row)
{
    // A second tap while the list is leaving must not report twice.
    if (m_dismissing)
        return;
    const SelectDataViewDelegate *d = delegate();
    // The position is checked against the delegate's count at this moment, so an index from a
    // stale view is dropped without reporting.
    if (row < 0 || !d || row >= d->numberOfRows())
        return;
    m_dismissing = true;
    emit rowTapped(row);
    // The list is gone when `success` runs, so the callback must not need it.
    Success success = m_success;
    // The success copy is captured by value; when no callback was set, the dismissal reports
    // nothing.
    m_navigator.dismiss([success, row] {
        if (success)
            success(row);
    });
}

} // namespace kova::context
