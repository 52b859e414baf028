#pragma once

#include "platform/ViewController.h"

#include <functional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// Price dialog of the items screen: a new unit price, never below the list price.
class EnterNewAmountViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("EnterNewAmountView.qml")
    Q_PROPERTY(QString messageText READ messageText CONSTANT)
    Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged)

public:
    using SuccessBlock = std::function<void(float amount)>;

    EnterNewAmountViewController(context::AppContext &context, float defaultAmount, float nowAmount,
                                 SuccessBlock successBlock, QObject *parent = nullptr);

    float defaultAmount() const { return m_defaultAmount; }
    float nowAmount() const { return m_nowAmount; }
    QString messageText() const;
    QString amountText() const { return m_amountText; }

    // The field proposes its text after each edit; false keeps the text it had.
    Q_INVOKABLE bool amountEdited(const QString &proposed);
    Q_INVOKABLE void enterNewAmountAction();
    Q_INVOKABLE void closeAction();

signals:
    void amountTextChanged();

private:
    context::AppContext &m_context;
    float m_defaultAmount;
    float m_nowAmount;
    SuccessBlock m_successBlock;
    QString m_amountText;
    bool m_closing = false;
};

} // namespace kova::order
