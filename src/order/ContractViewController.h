#pragma once

#include "ListWait.h"
#include "model/Contract2.h"
#include "model/Order.h"
#include "platform/ProgressHold.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

namespace kova::context {
class AppContext;
}

namespace kova::order {

class CartViewController;

// The customer's contracts valid today, one row per contract number, under the
// customer's name and credit. A contract leads to its items; the order cart slides
// in from the right.
class ContractViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("ContractView.qml")
    Q_PROPERTY(QString customNameText READ customNameText NOTIFY customNameTextChanged)
    Q_PROPERTY(QString creditsText READ creditsText NOTIFY creditsTextChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString cartButtonText READ cartButtonText NOTIFY cartButtonTextChanged)
    Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY emptyShownChanged)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { TypeText, Auart, Vbeln };
    Q_ENUM(RowRole)

    ContractViewController(context::AppContext &context, const model::OrderCustomer &customer,
                           QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    // The cart beside this screen and the screens pushed over it.
    void setOrderCart(CartViewController *cart, int width);
    CartViewController *orderCart() const;

    const model::Order &order() const { return m_order; }
    const QList<model::Contract2> &filterContractsArray() const { return m_filterContractsArray; }

    QString customNameText() const;
    QString creditsText() const;
    QAbstractItemModel *rows() { return &m_rows; }
    // The cart button, with the number of orders in the cart.
    QString cartButtonText() const;
    // The contracts have been read and there are none valid today.
    bool emptyShown() const { return m_loaded && m_filterContractsArray.isEmpty(); }

    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void closeAction();
    Q_INVOKABLE void cartAction();

signals:
    void cartButtonTextChanged();
    void customNameTextChanged();
    void creditsTextChanged();
    void emptyShownChanged();

private:
    void queryCredit();
    void loadContracts();
    void rebuildRows();
    void showRows();
    void failAndLeave(const QString &title, const QString &message);
    void leave();

    context::AppContext &m_context;
    ListWait m_lists;
    platform::ProgressHold m_busy;
    model::Order m_order;
    QList<model::Contract2> m_contractsArray;
    QList<model::Contract2> m_filterContractsArray;
    QPointer<CartViewController> m_orderCart;
    int m_cartWidth = 0;
    bool m_loaded = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::order
