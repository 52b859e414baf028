#pragma once

#include "EditOrderDelegate.h"
#include "model/Order.h"
#include "platform/Navigator.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// The title of the button that opens the cart: "購物車", with the number of orders in it.
QString cartButtonTitle(int orders);

// The order cart as the side panel of the contract screens: one block per order with
// its value, the cart total, delete, edit and the way to the confirmation screen.
// It shows the cart store as it is at every moment, and its total is the value the
// credit check starts from.
class CartViewController : public kova::platform::ViewController,
                           public platform::RightPanelDelegate,
                           public EditOrderDelegate
{
    Q_OBJECT
    KOVA_SCREEN("CartView.qml")
    Q_PROPERTY(QString allAmountText READ allAmountText NOTIFY tableChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    // For a few seconds after a deletion: the way back, and what it brings back.
    Q_PROPERTY(bool undoShown READ undoShown NOTIFY undoChanged)
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoChanged)

public:
    // The roles of the rows of `rows`.
    enum class RowRole {
        OrderSeq,
        Name,
        PriceText,
        OrderNumberText,
        AllPriceText,
        Inco1Text,
        PageText
    };
    Q_ENUM(RowRole)

    // The screen the cart leaves to when the contract flow ends (the order-type screen).
    CartViewController(context::AppContext &context, const model::OrderCustomer &customer,
                       QObject *parent = nullptr);

    const QList<model::Order> &tableArray() const { return m_tableArray; }
    QString allAmountText() const;
    QAbstractItemModel *rows() { return &m_rows; }

    // How long a deleted order can be brought back.
    static constexpr int undoWindowMs = 5000;

    bool undoShown() const { return m_deleted.has_value(); }
    QString undoText() const;

    Q_INVOKABLE void deleteOrder(int section);
    // The order deleted last goes back where it was, while the way back is offered.
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void selectOrder(int section);
    Q_INVOKABLE void orderDone();
    Q_INVOKABLE void closeAction();

    void rightWillOpen() override;
    void rightDidOpen() override;
    void rightWillClose() override;
    void rightDidClose() override;

    void didFinishEditOrder(const QString &orderSeq, const model::Order &order) override;

signals:
    void tableChanged();
    void undoChanged();

private:
    void takeCartOrders();
    void recomputeTotal();
    void presentConfirmation();
    void leaveFlow();
    void refreshCredit();
    void cartChanged();
    void dropUndo();

    context::AppContext &m_context;
    model::OrderCustomer m_customer;
    QList<model::Order> m_tableArray;
    bool m_rowsStale = true;
    bool m_presenting = false;
    platform::Rows<RowRole> m_rows;
    struct Deleted
    {
        model::Order order;
        qsizetype at = 0;
    };
    std::optional<Deleted> m_deleted;
    QTimer m_undoTimer;
    // The cart changes because of this screen's own deletion or undo.
    bool m_changingCart = false;
};

} // namespace kova::order
