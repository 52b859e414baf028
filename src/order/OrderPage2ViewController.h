#pragma once

#include "OrderPage1ViewController.h"
#include "context/SelectDataViewController.h"
#include "model/OrderItem.h"

#include <QPointer>

namespace kova::order {

// Items of a normal order: one material from the customer's price list, its price,
// quantity and copies, then the submission. Works on the header screen's order.
class OrderPage2ViewController : public kova::order::OrderPage1ViewController,
                                 public SelectDataViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool copyCountShown READ copyCountShown NOTIFY copiesChanged)
    Q_PROPERTY(QString copyCountText READ copyCountText NOTIFY copiesChanged)
    Q_PROPERTY(int copies READ copies NOTIFY copiesChanged)

public:
    OrderPage2ViewController(shell::AppContext &context, OrderPage1ViewController *page1VC,
                             QObject *parent = nullptr);

    QString viewName() const override { return QStringLiteral("OrderPage2View"); }
    void loaded() override;
    void willAppear() override;

    OrderPage1ViewController *page1VC() const { return m_page1VC; }
    const QList<model::OrderItem> &itemsArray() const { return m_itemsArray; }
    const QList<model::OrderItem> &filterItemsArray() const { return m_filterItemsArray; }

    bool copyCountShown() const;
    QString copyCountText() const;
    int copies() const;

    Q_INVOKABLE void selectItemsAction();
    Q_INVOKABLE void enterPriceAction();
    Q_INVOKABLE void enterAmountAction();
    Q_INVOKABLE void copyOrderAction();
    Q_INVOKABLE void noticeAction(bool on);
    Q_INVOKABLE void orderAction();
    void nextAction() override { orderAction(); }
    bool rowTappable(const OrderTableStruct &row) const override;

    int numberOfRows() const override;
    RowTitles rowTitles(int row) const override;
    void filterRows(SelectDataViewController &searchField, const QString &text) override;
    void resetRows() override;
    void reloadRows() override {}

signals:
    void copiesChanged();

protected:
    model::Order *workingOrder() override;
    const model::Order *workingOrder() const override;
    void runAction(const QString &action) override;

private:
    bool materialPicked() const;
    void fetchPriceList();
    void itemPicked();
    void priceEntered(float price);
    void amountEntered(const QString &text);
    void recomputeAllPrice();
    void reloadBoth();
    // The value the credit check counts for this order, kept up to date as it changes.
    void updateOrderValue();

    QPointer<OrderPage1ViewController> m_page1VC;
    QList<model::OrderItem> m_itemsArray;
    QList<model::OrderItem> m_filterItemsArray;
    QPointer<SelectDataViewController> m_pick;
    // The material under the user's finger; the price list may be fetched anew
    // before the pick list has gone.
    std::optional<model::OrderItem> m_tappedItem;
};

} // namespace kova::order
