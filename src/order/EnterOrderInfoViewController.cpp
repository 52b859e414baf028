/*
 * Dialog controller for adding one contract item to the cart. It keeps a working copy of the order
 * plus the texts of the fields. Each accepted edit goes through `takeEdit` and emits
 * `stateChanged`, which all changing properties share. The transport and delivery-method wheels
 * first wait, through ListWait, for their reference list. `addToCartAction` checks the fields and
 * the contract maximum, waits for the transport list again, then `addToCart` resolves the
 * transport, checks credit, appends the order to the cart, and closes to the contract list with
 * the cart panel open.
 */
#include "EnterOrderInfoViewController.h"

#include "CartViewController.h"
#include "ContractItemsViewController.h"
#include "QuantityFilter.h"
#include "context/AppContext.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Logging.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"

#include <QDebug>

namespace kova::order {

namespace {

// Remark and place are held to `headerTextLimit` characters.
bool withinHeaderLimit(const platform::TextEdit &edit)
{
    return platform::acceptWithinLength(edit, headerTextLimit);
}

// A title not in the list starts the wheel on the first row; this holds, for example, for the
// placeholder shown before any transport is chosen.
int rowOf(const QStringList &rows, const QString &current)
{
    const qsizetype at = rows.indexOf(current);
    return at < 0 ? 0 : int(at);
}
} // namespace

// The transport title starts as the placeholder, which `addToCartAction` takes to mean nothing is
// chosen yet. Remark and place start from the order's own values.
EnterOrderInfoViewController::EnterOrderInfoViewController(context::AppContext &context,
                                                           const model::Order &order,
                                                           QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context), m_order(order),
      m_transportTitle(localized("請選擇")), m_remarkText(order.transportRemark),
      m_placeText(order.ysdd)
{
}

void EnterOrderInfoViewController::setOrderCartVC(CartViewController *cart)
{
    // It is held through a QPointer, so `cartScreen` returns null once that screen is destroyed.
    m_cartScreen = cart;
}

CartViewController *EnterOrderInfoViewController::cartScreen() const
{
    return m_cartScreen;
}

void EnterOrderInfoViewController::loaded()
{
    setTitle(localized("加入購物車"));
}

QString EnterOrderInfoViewController::itemText() const
{
    return m_order.orderItem.maktx + QStringLiteral(" (") + m_order.orderItem.matnr +
           QLatin1Char(')');
}

QString EnterOrderInfoViewController::priceText() const
{
    return localized("單價:") + model::floatText(m_order.orderItem.price);
}

QString EnterOrderInfoViewController::orderMaxText() const
{
    // Without a positive contract maximum, no "(Max:…)" label is shown.
    if (!(m_order.orderItem.zmeng > 0))
        return QString();
    return QStringLiteral("(Max:") + model::floatText(float(m_order.orderItem.zmeng)) +
           QLatin1Char(')');
}

QString EnterOrderInfoViewController::inco1Title() const
{
    return m_order.orderItem.inco1Bezei.isEmpty() ? localized("請選擇")
                                                  : m_order.orderItem.inco1Bezei;
}

QString EnterOrderInfoViewController::totalText() const
{
    // Text that does not parse counts as 0. For example, "2.5" at a price of 40 with 3 copies
    // gives 2.5 × 40 × 3 = 300, computed in double.
    const float q = model::parseFloat(m_quantityText).value_or(0.0f);
    return model::currencyText(double(q) * double(m_order.orderItem.price) * double(m_copies));
}

bool EnterOrderInfoViewController::takeEdit(QString &text, const QString &proposed,
                                            bool (*accept)(const platform::TextEdit &))
{
    // A refused edit leaves `text` untouched and emits nothing.
    if (!accept(platform::TextEdit::between(text, proposed)))
        return false;
    text = proposed;
    emit stateChanged();
    return true;
}

bool EnterOrderInfoViewController::quantityEdited(const QString &proposed)
{
    return takeEdit(m_quantityText, proposed, acceptQuantityEdit);
}

bool EnterOrderInfoViewController::remarkEdited(const QString &proposed)
{
    return takeEdit(m_remarkText, proposed, withinHeaderLimit);
}

bool EnterOrderInfoViewController::placeEdited(const QString &proposed)
{
    return takeEdit(m_placeText, proposed, withinHeaderLimit);
}

void EnterOrderInfoViewController::orderTypeAction()
{
    // `pickTransport` may run at once, when the list is already in memory, or later once the fetch
    // ends.
    m_lists.after({context::ReferenceListKind::Transport}, [this] { pickTransport(); });
}

void EnterOrderInfoViewController::pickTransport()
{
    const auto &list = m_context.referenceLists().transportList();
    // A failed fetch leaves the list absent; that case and an empty list both show the same error
    // alert.
    if (!list || list->isEmpty()) {
        m_context.alerts().inform(localized("資料錯誤請稍候再試"), QString());
        return;
    }
    QStringList names;
    for (const model::Transport &t : *list)
        names << t.transName;
    // The wheel's callback can come after the screen is gone. `names` is copied in, so the row is
    // checked against the list as it was shown.
    QPointer<EnterOrderInfoViewController> self(this);
    m_context.pickers().showWheel({localized("選擇車船別"),
                                   names,
                                   rowOf(names, m_transportTitle),
                                   [self, names](int row) {
                                       if (!self || row < 0 || row >= names.size())
                                           return;
                                       self->m_transportTitle = names.at(row);
                                       emit self->stateChanged();
                                   },
                                   {}});
}

void EnterOrderInfoViewController::info1Action()
{
    qCDebug(lcOrderFlow) << "inco1Action";
    qCDebug(lcOrderFlow) << "get info1List";
    m_lists.after({context::ReferenceListKind::Inco1}, [this] { pickInco1(); });
}

void EnterOrderInfoViewController::pickInco1()
{
    const auto &list = m_context.referenceLists().inco1List();
    if (!list || list->isEmpty()) {
        m_context.alerts().inform(localized("資料錯誤請稍候再試"), QString());
        return;
    }
    QStringList names;
    for (const model::Inco1 &i : *list)
        names << i.bezei;
    QPointer<EnterOrderInfoViewController> self(this);
    // The records are copied so a row maps to the record shown, even if the shared list is
    // replaced before the pick.
    const QList<model::Inco1> records = *list;
    m_context.pickers().showWheel({localized("選擇交貨方式"),
                                   names,
                                   rowOf(names, inco1Title()),
                                   [self, records](int row) {
                                       if (!self || row < 0 || row >= records.size())
                                           return;
                                       qCDebug(lcOrderFlow) << "ActionSheetStringPicker done";
                                       // The pick reaches the order: its lines carry
                                       // the delivery method shown here.
                                       const model::Inco1 &picked = records.at(row);
                                       // The whole record, its code and its description are
                                       // stored; the description is what `inco1Title` shows next.
                                       self->m_order.inco1 = picked;
                                       self->m_order.orderItem.inco1 = picked.inco1;
                                       self->m_order.orderItem.inco1Bezei = picked.bezei;
                                       emit self->stateChanged();
                                   },
                                   {}});
}

void EnterOrderInfoViewController::copyOrderAction()
{
    const QStringList rows = copyCountRows();
    QPointer<EnterOrderInfoViewController> self(this);
    // The start row is copies − 1, kept within 0..maxCopies−1. For example, 3 copies start the
    // wheel on row 2.
    m_context.pickers().showWheel({localized("選擇複製份數"),
                                   rows,
                                   std::clamp(m_copies - 1, 0, maxCopies - 1),
                                   [self](int row) {
                                       if (!self || row < 0 || row >= maxCopies)
                                           return;
                                       // Row 0 means one copy.
                                       self->m_copies = row + 1;
                                       emit self->stateChanged();
                                   },
                                   {}});
}

void EnterOrderInfoViewController::addToCartAction()
{
    if (m_closing)
        return;
    const auto incomplete = [this] {
        m_context.alerts().inform(localized("請輸入完整資料"), QString());
    };
    // The title is still the placeholder, so no transport has been chosen.
    if (m_transportTitle == localized("請選擇"))
        return incomplete();
    const std::optional<float> quantity = model::parseFloat(m_quantityText);
    // The check is written as "not greater than 0", so it refuses zero, negatives and NaN alike.
    if (!quantity || !(*quantity > 0))
        return incomplete();
    if (m_placeText.isEmpty())
        return incomplete();
    // For example, a contract maximum of 10 with a quantity of 12 gets the over-limit alert.
    if (*quantity > float(m_order.orderItem.zmeng)) {
        m_context.alerts().inform(localized("下單數量超過上限"), QString());
        return;
    }
    // `addToCart` resolves the transport by name against the list, so it waits for the list again.
    // The parsed quantity is captured by value.
    m_lists.after({context::ReferenceListKind::Transport},
                  [this, quantity = *quantity] { addToCart(quantity); });
}

void EnterOrderInfoViewController::addToCart(float quantity)
{
    // The step may run after a wait, during which the dialog may already have closed.
    if (m_closing)
        return;
    const auto &transports = m_context.referenceLists().transportList();
    if (!transports) {
        m_context.alerts().inform(localized("資料錯誤請稍候再試"), QString());
        return;
    }
    // The transport is found by the name shown; the first record with that name is used.
    auto transport =
        std::find_if(transports->cbegin(), transports->cend(),
                     [this](const model::Transport &t) { return t.transName == m_transportTitle; });
    // This is the value the order adds: quantity × price × copies.
    const float added = quantity * m_order.orderItem.price * float(m_copies);
    // A transport name no longer in the list gets the same alert as a failed credit check.
    if (transport == transports->cend() || !m_context.cart().canAddOrderValue(added)) {
        m_context.alerts().inform(localized("已超過信用額度，無法在下單"), QString());
        return;
    }

    model::Order order = m_order;
    order.transport = *transport;
    order.transportRemark = m_remarkText;
    order.ysdd = m_placeText;
    order.orderItem.orderNumber = quantity;
    order.orderPage = m_copies;
    // The cart's list is read, extended and written back whole.
    QList<model::Order> orders = m_context.cart().cartOrders();
    orders.append(order);
    m_context.cart().setCartOrders(orders);

    // Set before the dismissal, so taps during the animation do nothing.
    m_closing = true;
    platform::Navigator &navigator = m_context.navigator();
    // Back on the contract list, with the cart open beside it.
    navigator.dismiss([&navigator] {
        // The contract items screen is popped only when it is on top after the dismissal.
        if (qobject_cast<ContractItemsViewController *>(navigator.top()))
            navigator.pop();
        navigator.openRightPanel();
    });
}

void EnterOrderInfoViewController::closeAction()
{
    // Close does nothing once an add or a close has started.
    if (m_closing)
        return;
    m_closing = true;
    m_context.navigator().dismiss();
}

} // namespace kova::order
