#pragma once

#include "context/CustomerPick.h"
#include "context/SelectDataViewController.h"
#include "model/OrderCustomer.h"
#include "model/OrderHistory.h"
#include "platform/ProgressHold.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QDate>
#include <QList>
#include <QPointer>

namespace kova::context {
class AppContext;
}

namespace kova::history {

// The user's SAP orders of a period, by customer or by order number; a row opens the
// order's detail, where it can be modified or closed.
class OrderHistoryViewController : public kova::platform::ViewController,
                                   public context::SelectDataViewDelegate
{
    Q_OBJECT
    KOVA_SCREEN("OrderHistoryView.qml")
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY datesChanged)
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY datesChanged)
    Q_PROPERTY(int queryType READ queryType NOTIFY queryTypeChanged)
    Q_PROPERTY(QString queryInfoText READ queryInfoText NOTIFY queryInfoTextChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { Time, Customer, Item, Ordered, Remaining };
    Q_ENUM(RowRole)

    enum QueryType { ByCustomer = 0, ByOrderNumber = 1 };
    Q_ENUM(QueryType)

    explicit OrderHistoryViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    QString startDateText() const { return m_startDateText; }
    QString endDateText() const { return m_endDateText; }
    int queryType() const { return m_queryType; }
    QString queryInfoText() const { return m_queryInfoText; }
    QAbstractItemModel *rows() { return &m_rows; }
    const QList<model::OrderHistory> &tableArray() const { return m_tableArray; }
    QList<model::OrderCustomer> filterCustomerListArray() const
    {
        return m_filterCustomerListArray.toList();
    }

    // The date buttons: a date picker preset to the button's date.
    Q_INVOKABLE void pickStartDateAction();
    Q_INVOKABLE void pickEndDateAction();
    Q_INVOKABLE void queryTypeAction(int index);
    // A tap on the query field: in customer mode it opens the customer pick.
    Q_INVOKABLE void queryFieldTapped();
    // An edit of the query field (order-number mode).
    Q_INVOKABLE void queryFieldEdited(const QString &text);
    // The query button: the period check, then the query.
    Q_INVOKABLE void queryAction();
    Q_INVOKABLE void selectRow(int row);

    int numberOfRows() const override;
    RowTitles rowTitles(int row) const override;
    void filterRows(context::SelectDataViewController &searchField, const QString &text) override;
    void resetRows() override;
    void reloadRows() override;

    // Whole calendar months from `from` to `to` (negative when `to` is earlier).
    static int monthsBetween(const QDate &from, const QDate &to);

signals:
    void datesChanged();
    void queryTypeChanged();
    void queryInfoTextChanged();
    // The field takes the keyboard (switching to order-number mode).
    void focusQueryField();

private:
    enum class DateButton { Start, End };
    void pickDate(DateButton button);
    void setQueryInfoText(const QString &text);
    void presentCustomerPick();
    void loadCustomers();
    void runQuery();
    void reloadResultRows();

    context::AppContext &m_context;
    platform::ProgressHold m_busy;
    QString m_startDateText;
    QString m_endDateText;
    int m_queryType = ByCustomer;
    QString m_queryInfoText;
    model::OrderCustomer m_queryCustomer;
    context::CustomerRows m_filterCustomerListArray;
    QList<model::OrderHistory> m_tableArray;
    QPointer<context::SelectDataViewController> m_selectDataViewController;
    std::optional<model::OrderCustomer> m_tappedCustomer;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::history
