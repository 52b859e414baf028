#pragma once

#include "ListWait.h"
#include "model/Order.h"
#include "platform/ViewController.h"

#include <QPointer>

namespace kova::context {
class AppContext;
}

namespace kova::platform {
struct TextEdit;
}
namespace kova::order {

class CartViewController;

// Item entry dialog of contract orders: transport, delivery method, quantity (at most
// what the contract has left), remark, pre-delivery place and copies; the order goes
// into the cart when it passes the credit check.
class EnterOrderInfoViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("EnterOrderInfoView.qml")
    Q_PROPERTY(QString itemText READ itemText CONSTANT)
    Q_PROPERTY(QString priceText READ priceText CONSTANT)
    Q_PROPERTY(QString orderMaxText READ orderMaxText CONSTANT)
    Q_PROPERTY(QString transportTitle READ transportTitle NOTIFY stateChanged)
    Q_PROPERTY(QString inco1Title READ inco1Title NOTIFY stateChanged)
    Q_PROPERTY(QString quantityText READ quantityText NOTIFY stateChanged)
    Q_PROPERTY(QString remarkText READ remarkText NOTIFY stateChanged)
    Q_PROPERTY(QString placeText READ placeText NOTIFY stateChanged)
    Q_PROPERTY(int copies READ copies NOTIFY stateChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY stateChanged)

public:
    EnterOrderInfoViewController(context::AppContext &context, const model::Order &order,
                                 QObject *parent = nullptr);

    void loaded() override;

    void setOrderCartVC(CartViewController *cart);
    CartViewController *cartScreen() const;
    const model::Order &order() const { return m_order; }

    QString itemText() const;
    QString priceText() const;
    QString orderMaxText() const;
    QString transportTitle() const { return m_transportTitle; }
    QString inco1Title() const;
    QString quantityText() const { return m_quantityText; }
    QString remarkText() const { return m_remarkText; }
    QString placeText() const { return m_placeText; }
    int copies() const { return m_copies; }
    QString totalText() const;

    // Fields propose their text after each edit; false keeps the text they had.
    Q_INVOKABLE bool quantityEdited(const QString &proposed);
    Q_INVOKABLE bool remarkEdited(const QString &proposed);
    Q_INVOKABLE bool placeEdited(const QString &proposed);

    Q_INVOKABLE void orderTypeAction(); // the transport button
    Q_INVOKABLE void info1Action();     // the delivery-method button
    Q_INVOKABLE void copyOrderAction();
    Q_INVOKABLE void addToCartAction();
    Q_INVOKABLE void closeAction();

signals:
    void stateChanged();

private:
    void pickTransport();
    void pickInco1();
    void addToCart(float quantity);
    // Takes `proposed` into `text` when `accept` lets the edit through.
    bool takeEdit(QString &text, const QString &proposed,
                  bool (*accept)(const platform::TextEdit &));

    context::AppContext &m_context;
    ListWait m_lists;
    model::Order m_order;
    QPointer<CartViewController> m_cartScreen;
    QString m_transportTitle;
    QString m_quantityText;
    QString m_remarkText;
    QString m_placeText;
    int m_copies = 1;
    bool m_closing = false;
};

} // namespace kova::order
