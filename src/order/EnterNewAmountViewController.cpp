/*
 * Price dialog controller. It keeps the field's text, lets each edit through only when
 * `acceptQuantityEdit` passes it, and on confirm parses the text and refuses it with an alert when
 * it is not a positive number or is below the default amount. A valid amount closes the dialog and
 * is handed to the success block only after the dismissal. `m_closing` makes confirm and close
 * take effect only once.
 */
#include "EnterNewAmountViewController.h"

#include "QuantityFilter.h"
#include "context/AppContext.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

namespace kova::order {

// The field starts with the current amount, formatted by `floatText`.
EnterNewAmountViewController::EnterNewAmountViewController(context::AppContext &context,
                                                           float defaultAmount, float nowAmount,
                                                           SuccessBlock successBlock,
                                                           QObject *parent)
    : ViewController(parent), m_context(context), m_defaultAmount(defaultAmount),
      m_nowAmount(nowAmount), m_successBlock(std::move(successBlock)),
      m_amountText(model::floatText(nowAmount))
{
}

QString EnterNewAmountViewController::messageText() const
{
    return localized("金額不得低於") + model::floatText(m_defaultAmount);
}

bool EnterNewAmountViewController::amountEdited(const QString &proposed)
{
    // The edit is judged as a change from the old text to the proposed one; returning false lets
    // the field go back to its old text.
    if (!acceptQuantityEdit(platform::TextEdit::between(m_amountText, proposed)))
        return false;
    m_amountText = proposed;
    emit amountTextChanged();
    return true;
}

void EnterNewAmountViewController::enterNewAmountAction()
{
    if (m_closing)
        return;
    const std::optional<float> v = model::parseFloat(m_amountText);
    // Text that does not parse, and zero or negative values, get the same alert.
    if (!v || *v <= 0) {
        m_context.alerts().inform(localized("請輸入正確的數字"), localized("無法轉換成數字"));
        return;
    }
    // For example, with a default of 100, an entry of 99.5 is refused and the dialog stays open.
    if (*v < m_defaultAmount) {
        m_context.alerts().inform(localized("輸入金額不得小於原始金額"), QString());
        return;
    }
    m_closing = true;
    const float amount = *v;
    // The block is copied into the completion, which runs after the dismissal and so does not read
    // this controller's members.
    SuccessBlock done = m_successBlock;
    m_context.navigator().dismiss([done, amount] {
        if (done)
            done(amount);
    });
}

void EnterNewAmountViewController::closeAction()
{
    if (m_closing)
        return;
    m_closing = true;
    m_context.navigator().dismiss();
}

} // namespace kova::order
