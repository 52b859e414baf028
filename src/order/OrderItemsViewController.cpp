/*
 * Runs the item screen of a normal order, working on the order owned by the header screen rather
 * than on a copy of its own. Each time the screen appears it fetches the customer's price list
 * into a full list and a filtered list; the picker and the search delegate methods read the
 * filtered one. A picked material, a typed price, a quantity or a copy count is written into the
 * header's order, shown in the form rows and pushed to the cart as its current value and draft.
 * Quantity and copy changes first pass the cart's credit check on the difference they make.
 * Submission hands the single order to the cart and presents the confirm screen modally.
 */
#include "OrderItemsViewController.h"

#include "EnterNewAmountViewController.h"
#include "OrderConfirmViewController.h"
#include "OrderHeaderViewController.h"
#include "QuantityFilter.h"
#include "context/AppContext.h"
#include "gateway/OrderApi.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Logging.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"
#include "platform/Progress.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace kova::order {

namespace {
// Row keys; rows are found by key through mutableRow and row, so each key must match one entry in
// the list set in loaded.
const QString itemNo = QStringLiteral("itemNo");
const QString itemName = QStringLiteral("itemName");
const QString itemPrice = QStringLiteral("itemPrice");
const QString orderNumber = QStringLiteral("orderNumber");
const QString allPrice = QStringLiteral("allPrice");
} // namespace

OrderItemsViewController::OrderItemsViewController(context::AppContext &context,
                                                   OrderHeaderViewController *header,
                                                   QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress()),
      m_table(*this, context.pickers(), context.alerts(),
              [this](const OrderTableStruct &row) { return rowTappable(row); }),
      m_header(header)
{
    // The credit caption reads the cart, so a cart credit change is forwarded as this screen's own
    // notify signal for QML to read creditsText again.
    connect(&m_context.cart(), &context::OrderCartStore::creditValueChanged, this,
            &OrderItemsViewController::creditsTextChanged);
}

QString OrderItemsViewController::customNameText() const
{
    const model::Order *order = workingOrder();
    return order ? customerCaption(*order) : QString();
}

QString OrderItemsViewController::creditsText() const
{
    return creditCaption(m_context.cart().creditValue());
}

void OrderItemsViewController::reloadTable()
{
    m_table.reload();
    emit customNameTextChanged();
}

// Alert and dialog callbacks can arrive after another screen has been pushed or this one popped;
// checking the top keeps them from popping the wrong screen.
void OrderItemsViewController::leave()
{
    if (m_context.navigator().top() == this)
        m_context.navigator().pop();
}

void OrderItemsViewController::selectRow(int index)
{
    if (const auto action = m_table.actionAt(index))
        runAction(*action);
}

// m_header is a QPointer, so this turns null by itself once the header controller is destroyed,
// and every caller must handle a missing order.
model::Order *OrderItemsViewController::workingOrder()
{
    return m_header ? &m_header->order() : nullptr;
}

const model::Order *OrderItemsViewController::workingOrder() const
{
    return m_header ? &m_header->order() : nullptr;
}

void OrderItemsViewController::loaded()
{
    setTitle(localized("訂購品項"));
    // The rows must exist before showOrder runs, because mutableRow yields null for a key not yet
    // set and those writes would then be skipped.
    m_table.setRows({
        {itemNo, QStringLiteral("物料編號"), QString(), EditType::choice, RowAction::selectItems},
        {itemName, QStringLiteral("品項"), QString(), EditType::choice, RowAction::selectItems},
        {itemPrice, QStringLiteral("單位價錢(含稅)"), QString(), EditType::none,
         RowAction::enterPrice},
        {orderNumber, QStringLiteral("下單數量"), QString(), EditType::enter,
         RowAction::enterAmount},
        {allPrice, QStringLiteral("合計"), QString(), EditType::none, std::nullopt},
    });
    showOrder();
    reloadTable();
}

void OrderItemsViewController::showOrder()
{
    // An order that already has its material (kept from an earlier run, or entered
    // before the user went back to the header) shows it as it is.
    const model::Order *order = workingOrder();
    if (!order || order->orderItem.matnr.isEmpty())
        return;
    const model::OrderItem &item = order->orderItem;
    if (OrderTableStruct *r = m_table.mutableRow(itemNo))
        r->subTitle = item.matnr;
    if (OrderTableStruct *r = m_table.mutableRow(itemName))
        r->subTitle = item.maktx;
    // The price row shows the order's own price, not the list price, so a price typed earlier
    // survives; switching it to enter makes it editable.
    if (OrderTableStruct *r = m_table.mutableRow(itemPrice)) {
        r->subTitle = model::floatText(item.price);
        r->editType = EditType::enter;
    }
    // A quantity of zero leaves the row blank so it still counts as missing.
    if (item.orderNumber != 0)
        if (OrderTableStruct *r = m_table.mutableRow(orderNumber))
            r->subTitle = model::floatText(item.orderNumber);
    recomputeAllPrice();
    updateOrderValue();
}

void OrderItemsViewController::willAppear()
{
    // Runs on every appearance, so returning from the header refetches the list for whatever that
    // screen may have changed.
    fetchPriceList();
}

void OrderItemsViewController::fetchPriceList()
{
    m_busy.show(localized("讀取價格中…"));
    QPointer<OrderItemsViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .getMatnrPrice(workingOrder(), this, [self](const auto &reply) {
            const gateway::ApiStatus &status = reply.status;
            context::AppContext &ctx = self->m_context;
            if (reply.value) {
                // Both lists start equal; the filtered one narrows only while a search is typed.
                self->m_itemsArray = *reply.value;
                self->m_filterItemsArray = *reply.value;
                self->m_pick.reloadData();
                self->m_busy.dismiss();
                if (self->m_repeatItem)
                    self->applyRepeatItem(*std::exchange(self->m_repeatItem, std::nullopt));
                return;
            }
            // On failure the busy indicator stays up until the user confirms, then the screen
            // leaves, since no material can be picked without the list.
            ctx.alerts().show({localized("無法取得物料資料"),
                               status.message,
                               {{localized("確定"), platform::AlertButton::Style::Cancel,
                                 [self](const QString &) {
                                     if (!self)
                                         return; // its indicator went with it
                                     self->m_busy.dismiss();
                                     self->leave();
                                 }}},
                               {}});
        });
}

void OrderItemsViewController::applyRepeatItem(const model::OrderItem &wanted)
{
    const auto listed =
        std::find_if(m_itemsArray.cbegin(), m_itemsArray.cend(), [&](const model::OrderItem &i) {
            // Takes the first match: by number when the wanted item has one, otherwise by name, so
            // a repeat with no number still finds its material.
            return wanted.matnr.isEmpty() ? i.maktx == wanted.maktx : i.matnr == wanted.matnr;
        });
    if (listed == m_itemsArray.cend()) {
        // The header stays as it was filled; the material is the user's to choose again.
        leave();
        m_context.alerts().inform(localized("無法再下一單"),
                                  localized("物料 %1 已不在今日的價目表中，請重新選擇物料。")
                                      .arg(wanted.maktx.isEmpty() ? wanted.matnr : wanted.maktx));
        return;
    }
    itemPicked(*listed);
    // A quantity of zero or less is not entered, leaving the row blank for the user; a positive
    // one still goes through the credit check and may be refused.
    if (wanted.orderNumber > 0)
        setQuantity(wanted.orderNumber);
}

void OrderItemsViewController::runAction(RowAction action)
{
    switch (action) {
    case RowAction::selectItems:
        selectItemsAction();
        break;
    case RowAction::enterPrice:
        enterPriceAction();
        break;
    case RowAction::enterAmount:
        enterAmountAction();
        break;
    default:
        // Covers the header screen's row actions, which this table never offers.
        break; // rows of the header screen
    }
}

void OrderItemsViewController::reloadBoth()
{
    if (m_header)
        m_header->reloadTable();
    reloadTable();
    // The copy count properties all notify through copiesChanged, so one emit refreshes them
    // together.
    emit copiesChanged();
}

void OrderItemsViewController::updateOrderValue()
{
    // The credit check adds each change to the cart's value; the cart of a normal
    // order is this one order, so its value is what the check must start from.
    if (const model::Order *order = workingOrder()) {
        m_context.cart().setNowOrderValue(order->cartValue());
        m_context.cart().setDraft(*order);
    }
}

void OrderItemsViewController::selectItemsAction()
{
    m_pick.present(
        this, m_context.navigator(), localized("選擇物料"), localized("輸入物料編號 or 物料名稱"),
        ListPick<model::OrderItem>::Reload::Hidden,
        [this](int row) -> std::optional<model::OrderItem> {
            // The picker reports a row of the filtered list, which may be shorter than the full
            // one; out-of-range rows pick nothing.
            if (row < 0 || row >= m_filterItemsArray.size())
                return std::nullopt;
            return m_filterItemsArray.at(row);
        },
        [this](const model::OrderItem &item) { itemPicked(item); });
}

void OrderItemsViewController::itemPicked(model::OrderItem item)
{
    model::Order *order = workingOrder();
    if (!order)
        return;
    // The price list was copied from the order when it was fetched; the quantity
    // typed since then is the one the screen shows and must stay.
    item.orderNumber = order->orderItem.orderNumber;
    order->orderItem = item;
    if (m_header)
        m_header->reloadTable();
    // The number row doubles as the picked-material flag read by materialPicked and rowTappable.
    if (OrderTableStruct *r = m_table.mutableRow(itemNo))
        r->subTitle = item.matnr;
    if (OrderTableStruct *r = m_table.mutableRow(itemName))
        r->subTitle = item.maktx;
    if (OrderTableStruct *r = m_table.mutableRow(itemPrice)) {
        // The price row shows the list price kbetr of the new material, replacing any price typed
        // for the one before.
        r->subTitle = model::floatText(item.kbetr);
        r->editType = EditType::enter;
    }
    recomputeAllPrice();
    updateOrderValue();
    reloadTable();
}

bool OrderItemsViewController::rowTappable(const OrderTableStruct &r) const
{
    // The price row has an action but is only offered once a material is picked; the total row has
    // no action and is never tappable.
    if (r.key == itemPrice)
        return materialPicked();
    return r.action.has_value();
}

bool OrderItemsViewController::materialPicked() const
{
    const OrderTableStruct *numberRow = row(itemNo);
    return numberRow && !numberRow->subTitle.isEmpty();
}

void OrderItemsViewController::enterPriceAction()
{
    // There is no list price to keep above before a material is picked.
    if (!materialPicked())
        return;
    const OrderTableStruct *numberRow = row(itemNo);
    float defaultAmount = 0;
    // The dialog's default is the list price of the material whose number the row shows; with no
    // match it stays 0.
    for (const model::OrderItem &item : std::as_const(m_itemsArray))
        if (numberRow && item.matnr == numberRow->subTitle) {
            defaultAmount = item.kbetr;
            break;
        }
    const OrderTableStruct *priceRow = row(itemPrice);
    const float nowAmount =
        model::parseFloat(priceRow ? priceRow->subTitle : QStringLiteral("0.0")).value_or(0.0f);
    QPointer<OrderItemsViewController> self(this);
    auto dialog = std::make_unique<EnterNewAmountViewController>(m_context, defaultAmount,
                                                                 nowAmount, [self](float v) {
                                                                     // The dialog may outlive this screen, hence the
                                                                     // guarded pointer.
                                                                     if (self)
                                                                         self->priceEntered(v);
                                                                 });
    m_context.navigator().present(std::move(dialog), platform::Navigator::Presentation::Modal);
}

void OrderItemsViewController::priceEntered(float price)
{
    model::Order *order = workingOrder();
    if (!order)
        return;
    if (OrderTableStruct *r = m_table.mutableRow(itemPrice))
        r->subTitle = model::floatText(price);
    // No credit check here, unlike quantity and copies; the new value reaches the cart through
    // updateOrderValue.
    order->orderItem.price = price;
    if (m_header)
        m_header->reloadTable();
    recomputeAllPrice();
    updateOrderValue();
    reloadTable();
}

void OrderItemsViewController::enterAmountAction()
{
    const OrderTableStruct *r = row(orderNumber);
    // The field starts from the row's current text, or 0 when the row is missing.
    const platform::AlertTextField field = quantityTextField(r ? r->subTitle : QStringLiteral("0"));
    QPointer<OrderItemsViewController> self(this);
    m_context.alerts().show({localized("請輸入下單數量"),
                             QString(),
                             {{localized("確定"), platform::AlertButton::Style::Default,
                               [self](const QString &text) {
                                   if (self)
                                       self->amountEntered(text);
                               }}},
                             field});
}

void OrderItemsViewController::amountEntered(const QString &text)
{
    const std::optional<float> q = model::parseFloat(text);
    // Text that is not a number changes nothing; the old quantity stays.
    if (!q) {
        m_context.alerts().inform(localized("無法辨識數字"), localized("請輸入數字"));
        return;
    }
    setQuantity(*q);
}

bool OrderItemsViewController::setQuantity(float quantity)
{
    model::Order *order = workingOrder();
    if (!order)
        return false;
    const float p = order->orderItem.price;
    const float n = order->orderItem.orderNumber;
    const float c = float(order->orderPage);
    // Only the difference is checked, because the cart already counts this order's current value.
    // Example: price 10, old quantity 2, 3 copies is 60; a new quantity 5 gives 150, so 90 is
    // checked.
    if (!m_context.cart().canAddOrderValue(quantity * p * c - p * n * c)) {
        m_context.alerts().inform(localized("已超過信用額度，無法在下單"), QString());
        // On refusal neither the row nor the order changes.
        return false;
    }
    if (OrderTableStruct *r = m_table.mutableRow(orderNumber))
        r->subTitle = model::floatText(quantity);
    order->orderItem.orderNumber = quantity;
    if (m_header)
        m_header->reloadTable();
    recomputeAllPrice();
    updateOrderValue();
    reloadTable();
    return true;
}

void OrderItemsViewController::recomputeAllPrice()
{
    const model::Order *order = workingOrder();
    OrderTableStruct *r = m_table.mutableRow(allPrice);
    // What the order is worth over all its copies, in the money format of the credit
    // line it is held against.
    if (order && r)
        r->subTitle =
            model::currencyText(double(order->orderItem.price) *
                                double(order->orderItem.orderNumber) * double(order->orderPage));
}

void OrderItemsViewController::copyOrderAction()
{
    const model::Order *order = workingOrder();
    if (!order)
        return;
    const QStringList rows = copyCountRows();
    QPointer<OrderItemsViewController> self(this);
    m_context.pickers().showWheel({localized("選擇複製份數"),
                                   rows,
                                   std::clamp(order->orderPage - 1, 0, maxCopies - 1),
                                   [self](int picked) {
                                       if (!self || picked < 0 || picked >= maxCopies)
                                           return;
                                       model::Order *current = self->workingOrder();
                                       if (!current)
                                           return;
                                       // Example: price 10 and quantity 2 give v = 20; going from
                                       // 3 to 5 copies checks 100 − 60 = 40.
                                       const int k = picked + 1;
                                       const float v = current->orderItem.price *
                                                       current->orderItem.orderNumber;
                                       if (!self->m_context.cart().canAddOrderValue(
                                               v * float(k) - v * float(current->orderPage))) {
                                           self->m_context.alerts().inform(
                                               localized("已超過信用額度，無法在下單"), QString());
                                           return;
                                       }
                                       // Set only after the check passes; a refused pick leaves
                                       // the copy count as it was.
                                       current->orderPage = k;
                                       self->recomputeAllPrice();
                                       self->updateOrderValue();
                                       self->reloadBoth();
                                   },
                                   {}});
}

bool OrderItemsViewController::copyCountShown() const
{
    const model::Order *order = workingOrder();
    // The count line shows only when more than one copy is ordered.
    return order && order->orderPage > 1;
}

int OrderItemsViewController::copies() const
{
    const model::Order *order = workingOrder();
    // With no order the screen still reports one copy.
    return order ? order->orderPage : 1;
}

QString OrderItemsViewController::copyCountText() const
{
    const model::Order *order = workingOrder();
    return order ? localized("複製訂單總數  × ") + QString::number(order->orderPage) : QString();
}

void OrderItemsViewController::noticeAction(bool on)
{
    model::Order *order = workingOrder();
    if (!order)
        return;
    // The notice flag does not change the value, so only the draft is saved, with no credit check.
    order->notice = on;
    m_context.cart().setDraft(*order);
    if (m_header)
        m_header->reloadTable();
}

void OrderItemsViewController::orderAction()
{
    // Checked before the top-of-stack test, so a missing field is told even if the submit comes in
    // while another screen is on top.
    if (m_table.hasMissingRows()) {
        m_context.alerts().inform(localized("請輸入完整資訊"), QString());
        return;
    }
    const model::Order *order = workingOrder();
    if (!order || m_context.navigator().top() != this)
        return;
    // The cart holds exactly this one order for the confirm screen to submit.
    m_context.cart().setCartOrders({*order});

    auto confirm = std::make_unique<OrderConfirmViewController>(m_context);
    QPointer<OrderItemsViewController> self(this);
    confirm->setSuccessClosure([self](const OrderConfirmViewController::Closed &closed) {
        if (!self || !closed.closePressed)
            return;
        const QList<platform::ViewController *> stack = self->m_context.navigator().visibleStack();
        // On close the navigator pops back to the second visible screen, leaving both order
        // screens; with a single screen nothing is popped.
        if (stack.size() > 1)
            self->m_context.navigator().popTo(stack.at(1), true);
    });
    context::AppContext &ctx = m_context;
    // ctx binds the AppContext itself, not this controller, so the closure does not go through the
    // screen's pointer.
    confirm->setOrderQueryClosure([&ctx] { ctx.routes().openOrderHistory(); });
    m_context.navigator().present(std::move(confirm), platform::Navigator::Presentation::Modal);
}

int OrderItemsViewController::numberOfRows() const
{
    return int(m_filterItemsArray.size());
}

context::SelectDataViewDelegate::RowTitles OrderItemsViewController::rowTitles(int row) const
{
    // Titles come from the filtered list, the same one numberOfRows counts; out-of-range rows get
    // empty titles.
    if (row < 0 || row >= m_filterItemsArray.size())
        return {};
    const model::OrderItem &item = m_filterItemsArray.at(row);
    return {item.maktx, localized("物料編號:") + item.matnr};
}

void OrderItemsViewController::filterRows(context::SelectDataViewController &searchField,
                                          const QString &text)
{
    qCDebug(lcOrderFlow) << "selectDataView";
    if (text.isEmpty()) {
        // Empty text restores the full list, undoing any earlier narrowing.
        m_filterItemsArray = m_itemsArray;
    } else {
        searchField.setShowsCancelButton(true);
        QList<model::OrderItem> found;
        for (const model::OrderItem &item : std::as_const(m_itemsArray))
            if (item.matnr.contains(text, Qt::CaseSensitive) ||
                item.maktx.contains(text, Qt::CaseSensitive))
                found.append(item);
        m_filterItemsArray = found;
    }
    searchField.reloadData();
}

void OrderItemsViewController::resetRows()
{
    // Called when the search is cancelled: the full list returns and the picker is redrawn.
    m_filterItemsArray = m_itemsArray;
    m_pick.reloadData();
}

} // namespace kova::order
