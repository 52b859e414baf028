#pragma once

#include "EditOrderDelegate.h"
#include "ListWait.h"
#include "model/Order.h"
#include "model/OrderConfirm.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// One order as a list of values. In edit mode it works on a copy of a cart order
// (transport, remark, pre-delivery place, delivery method, quantity, price, copies,
// each change held against the credit) and hands it back through the delegate on
// save; in display mode it shows a placed line read-only (from the notice-mail screens).
class EditOrderViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("EditOrderView.qml")
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool saveShown READ saveShown CONSTANT)
    Q_PROPERTY(bool copyCountShown READ copyCountShown NOTIFY orderChanged)
    Q_PROPERTY(QString copyCountText READ copyCountText NOTIFY orderChanged)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { Name, Value, Tappable };
    Q_ENUM(RowRole)

    enum class DisplayType { edit, display };

    static constexpr int kRemarkTextFieldTag = 10111;
    static constexpr int kAmountTextFieldTag = 10322;

    EditOrderViewController(context::AppContext &context, DisplayType displayType,
                            QObject *parent = nullptr);

    void loaded() override;

    DisplayType displayType() const { return m_displayType; }
    bool saveShown() const { return m_displayType == DisplayType::edit; }
    QAbstractItemModel *rows() { return &m_rows; }

    // The line shown in display mode; setting it rebuilds the rows.
    void setOrderConfirm(const model::OrderConfirm &line);
    const std::optional<model::OrderConfirm> &orderConfirm() const { return m_orderConfirm; }

    // The order edited in edit mode (a copy); setting it rebuilds the rows. Its value
    // then is what the cart's value already holds of it.
    void setOrder(const model::Order &order);
    const model::Order &order() const { return m_order; }
    void setDelegate(EditOrderDelegate *delegate);
    // Runs once the screen has gone, saved or cancelled.
    void setFinished(std::function<void()> finished) { m_finished = std::move(finished); }

    bool copyCountShown() const { return saveShown() && m_order.orderPage >= 2; }
    QString copyCountText() const;

    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void copyOrderAction();
    Q_INVOKABLE void saveEditAction();
    Q_INVOKABLE void close();

signals:
    void orderChanged();

private:
    struct TableStruct
    {
        QString name;
        bool editable = false;
        std::function<QString()> displayValue;
        QString action;
    };

    void buildRows();
    void runAction(const QString &action);
    // A wheel over the names of `list`, preselected at `current`; the pick goes into
    // the order. Nothing when the cached list is not there.
    template <typename Record, typename NameOf, typename Apply>
    void pickRecord(const QString &title, const std::optional<QList<Record>> &list,
                    const QString &current, NameOf nameOf, Apply apply);
    void editTransName();
    void editTextField(const QString &title, const QString &current,
                       std::function<void(model::Order &, const QString &)> store);
    void editBezei();
    void editOrderNumber();
    void orderNumberEntered(const QString &text);
    void editKbetr();
    // The credit check of an edit: what the order would be worth against what the cart
    // holds of it, so that several changes before a save add up.
    bool creditAllows(const model::Order &edited);
    void refuseCredit();
    void leave(bool save);

    context::AppContext &m_context;
    ListWait m_lists;
    DisplayType m_displayType;
    std::optional<model::OrderConfirm> m_orderConfirm;
    model::Order m_order;
    float m_valueInCart = 0;
    EditOrderDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    std::function<void()> m_finished;
    QList<TableStruct> m_tableArray;
    bool m_leaving = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::order
