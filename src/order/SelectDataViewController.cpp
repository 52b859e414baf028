/*
 * A selectable list screen whose rows come from a delegate. reloadData asks the delegate for the
 * row count and for each row's title and detail, and stores them as maps, with empty text where a
 * part is missing. Search edits, cancel and reload are passed on to the delegate, which filters,
 * resets or refetches its rows, while the controller keeps the search text and the cancel-button
 * state. Closing or choosing a row sets m_dismissing, so the screen leaves only once; a chosen row
 * is reported by signal first and to the success callback after the navigator dismisses.
 */
#include "SelectDataViewController.h"

#include "platform/Navigator.h"

namespace kova::order {

SelectDataViewController::SelectDataViewController(platform::Navigator &navigator,
                                                   const QString &title,
                                                   const QString &searchPlaceholder,
                                                   QObject *parent)
    : ViewController(parent), m_navigator(navigator), m_searchPlaceholder(searchPlaceholder)
{
    setTitle(title);
}

// The rows are first built once the screen has loaded.
void SelectDataViewController::loaded()
{
    reloadData();
}

void SelectDataViewController::setSearchText(const QString &text)
{
    // Unchanged text emits nothing, so bound views are not told twice.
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

void SelectDataViewController::reloadData()
{
    // With no delegate the list is set to empty.
    QList<QVariantMap> rows;
    if (SelectDataViewDelegate *d = delegate()) {
        const int n = d->numberOfRows();
        for (int i = 0; i < n; ++i) {
            const auto [title, detail] = d->rowTitles(i);
            rows.append({{QStringLiteral("title"), title.value_or(QString())},
                         {QStringLiteral("detail"), detail.value_or(QString())}});
        }
    }
    m_rows.setRows(rows);
}

void SelectDataViewController::reset()
{
    // Unlike cancelSearchAction, the delegate is not asked to reset its rows; the list is only
    // rebuilt from what it reports now.
    setSearchText(QString());
    emit endEditing();
    setShowsCancelButton(false);
    reloadData();
}

void SelectDataViewController::searchTextEdited(const QString &text)
{
    // The text is stored before the delegate filters, so a delegate that reads this controller
    // sees the new text.
    setSearchText(text);
    if (SelectDataViewDelegate *d = delegate())
        d->filterRows(*this, text);
    setShowsCancelButton(true);
}

void SelectDataViewController::searchButtonAction()
{
    emit endEditing();
}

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
    // Does nothing unless m_showReload is set.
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
    // Out-of-range rows are ignored: with 5 rows, row 5 or -1 returns here and leaves m_dismissing
    // unset.
    if (row < 0 || !d || row >= d->numberOfRows())
        return;
    m_dismissing = true;
    emit rowTapped(row);
    // The list is gone when `success` runs, so the callback must not need it.
    Success success = m_success;
    m_navigator.dismiss([success, row] {
        if (success)
            success(row);
    });
}

} // namespace kova::order
