/*
 * Runs the order screen in two modes. Display mode builds read-only rows from an OrderConfirm
 * line. Edit mode builds rows from a copied Order, and its editable rows route through an action
 * string to a wheel, a text alert, a quantity alert or a price dialog. Each value-changing edit
 * makes a candidate copy that must pass creditAllows before it replaces m_order; buildRows then
 * refreshes the row model and emits orderChanged. Leaving dismisses the screen once, and only a
 * save hands the order to a delegate that still exists.
 */
#include "EditOrderViewController.h"

#include "EnterNewAmountViewController.h"
#include "QuantityFilter.h"
#include "context/AppContext.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"

namespace kova::order {

namespace {

QString money(float value)
{
    return QStringLiteral("¥") + model::floatText(value);
}
} // namespace

EditOrderViewController::EditOrderViewController(context::AppContext &context,
                                                 DisplayType displayType, QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context),
      m_displayType(displayType)
{
}

void EditOrderViewController::loaded()
{
    setTitle(m_displayType == DisplayType::display ? localized("訂單資訊") : localized("訂單編輯"));
}

void EditOrderViewController::setOrderConfirm(const model::OrderConfirm &line)
{
    m_orderConfirm = line;
    buildRows();
}

void EditOrderViewController::setOrder(const model::Order &order)
{
    m_order = order;
    // Taken once per setOrder, so later credit checks measure increases against what the cart
    // holds rather than against the last edit.
    m_valueInCart = order.cartValue();
    buildRows();
}

void EditOrderViewController::setDelegate(EditOrderDelegate *delegate)
{
    m_delegate = delegate;
    // The delegate is tracked through its QObject side; a delegate that is not a QObject gives
    // null here, and leave then never calls it.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

QString EditOrderViewController::copyCountText() const
{
    return localized("複製訂單總數  × ") + QString::number(m_order.orderPage);
}

void EditOrderViewController::buildRows()
{
    // Rebuilt from scratch on every change; each row's closure is evaluated into the model below.
    m_tableArray.clear();
    const auto add = [this](const char *name, bool editable, std::function<QString()> value,
                            const char *action = "") {
        m_tableArray.append(
            {localized(name), editable, std::move(value), QString::fromLatin1(action)});
    };
    // A set line wins whatever the mode; display mode without a line shows no rows.
    if (m_orderConfirm) {
        // Copied into each closure so the rows do not depend on m_orderConfirm afterwards.
        const model::OrderConfirm l = *m_orderConfirm;
        // An unparseable quantity or price counts as 0, so kwmeng "2" with an unreadable kbetr
        // gives a total of 0.
        const float total =
            model::parseFloat(l.kwmeng).value_or(0.0f) * model::parseFloat(l.kbetr).value_or(0.0f);
        add("訂單編號", false, [l] { return l.sapOrderNo; });
        add("客戶", false, [l] { return l.kunweName; });
        add("物料編號", false, [l] { return l.matnr; });
        add("物料名稱", false, [l] { return l.matnrName; });
        add("車船別", false, [l] { return l.bstkd; });
        add("交貨方式", false, [l] { return l.inco1bezei; });
        add("下單數量", false, [l] { return l.kwmeng; });
        add("單位價錢(含稅)", false, [l] { return QStringLiteral("¥") + l.kbetr; });
        add("合計", false, [total] { return money(total); });
    } else if (m_displayType == DisplayType::edit) {
        // The closures read m_order through this pointer, so each rebuild shows its current
        // values.
        const model::Order *o = &m_order;
        add("合同編號", false, [o] { return o->contract2.vbeln; });
        add("物料編號", false, [o] { return o->orderItem.matnr; });
        // The item's own name: the contract's is that of its first item only.
        add("物料名稱", false, [o] { return o->orderItem.maktx; });
        add(
            "車船別", true, [o] { return o->transport.transName; }, "editTransName");
        add(
            "車船別(備註)", true, [o] { return o->transportRemark; }, "editTransNameRemark");
        add(
            "预送地点", true, [o] { return o->ysdd; }, "editpreDeliveryLocation");
        add(
            "交貨方式", true, [o] { return o->inco1.bezei; }, "editBezei");
        add(
            "下單數量", true, [o] { return model::floatText(o->orderItem.orderNumber); },
            "editOrderNumber");
        add(
            "單位價錢(含稅)", true, [o] { return money(o->orderItem.price); }, "editKbetr");
        add("合計", false, [o] { return money(o->copyValue()); });
    }
    QList<platform::Row<RowRole>> rows;
    for (const TableStruct &r : std::as_const(m_tableArray))
        rows.append({{RowRole::Name, r.name},
                     {RowRole::Value, r.displayValue()},
                     {RowRole::Tappable, saveShown() && r.editable}});
    m_rows.setRows(rows);
    emit orderChanged();
}

void EditOrderViewController::selectRow(int row)
{
    // Ignored in display mode, for out-of-range rows, and once leaving has begun.
    if (!saveShown() || row < 0 || row >= m_tableArray.size() || m_leaving)
        return;
    const QString action = m_tableArray.at(row).action;
    // Read-only rows carry an empty action and do nothing.
    if (!action.isEmpty())
        runAction(action);
}

// Action strings not listed here are ignored.
void EditOrderViewController::runAction(const QString &action)
{
    if (action == QLatin1String("editTransName"))
        editTransName();
    else if (action == QLatin1String("editTransNameRemark"))
        editTextField(localized("請輸入車船別備註"), m_order.transportRemark,
                      [](model::Order &o, const QString &t) { o.transportRemark = t; });
    else if (action == QLatin1String("editpreDeliveryLocation"))
        editTextField(localized("請輸入预送地点"), m_order.ysdd,
                      [](model::Order &o, const QString &t) { o.ysdd = t; });
    else if (action == QLatin1String("editBezei"))
        editBezei();
    else if (action == QLatin1String("editOrderNumber"))
        editOrderNumber();
    else if (action == QLatin1String("editKbetr"))
        editKbetr();
}

template <typename Record, typename NameOf, typename Apply>
void EditOrderViewController::pickRecord(const QString &title,
                                         const std::optional<QList<Record>> &list,
                                         const QString &current, NameOf nameOf, Apply apply)
{
    if (!list)
        return; // nothing to offer without the list
    QStringList names;
    for (const Record &r : *list)
        names << nameOf(r);
    QPointer<EditOrderViewController> self(this);
    m_context.pickers().showWheel({title,
                                   names,
                                   std::max(int(names.indexOf(current)), 0),
                                   [self, records = *list, apply](int row) {
                                       // Skips the pick if the screen is gone or the row lies
                                       // outside the copied records.
                                       if (!self || row < 0 || row >= records.size())
                                           return;
                                       apply(self->m_order, records.at(row));
                                       self->buildRows();
                                   },
                                   {}});
}

void EditOrderViewController::editTransName()
{
    // The wheel is opened from m_lists.after for the Transport kind; pickRecord still shows
    // nothing if the cached list is absent.
    m_lists.after({context::ReferenceListKind::Transport}, [this] {
        pickRecord(
            localized("選擇車船別"), m_context.referenceLists().transportList(),
            m_order.transport.transName, [](const model::Transport &t) { return t.transName; },
            [](model::Order &o, const model::Transport &t) { o.transport = t; });
    });
}

void EditOrderViewController::editBezei()
{
    m_lists.after({context::ReferenceListKind::Inco1}, [this] {
        pickRecord(
            localized("選擇交貨方式"), m_context.referenceLists().inco1List(),
            m_order.orderItem.inco1Bezei, [](const model::Inco1 &i) { return i.bezei; },
            [](model::Order &o, const model::Inco1 &i) {
                // The row, the cart cell and the SAP lines all show the method picked here.
                o.orderItem.inco1Bezei = i.bezei;
                // The code and the whole record are stored as well, so every field of the order
                // follows the picked method.
                o.orderItem.inco1 = i.inco1;
                o.inco1 = i;
            });
    });
}

void EditOrderViewController::editTextField(
    const QString &title, const QString &current,
    std::function<void(model::Order &, const QString &)> store)
{
    // kRemarkTextFieldTag: at most 15 characters.
    const platform::AlertTextField field = headerTextField(current);
    QPointer<EditOrderViewController> self(this);
    m_context.alerts().show({title,
                             QString(),
                             {{localized("確定"), platform::AlertButton::Style::Default,
                               [self, store](const QString &text) {
                                   if (!self)
                                       return;
                                   // The text goes in as entered through `store`; no credit check
                                   // runs for these fields.
                                   store(self->m_order, text);
                                   self->buildRows();
                               }}},
                             field});
}

void EditOrderViewController::editOrderNumber()
{
    // kAmountTextFieldTag: digits and one point, three decimals at most.
    const platform::AlertTextField field =
        quantityTextField(model::floatText(m_order.orderItem.orderNumber));
    QPointer<EditOrderViewController> self(this);
    m_context.alerts().show({localized("請輸入下單數量"),
                             QString(),
                             {{localized("確定"), platform::AlertButton::Style::Default,
                               [self](const QString &text) {
                                   if (self)
                                       self->orderNumberEntered(text);
                               }}},
                             field});
}

void EditOrderViewController::orderNumberEntered(const QString &text)
{
    const std::optional<float> q = model::parseFloat(text);
    if (!q) {
        m_context.alerts().inform(localized("無法辨識數字"), localized("請輸入數字"));
        return;
    }
    // SAP places no line of nothing; the entry dialog refuses it the same way.
    if (!(*q > 0)) {
        m_context.alerts().inform(localized("請輸入完整資料"), QString());
        return;
    }
    // zmeng is the ceiling: with zmeng 10, an entry of 10.5 is refused and 10 is accepted.
    if (*q > float(m_order.orderItem.zmeng)) {
        m_context.alerts().inform(localized("下單數量超過上限"), QString());
        return;
    }
    // Edits go onto a copy, so a refused change leaves m_order untouched.
    model::Order edited = m_order;
    edited.orderItem.orderNumber = *q;
    if (!creditAllows(edited))
        return refuseCredit();
    m_order = edited;
    buildRows();
}

void EditOrderViewController::editKbetr()
{
    QPointer<EditOrderViewController> self(this);
    // The dialog starts from kbetr and the current price, and calls back with the new price.
    auto dialog = std::make_unique<EnterNewAmountViewController>(
        m_context, m_order.orderItem.kbetr, m_order.orderItem.price, [self](float price) {
            if (!self)
                return;
            model::Order edited = self->m_order;
            edited.orderItem.price = price;
            if (!self->creditAllows(edited))
                return self->refuseCredit();
            self->m_order = edited;
            self->buildRows();
        });
    m_context.navigator().present(std::move(dialog), platform::Navigator::Presentation::Modal);
}

void EditOrderViewController::copyOrderAction()
{
    if (!saveShown() || m_leaving)
        return;
    const QStringList rows = copyCountRows();
    QPointer<EditOrderViewController> self(this);
    m_context.pickers().showWheel({localized("選擇複製份數"),
                                   rows,
                                   std::clamp(m_order.orderPage - 1, 0, maxCopies - 1),
                                   [self](int row) {
                                       // Skips the pick if the screen is gone or the row is out of
                                       // range.
                                       if (!self || row < 0 || row >= maxCopies)
                                           return;
                                       model::Order edited = self->m_order;
                                       edited.orderPage = row + 1;
                                       if (!self->creditAllows(edited))
                                           return self->refuseCredit();
                                       self->m_order = edited;
                                       self->buildRows();
                                   },
                                   {}});
}

bool EditOrderViewController::creditAllows(const model::Order &edited)
{
    // Lowering needs no credit, even when the cart is already beyond it.
    if (edited.cartValue() <= m_order.cartValue())
        return true;
    // Example: the cart held 100 of this order, an allowed raise made m_order 120, and the edit
    // would make it 150. Since 150 > 120, the cart is asked about 50, the whole increase over what
    // it holds, not just the 30 added by this edit.
    return m_context.cart().canAddOrderValue(edited.cartValue() - m_valueInCart);
}

void EditOrderViewController::refuseCredit()
{
    m_context.alerts().inform(localized("已超過信用額度，無法在下單"), QString());
}

void EditOrderViewController::saveEditAction()
{
    leave(true);
}

void EditOrderViewController::close()
{
    leave(false);
}

void EditOrderViewController::leave(bool save)
{
    // A second close or save is ignored, so dismiss runs only once.
    if (m_leaving)
        return;
    m_leaving = true;
    // Copied before dismissing, because the screen may be gone when the completion runs.
    const QString seq = m_order.orderSeq;
    const model::Order order = m_order;
    // Cancel passes no delegate; a save reaches the delegate only if it has a QObject to watch.
    EditOrderDelegate *delegate = save && m_delegateObject ? m_delegate : nullptr;
    QPointer<QObject> guard = m_delegateObject;
    std::function<void()> finished = m_finished;
    m_context.navigator().dismiss([delegate, guard, seq, order, finished] {
        // The guard checks that the delegate is still alive when the dismissal completes.
        if (delegate && guard)
            delegate->didFinishEditOrder(seq, order);
        // Runs after the delegate, for both save and cancel.
        if (finished)
            finished();
    });
}

} // namespace kova::order
