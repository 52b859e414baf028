#pragma once

#include "model/OrderHistory.h"
#include "platform/ProgressHold.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::history {

// A titled row with an optional action, as the detail and menu screens list them.
struct TableViewActionStruct
{
    std::optional<QString> title;
    std::optional<QString> subTitle;
    std::function<void()> action;
    std::optional<QString> iconImageName;
};

// One order of the history: its values, and the two changes SAP allows on an open
// order — a new ordered quantity, or closing it at the quantity delivered.
class OrderHistoryDetailViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("OrderHistoryDetailView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { Title, SubTitle };
    Q_ENUM(RowRole)

    // `parentQuery` runs the list's query again (its query button).
    OrderHistoryDetailViewController(context::AppContext &context, const model::OrderHistory &order,
                                     std::function<void()> parentQuery, QObject *parent = nullptr);

    void loaded() override;
    void didDisappear() override;

    const model::OrderHistory &orderHistory() const { return m_orderHistory; }
    const QList<TableViewActionStruct> &tableArray() const { return m_tableArray; }
    bool isModifyOrClose() const { return m_isModifyOrClose; }
    QAbstractItemModel *rows() { return &m_rows; }

    Q_INVOKABLE void modifyOrderAction();
    Q_INVOKABLE void closeOrderAction();
    // 再下一單: a new normal order for this order's customer, material and quantity.
    // The history carries neither the header nor the material number: the header is
    // the one remembered for the customer, and the material is found by its name.
    Q_INVOKABLE void repeatOrderAction();

private:
    void buildRows();
    void quantityEntered(const QString &text);
    void change(float quantity, const QString &successTitle, const QString &failureTitle);
    void reload();

    context::AppContext &m_context;
    platform::ProgressHold m_busy;
    model::OrderHistory m_orderHistory;
    std::function<void()> m_parentQuery;
    QList<TableViewActionStruct> m_tableArray;
    bool m_isModifyOrClose = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::history
