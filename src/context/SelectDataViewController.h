#pragma once

#include "platform/ViewController.h"
#include <QAbstractListModel>

#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace kova::platform {
class Navigator;
}

namespace kova::context {

class SelectDataViewController;

// The owner of a pick list: supplies the rows and narrows them by the search text.
class SelectDataViewDelegate
{
public:
    using RowTitles = std::pair<std::optional<QString>, std::optional<QString>>;

    virtual ~SelectDataViewDelegate() = default;
    virtual int numberOfRows() const = 0;
    // Title and detail line of a row; absent shows as empty.
    virtual RowTitles rowTitles(int row) const = 0;
    // The small heading the row stands under; rows under none give the empty text.
    virtual QString sectionTitle(int row) const
    {
        Q_UNUSED(row);
        return {};
    }
    virtual void filterRows(SelectDataViewController &searchField, const QString &text) = 0;
    virtual void resetRows() = 0;
    virtual void reloadRows() = 0;
};

// The rows of a pick list as the view asks for them: a row's texts are made only when
// the view draws that row, so a search over thousands of rows costs a handful of rows.
class SelectDataRows final : public QAbstractListModel
{
public:
    enum Role { Title = Qt::UserRole, Detail, Section };

    explicit SelectDataRows(const SelectDataViewController &owner) : m_owner(owner) {}
    // The owner's rows changed.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const SelectDataViewController &m_owner;
    int m_count = 0;
};

// Searchable pick list, presented over the tab bar. The owner narrows the rows;
// a tap dismisses the list and then reports the row's position.
class SelectDataViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("SelectDataView.qml")
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
    Q_PROPERTY(bool showsCancelButton READ showsCancelButton NOTIFY showsCancelButtonChanged)
    Q_PROPERTY(bool showReload READ showReload CONSTANT)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    using Success = std::function<void(int row)>;
    // Whether the bar offers "重新整理" (asks the owner for its rows again).
    enum class Reload { Hidden, Shown };

    SelectDataViewController(platform::Navigator &navigator, const QString &title,
                             const QString &searchPlaceholder, QObject *parent = nullptr);

    void loaded() override;

    // The owner must be a QObject: the list stops asking it once it is gone.
    template <typename Owner> void setDelegate(Owner *owner)
    {
        m_delegateObject = owner;
        m_delegate = owner;
    }
    SelectDataViewDelegate *delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    void setSuccess(Success success) { m_success = std::move(success); }
    void setShowReload(Reload reload) { m_showReload = reload == Reload::Shown; }

    QString searchText() const { return m_searchText; }
    QString searchPlaceholder() const { return m_searchPlaceholder; }
    bool showsCancelButton() const { return m_showsCancelButton; }
    bool showReload() const { return m_showReload; }
    QAbstractItemModel *rows() { return &m_rows; }

    void setShowsCancelButton(bool shown);
    // New data arrived: clear the search and show every row again.
    void reset();
    // Asks the owner for the rows again.
    void reloadData();

    Q_INVOKABLE void searchTextEdited(const QString &text);
    Q_INVOKABLE void searchButtonAction();
    Q_INVOKABLE void cancelSearchAction();
    Q_INVOKABLE void reloadAction();
    Q_INVOKABLE void closeAction();
    Q_INVOKABLE void selectRow(int row);

signals:
    void searchTextChanged();
    void showsCancelButtonChanged();
    // The view closes its keyboard.
    void endEditing();
    // A row was tapped; sent at once, while the rows are still the ones the user saw.
    void rowTapped(int row);

private:
    void setSearchText(const QString &text);

    platform::Navigator &m_navigator;
    QString m_searchPlaceholder;
    QPointer<QObject> m_delegateObject;
    SelectDataViewDelegate *m_delegate = nullptr;
    Success m_success;
    bool m_showReload = false;
    bool m_showsCancelButton = false;
    bool m_dismissing = false;
    QString m_searchText;
    SelectDataRows m_rows{*this};
};

} // namespace kova::context
