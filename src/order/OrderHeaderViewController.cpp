/*
 * Drives the header screen of a normal order. m_order is the state that every picker and text
 * alert edits, and each edit goes through orderChanged, which stores a draft in the cart and
 * refreshes the row texts from the cached reference lists once ListWait has them. When the screen
 * appears it queries the customer's credit and default shipping point. A header remembered for the
 * customer, or the order in m_repeat, is laid over the defaults. In repeat mode, loaded and the
 * two queries each set a flag and call continueRepeat, which pushes the items screen only once all
 * three are in.
 */
#include "OrderHeaderViewController.h"

#include "OrderItemsViewController.h"
#include "context/AppContext.h"
#include "gateway/AccountApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"
#include "platform/Progress.h"

#include <QHash>
#include <QPointer>

namespace kova::order {

namespace {
QString rowKey(const char *key)
{
    return QString::fromLatin1(key);
}

struct RefreshInput
{
    model::Order order;
    QList<model::OrderType> orderTypes;
    QList<model::Inco1> inco1s;
    QList<model::Tvstz> tvstzs;
};

// Row values as the order says.
QHash<QString, QString> computeRowValues(const RefreshInput &in)
{
    QHash<QString, QString> values;
    QString orderType;
    for (const model::OrderType &t : in.orderTypes)
        if (t.otCode == in.order.contract2.auarth) {
            orderType = t.otName;
            break;
        }
    values.insert(rowKey("orderType"), orderType);
    values.insert(rowKey("transType"), in.order.transport.transName);
    values.insert(rowKey("transTypeRemark"), in.order.transportRemark);
    values.insert(rowKey("ysdd"), in.order.ysdd);
    QString inco1;
    for (const model::Inco1 &i : in.inco1s)
        if (i.inco1 == in.order.inco1.inco1) {
            inco1 = i.bezei;
            break;
        }
    values.insert(rowKey("inco1"), inco1);
    QString tvstz;
    for (const model::Tvstz &t : in.tvstzs)
        if (t.tvstzId == in.order.orderItem.vstel) {
            tvstz = t.tvstzName;
            break;
        }
    values.insert(rowKey("tvstz"), tvstz);
    return values;
}
} // namespace

OrderHeaderViewController::OrderHeaderViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress()),
      m_lists(*this, context),
      m_table(*this, context.pickers(), context.alerts(),
              [](const OrderTableStruct &row) { return row.action.has_value(); })
{
    // The credit caption follows every change of the cart's credit value.
    connect(&m_context.cart(), &context::OrderCartStore::creditValueChanged, this,
            &OrderHeaderViewController::creditsTextChanged);
}

// Only the customer is replaced. reloadTable also emits customNameTextChanged, which updates the
// caption.
void OrderHeaderViewController::setCustomer(const model::OrderCustomer &customer)
{
    m_order.orderCustomer = customer;
    reloadTable();
}

// prepareHeader copies the customer's fields, so the customer must be set before loading. In
// repeat mode the repeated order is applied like a remembered header once all four lists are
// ready, and whether every field came back is recorded for continueRepeat.
void OrderHeaderViewController::loaded()
{
    setTitle(localized("一般訂單"));
    prepareHeader();
    buildRows();
    if (!m_repeat) {
        applyRememberedHeader();
        return;
    }
    using context::ReferenceListKind;
    m_lists.after({ReferenceListKind::OrderType, ReferenceListKind::Transport,
                   ReferenceListKind::Inco1, ReferenceListKind::Tvstz},
                  [this] {
                      m_repeatHeaderWhole = applyRememberedHeader(*m_repeat);
                      m_repeatHeaderIn = true;
                      continueRepeat();
                  });
}

// std::exchange clears m_repeat, so once this passes the gate the repeat can go no further. A
// repeat whose header came back incomplete, or that still lacks a value, ends here and leaves the
// user on the header.
void OrderHeaderViewController::continueRepeat()
{
    if (!m_repeat || !m_repeatHeaderIn || !m_creditIn || !m_shippingIn ||
        m_context.navigator().top() != this)
        return;
    const model::Order source = *std::exchange(m_repeat, std::nullopt);
    if (!m_repeatHeaderWhole || m_table.hasMissingRows())
        return;
    auto items = std::make_unique<OrderItemsViewController>(m_context, this);
    items->repeatItem(source.orderItem);
    m_context.navigator().push(std::move(items));
}

// Looks up the header remembered for the customer's kunnr. Without one nothing changes; with one
// it is applied once the four lists are ready.
void OrderHeaderViewController::applyRememberedHeader()
{
    const std::optional<model::Order> kept =
        m_context.rememberedHeader(m_order.orderCustomer.kunnr);
    if (!kept)
        return;
    using context::ReferenceListKind;
    m_lists.after({ReferenceListKind::OrderType, ReferenceListKind::Transport,
                   ReferenceListKind::Inco1, ReferenceListKind::Tvstz},
                  [this, kept = *kept] { applyRememberedHeader(kept); });
}

bool OrderHeaderViewController::applyRememberedHeader(const model::Order &kept)
{
    // Becomes false when any of the order type, transport, inco1 or shipping point is missing from
    // today's lists.
    bool whole = true;
    // Only what today's lists still hold comes back; anything else stays empty (the
    // order type: the first one offered), and nobody is told.
    const context::ReferenceLists &lists = m_context.referenceLists();
    // False when the list has not been loaded (nullopt) as well as when no entry matches.
    const auto listed = [](const auto &list, auto matches) {
        return list && std::any_of(list->cbegin(), list->cend(), matches);
    };
    // An order type counts only if it is of kind "1", the same filter applyOrderTypes uses for the
    // wheel.
    if (listed(lists.orderTypeList(), [&](const model::OrderType &t) {
            return t.orderType == QLatin1String("1") && t.otCode == kept.contract2.auarth;
        })) {
        for (const model::OrderType &t : *lists.orderTypeList())
            if (t.otCode == kept.contract2.auarth) {
                m_order.contract2.auart = t.otCode;
                m_order.contract2.auarth = t.otCode;
                m_order.contract2.otName = t.otName;
                if (OrderTableStruct *typeRow = m_table.mutableRow(rowKey("orderType")))
                    typeRow->subTitle = t.otName;
                break;
            }
    } else {
        whole = false;
    }
    if (listed(lists.transportList(),
               [&](const model::Transport &t) { return t.transID == kept.transport.transID; }))
        m_order.transport = kept.transport;
    else
        whole = false;
    if (listed(lists.inco1List(),
               [&](const model::Inco1 &i) { return i.inco1 == kept.inco1.inco1; }))
        m_order.inco1 = kept.inco1;
    else
        whole = false;
    if (listed(lists.tvstzList(),
               [&](const model::Tvstz &t) { return t.tvstzId == kept.orderItem.vstel; })) {
        // The shipping-point query answers with the customer's default; when it has
        // answered already, the remembered point replaces it now.
        if (m_order.orderItem.vstel.isEmpty())
            m_keptVstel = kept.orderItem.vstel;
        else
            m_order.orderItem.vstel = kept.orderItem.vstel;
    } else {
        whole = false;
    }
    // The remark and ysdd are free text: they are copied as they are and never affect `whole`.
    m_order.transportRemark = kept.transportRemark;
    m_order.ysdd = kept.ysdd;
    reloadTable();
    refresh();
    return whole;
}

// Fills the order fields that come from the customer or are fixed, before any row is built.
void OrderHeaderViewController::prepareHeader()
{
    m_order.contract2.vkorg = m_order.orderCustomer.vkorg;
    m_order.orderItem.werks = m_order.orderCustomer.vkorg;
    m_order.orderItem.bzirk = m_order.orderCustomer.bzirk;
    m_order.orderItem.zterm = QStringLiteral("0001");
    m_order.inco2.inco2 = QStringLiteral("000");
}

void OrderHeaderViewController::buildRows()
{
    const QString seller = m_context.userInfo().bukrsName.value_or(QString());
    // The tvstz row is not built here; offerShippingPoint appends it. The order-type row starts
    // without an action, and applyOrderTypes gives it one.
    m_table.setRows({
        {rowKey("orderType"), QStringLiteral("訂單類型"), QString(), EditType::none, std::nullopt},
        {rowKey("seller"), QStringLiteral("銷售機構"), seller, EditType::none, std::nullopt},
        {rowKey("transType"), QStringLiteral("車船別"), QString(), EditType::choice,
         RowAction::transType},
        {rowKey("transTypeRemark"), QStringLiteral("車船別(備註)"), QString(),
         EditType::enterOptional, RowAction::transTypeRemark},
        {rowKey("ysdd"), QStringLiteral("预送地点"), QString(), EditType::enter,
         RowAction::preDeliveryLocation},
        {rowKey("inco1"), QStringLiteral("交貨方式"), QString(), EditType::choice,
         RowAction::inco1},
    });

    m_lists.after({context::ReferenceListKind::OrderType}, [this] { applyOrderTypes(); });
    // applyOrderTypes reloads the table itself, so this extra reload is needed only while the list
    // is still pending.
    if (m_lists.isWaiting())
        reloadTable(); // the rows show while the order types come
}

// Keeps only the order types of kind "1". The first type becomes the default only while the row is
// empty, so a remembered or restored type is not overwritten. With two types the row becomes a
// wheel. With one type it is preset and not tappable.
void OrderHeaderViewController::applyOrderTypes()
{
    m_orderTypeArray.clear();
    if (const auto &types = m_context.referenceLists().orderTypeList())
        for (const model::OrderType &t : *types)
            if (t.orderType == QLatin1String("1"))
                m_orderTypeArray.append(t);
    OrderTableStruct *typeRow = m_table.mutableRow(rowKey("orderType"));
    if (!m_orderTypeArray.isEmpty() && typeRow && typeRow->subTitle.isEmpty()) {
        m_order.contract2.auarth = m_orderTypeArray.first().otCode;
        m_order.contract2.otName = m_orderTypeArray.first().otName;
        typeRow->subTitle = m_orderTypeArray.first().otName;
    }
    // With one order type there is nothing to choose.
    if (typeRow && m_orderTypeArray.size() >= 2)
        typeRow->action = RowAction::orderType;
    reloadTable();
}

// Runs on every appearance. A credit of 0 is treated as not yet known and queried again. A
// shipping point that is already set, for instance when coming back from the items screen, skips
// its query and counts as in.
void OrderHeaderViewController::willAppear()
{
    if (m_context.cart().creditValue() == 0)
        queryCredit();
    else
        m_creditIn = true;
    if (m_order.orderItem.vstel.isEmpty())
        queryShippingPoint();
    else
        m_shippingIn = true;
}

// On success the credit flag is set and the repeat may go on. On failure an alert is shown whose
// 確定 leaves the screen.
void OrderHeaderViewController::queryCredit()
{
    m_busy.show(localized("查詢信用額度中…"));
    QPointer<OrderHeaderViewController> self(this);
    context::AppContext &ctx = m_context;
    ctx.customers().queryCustomerCredit(
        m_order.orderCustomer, ctx.cart(), this, [self](const gateway::Reply<> &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_busy.dismiss();
            if (status.isSuccess) {
                self->m_creditIn = true;
                self->continueRepeat();
                return;
            }
            self->m_context.alerts().show(
                {localized("無法取得信用額度"),
                 status.message,
                 {{localized("確定"), platform::AlertButton::Style::Cancel,
                   [self](const QString &) {
                       if (self)
                           self->leave();
                   }}},
                 {}});
        });
}

// On failure an alert is shown whose 確定 leaves the screen. On success the customer's default point
// and route are stored, then any kept point overrides the point once (m_keptVstel is cleared). The
// flag is set only after the Tvstz list allows the row to be offered.
void OrderHeaderViewController::queryShippingPoint()
{
    QPointer<OrderHeaderViewController> self(this);
    gateway::AccountApi(m_context.gateway(), m_context.userInfo())
        .getTvstz(m_order.orderCustomer, this, [this, self](const auto &reply) {
            if (!reply.value) {
                m_context.alerts().show({localized("無法取得裝運點"),
                                         reply.status.message,
                                         {{localized("確定"), platform::AlertButton::Style::Cancel,
                                           [self](const QString &) {
                                               if (self)
                                                   self->leave();
                                           }}},
                                         {}});
                return;
            }
            m_order.orderItem.vstel = reply.value->vstel;
            m_order.orderItem.route = reply.value->route;
            if (!m_keptVstel.isEmpty())
                m_order.orderItem.vstel = std::exchange(m_keptVstel, QString());
            // A row offered on an earlier visit shows the point now in force.
            if (m_table.row(rowKey("tvstz")))
                refresh();
            reloadTable();
            m_lists.after({context::ReferenceListKind::Tvstz}, [this] {
                offerShippingPoint();
                m_shippingIn = true;
                continueRepeat();
            });
        });
}

// The row is added only when the order's point is found in the list, and then at the end of the
// form. An unlisted default gives no shipping-point row and so nothing to choose.
void OrderHeaderViewController::offerShippingPoint()
{
    if (m_table.row(rowKey("tvstz")))
        return; // already offered on an earlier visit
    const auto &points = m_context.referenceLists().tvstzList();
    if (!points)
        return;
    for (const model::Tvstz &p : *points)
        if (p.tvstzId == m_order.orderItem.vstel) {
            m_table.append({rowKey("tvstz"), QStringLiteral("裝運點"), p.tvstzName,
                            EditType::choice, RowAction::tvstz});
            reloadTable();
            return;
        }
}

// Pops only when this screen is on top, so a late alert tap after another screen has been pushed
// does not pop that screen.
void OrderHeaderViewController::leave()
{
    if (m_context.navigator().top() == this)
        m_context.navigator().pop();
}

QString OrderHeaderViewController::customNameText() const
{
    return customerCaption(m_order);
}

QString OrderHeaderViewController::creditsText() const
{
    return creditCaption(m_context.cart().creditValue());
}

void OrderHeaderViewController::reloadTable()
{
    m_table.reload();
    emit customNameTextChanged();
}

// Waits for the three lists the texts need. Transport is absent because its text comes from the
// order itself. A key without a row, such as tvstz before it is offered, is skipped.
void OrderHeaderViewController::refresh()
{
    m_lists.after({context::ReferenceListKind::OrderType, context::ReferenceListKind::Inco1,
                   context::ReferenceListKind::Tvstz},
                  [this] {
                      const context::ReferenceLists &lists = m_context.referenceLists();
                      const QHash<QString, QString> values = computeRowValues(
                          {m_order, lists.orderTypeList().value_or(QList<model::OrderType>()),
                           lists.inco1List().value_or(QList<model::Inco1>()),
                           lists.tvstzList().value_or(QList<model::Tvstz>())});
                      for (auto it = values.cbegin(); it != values.cend(); ++it)
                          if (OrderTableStruct *r = m_table.mutableRow(it.key()))
                              r->subTitle = it.value();
                      reloadTable();
                  });
}

// A tap on a row without an action does nothing.
void OrderHeaderViewController::selectRow(int index)
{
    if (const auto action = m_table.actionAt(index))
        runAction(*action);
}

void OrderHeaderViewController::runAction(RowAction action)
{
    switch (action) {
    case RowAction::orderType:
        orderTypeAction();
        break;
    case RowAction::transType:
        transTypeAction();
        break;
    case RowAction::transTypeRemark:
        transTypeRemarkAction();
        break;
    case RowAction::preDeliveryLocation:
        preDeliveryLocationAction();
        break;
    case RowAction::inco1:
        inco1Action();
        break;
    case RowAction::tvstz:
        tvstzAction();
        break;
    case RowAction::selectItems:
    case RowAction::enterPrice:
    case RowAction::enterAmount:
        break; // rows of the items screen
    }
}

// Each edit is saved to the cart as a draft before the rows are redrawn.
void OrderHeaderViewController::orderChanged()
{
    m_context.cart().setDraft(m_order);
    reloadTable();
    refresh();
}

// The current customer is kept over the restored order's customer.
void OrderHeaderViewController::restoreOrder(const model::Order &order)
{
    const model::OrderCustomer customer = m_order.orderCustomer;
    m_order = order;
    m_order.orderCustomer = customer;
    // The shipping-point query answers with the customer's default; the one the user
    // chose stays.
    m_keptVstel = order.orderItem.vstel;
    orderChanged();
}

void OrderHeaderViewController::orderTypeAction()
{
    // There are no kind-"1" order types to offer.
    if (m_orderTypeArray.isEmpty())
        return;
    m_table.showRecordPicker<model::OrderType>(
        localized("選擇訂單類型"), m_orderTypeArray, m_table.subTitleOf(rowKey("orderType")),
        [](const model::OrderType &t) { return t.otName; },
        [this](const model::OrderType &t) {
            m_order.contract2.auart = t.otCode;
            m_order.contract2.auarth = t.otCode;
            m_order.contract2.otName = t.otName;
            orderChanged();
        });
}

void OrderHeaderViewController::transTypeAction()
{
    // A missing or empty Transport list shows the data-error alert instead of a wheel; the same
    // holds in inco1Action and tvstzAction.
    m_lists.after({context::ReferenceListKind::Transport}, [this] {
        const auto &list = m_context.referenceLists().transportList();
        if (m_table.informWhenEmpty(!list || list->isEmpty()))
            return;
        m_table.showRecordPicker<model::Transport>(
            localized("選擇車船別"), *list, m_table.subTitleOf(rowKey("transType")),
            [](const model::Transport &t) { return t.transName; },
            [this](const model::Transport &t) {
                m_order.transport = t;
                orderChanged();
            });
    });
}

void OrderHeaderViewController::inco1Action()
{
    m_lists.after({context::ReferenceListKind::Inco1}, [this] {
        const auto &list = m_context.referenceLists().inco1List();
        if (m_table.informWhenEmpty(!list || list->isEmpty()))
            return;
        m_table.showRecordPicker<model::Inco1>(
            localized("選擇交貨方式"), *list, m_table.subTitleOf(rowKey("inco1")),
            [](const model::Inco1 &i) { return i.bezei; },
            [this](const model::Inco1 &i) {
                m_order.inco1 = i;
                orderChanged();
            });
    });
}

void OrderHeaderViewController::tvstzAction()
{
    m_lists.after({context::ReferenceListKind::Tvstz}, [this] {
        const auto &list = m_context.referenceLists().tvstzList();
        if (m_table.informWhenEmpty(!list || list->isEmpty()))
            return;
        m_table.showRecordPicker<model::Tvstz>(
            localized("選擇裝運點"), *list, m_table.subTitleOf(rowKey("tvstz")),
            [](const model::Tvstz &t) { return t.tvstzName; },
            [this](const model::Tvstz &t) {
                m_order.orderItem.vstel = t.tvstzId;
                orderChanged();
            });
    });
}

void OrderHeaderViewController::transTypeRemarkAction()
{
    // Whatever text is confirmed, including empty text, is stored.
    m_table.showTextAlert(localized("請輸入車船別備註"), m_order.transportRemark,
                          [this](const QString &text) {
                              m_order.transportRemark = text;
                              orderChanged();
                          });
}

void OrderHeaderViewController::preDeliveryLocationAction()
{
    m_table.showTextAlert(localized("请输入预送地点"), m_order.ysdd, [this](const QString &text) {
        m_order.ysdd = text;
        orderChanged();
    });
}

void OrderHeaderViewController::nextAction()
{
    // Blocks moving on while any row still lacks its value.
    if (m_table.hasMissingRows()) {
        m_context.alerts().inform(localized("請輸入完整資訊"), QString());
        return;
    }
    // going on to the items
    m_context.navigator().push(std::make_unique<OrderItemsViewController>(m_context, this));
}

void OrderHeaderViewController::closeAction()
{
    leave();
}

} // namespace kova::order
