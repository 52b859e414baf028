/*
 * Drives the header step of a normal order. It builds the header rows, copies header fields from
 * the customer into m_order, and lets the user pick or type each row's value through wheels and
 * text alerts. Each pick writes into m_order; reloadTable then republishes the rows to the view,
 * and refresh recomputes the shown values on a pool thread from copies, applying only the newest
 * result. On appearing, the screen fetches the credit line and the shipping point when they are
 * not yet known, and a failed fetch offers a single button that pops the screen. nextAction pushes
 * the items screen only once no required row is empty.
 */
#include "OrderPage1ViewController.h"

#include "OrderPage2ViewController.h"
#include "QuantityFilter.h"
#include "context/AppContext.h"
#include "gateway/AccountApi.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"
#include "platform/Progress.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>

namespace kova::order {

namespace {
// Wraps a Latin-1 literal as the QString key that identifies a row in m_tableViewArray and in the
// map computeRowValues returns.
QString rowKey(const char *key)
{
    return QString::fromLatin1(key);
}

// The row whose text equals `current`, else the first.
int preselected(const QStringList &rows, const QString &current)
{
    const qsizetype at = rows.indexOf(current);
    // indexOf gives -1 when nothing matches, for example an unfilled row whose current text is
    // empty, so the wheel then opens at row 0.
    return at < 0 ? 0 : int(at);
}

// A wheel over the names of `records`, preselected at the row showing `current`; the
// pick is written into the screen's order, then the rows are shown and refreshed.
template <typename Record, typename NameOf, typename Apply>
void showRecordPicker(OrderPage1ViewController *screen, shell::AppContext &context,
                      const QString &title, const QList<Record> &records, const QString &current,
                      NameOf nameOf, Apply apply)
{
    QStringList names;
    for (const Record &r : records)
        names << nameOf(r);
    // The wheel outlives this call, so the guarded pointer lets the callback notice a screen that
    // is already destroyed and do nothing.
    QPointer<OrderPage1ViewController> self(screen);
    context.pickers().showWheel({title,
                                 names,
                                 preselected(names, current),
                                 [self, records, apply](int picked) {
                                     // Any index outside records is ignored, so an unexpected
                                     // value from the picker never reads past the list.
                                     if (!self || picked < 0 || picked >= records.size())
                                         return;
                                     // The order is changed first so that reloadTable shows the
                                     // new state; refresh then recomputes the subtitles from the
                                     // changed order.
                                     apply(self->order(), records.at(picked));
                                     self->reloadTable();
                                     self->refresh();
                                 },
                                 {}});
}

// A snapshot of the order and the three lookup lists, copied on the main thread, so the pool
// thread in refresh reads neither the controller nor the shared caches.
struct RefreshInput
{
    model::Order order;
    QList<model::OrderType> orderTypes;
    QList<model::Inco1> inco1s;
    QList<model::Tvstz> tvstzs;
};

// Row values as the order says; runs off the main thread on copies only.
QHash<QString, QString> computeRowValues(const RefreshInput &in)
{
    // Each lookup takes the first entry whose code matches the order. With no match the value is
    // an empty string, which puts that row back to its prompt; for example, an auarth equal to no
    // otCode yields an empty orderType.
    QHash<QString, QString> values;
    QString orderType;
    for (const model::OrderType &t : in.orderTypes)
        if (t.otCode == in.order.contract2.auarth) {
            orderType = t.otName;
            break;
        }
    // Only these six keys are produced, so refresh never overwrites the seller row.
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

// The cart's creditValueChanged is forwarded as creditsTextChanged, so the credits label follows
// every change of the cart's value.
OrderPage1ViewController::OrderPage1ViewController(shell::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress())
{
    connect(&m_context.cart(), &OrderCartStore::creditValueChanged, this,
            &OrderPage1ViewController::creditsTextChanged);
}

// prepareHeader copies the customer's fields into the header only on loaded(), so a customer set
// after that point does not reach those header fields.
void OrderPage1ViewController::setCustomer(const model::OrderCustomer &customer)
{
    m_order.orderCustomer = customer;
    reloadTable();
}

void OrderPage1ViewController::loaded()
{
    // prepareHeader runs before buildRows so the header is filled before the first default order
    // type is chosen and the table is shown.
    setTitle(localized("一般訂單"));
    prepareHeader();
    buildRows();
}

void OrderPage1ViewController::prepareHeader()
{
    // The customer's vkorg goes into both the sales organisation and the plant. zterm and inco2
    // get fixed codes that no row on this screen lets the user change.
    m_order.contract2.vkorg = m_order.orderCustomer.vkorg;
    m_order.orderItem.werks = m_order.orderCustomer.vkorg;
    m_order.orderItem.bzirk = m_order.orderCustomer.bzirk;
    m_order.orderItem.zterm = QStringLiteral("0001");
    m_order.inco2.inco2 = QStringLiteral("000");
}

void OrderPage1ViewController::buildRows()
{
    // An absent company name leaves the seller row empty; it is a none row, so it never blocks
    // nextAction.
    const QString seller = m_context.userInfo().bukrsName.value_or(QString());
    // Rows are listed in display order, and a row without an action is read-only. Only choice and
    // enter rows count as missing in nextAction, so the remark row is optional.
    m_tableViewArray = {
        {rowKey("orderType"), QStringLiteral("訂單類型"), QString(), EditType::none, std::nullopt},
        {rowKey("seller"), QStringLiteral("銷售機構"), seller, EditType::none, std::nullopt},
        {rowKey("transType"), QStringLiteral("車船別"), QString(), EditType::choice,
         QStringLiteral("transTypeAction")},
        {rowKey("transTypeRemark"), QStringLiteral("車船別(備註)"), QString(),
         EditType::enterOptional, QStringLiteral("transTypeRemarkAction")},
        {rowKey("ysdd"), QStringLiteral("预送地点"), QString(), EditType::enter,
         QStringLiteral("PreDeliveryLocationAction")},
        {rowKey("inco1"), QStringLiteral("交貨方式"), QString(), EditType::choice,
         QStringLiteral("inco1Action")},
    };

    // Only types flagged "1" are kept. A failed load leaves the list empty, so the order type
    // stays unset and its row is not tappable.
    m_orderTypeArray.clear();
    if (const auto types = m_context.tool().loadOrderTypeList(true, false))
        for (const model::OrderType &t : *types)
            if (t.orderType == QLatin1String("1"))
                m_orderTypeArray.append(t);
    OrderTableStruct *typeRow = mutableRow(rowKey("orderType"));
    // Right after the rows are rebuilt above, the type row's subTitle is always empty, so each
    // buildRows resets the order to the first allowed type.
    if (!m_orderTypeArray.isEmpty() && typeRow && typeRow->subTitle.isEmpty()) {
        m_order.contract2.auarth = m_orderTypeArray.first().otCode;
        m_order.contract2.otName = m_orderTypeArray.first().otName;
        typeRow->subTitle = m_orderTypeArray.first().otName;
    }
    // With one order type there is nothing to choose.
    if (typeRow && m_orderTypeArray.size() >= 2)
        typeRow->action = QStringLiteral("orderTypeAction");
    // Only reloadTable runs here, not refresh, so the rows show what buildRows set until the first
    // pick.
    reloadTable();
}

void OrderPage1ViewController::willAppear()
{
    // A credit value of zero is read as not yet fetched, so a cart whose credit is exactly zero is
    // queried on every appearance.
    if (m_context.cart().creditValue() == 0)
        queryCredit();
    // Once queryShippingPoint has stored a vstel, later appearances skip the call.
    if (m_order.orderItem.vstel.isEmpty())
        queryShippingPoint();
}

void OrderPage1ViewController::queryCredit()
{
    // The spinner is dismissed in the callback on both success and failure; if the screen is
    // already gone, the callback returns before dismissing it.
    m_busy.show(localized("查詢信用額度中…"));
    QPointer<OrderPage1ViewController> self(this);
    shell::AppContext &ctx = m_context;
    ctx.customers().queryCustomerCredit(
        m_order.orderCustomer, ctx.cart(), this, [self](const gateway::ApiStatus &status) {
            if (!self)
                return;
            self->m_busy.dismiss();
            if (status.isSuccess)
                return;
            // The alert's only button calls leave(), so a failed credit query ends this screen.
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

void OrderPage1ViewController::queryShippingPoint()
{
    QPointer<OrderPage1ViewController> self(this);
    gateway::AccountApi(m_context.gateway(), m_context.userInfo())
        .getTvstz(
            m_order.orderCustomer, this, [self](const gateway::ApiStatus &status, const auto &) {
                if (!self)
                    return;
                // Both vstel and route inside the tvstz object must be strings. Otherwise the
                // response is treated as a failure even when isSuccess is true.
                const QJsonObject tvstz = status.object().value(QLatin1String("tvstz")).toObject();
                const QJsonValue vstel = tvstz.value(QLatin1String("vstel"));
                const QJsonValue route = tvstz.value(QLatin1String("route"));
                if (!status.isSuccess || !vstel.isString() || !route.isString()) {
                    self->m_context.alerts().show(
                        {localized("無法取得裝運點"),
                         status.message,
                         {{localized("確定"), platform::AlertButton::Style::Cancel,
                           [self](const QString &) {
                               if (self)
                                   self->leave();
                           }}},
                         {}});
                    return;
                }
                model::Order &order = self->m_order;
                // vstel and route are stored before any row exists, so the order carries them even
                // when no tvstz row is added below.
                order.orderItem.vstel = vstel.toString();
                order.orderItem.route = route.toString();
                self->reloadTable();
                if (self->row(rowKey("tvstz")))
                    return; // already offered on an earlier visit
                // The row is added only when the fetched vstel is in the cached list. Without a
                // list or a match, the order keeps vstel and route but no row shows them or lets
                // the user change them.
                const auto points = self->m_context.tool().loadTvstzList(true, false);
                if (!points)
                    return;
                for (const model::Tvstz &p : *points)
                    if (p.tvstzId == order.orderItem.vstel) {
                        // The row is appended last and already filled with the point's name. As a
                        // choice row it would block nextAction only if refresh later finds no name
                        // for the vstel.
                        self->m_tableViewArray.append({rowKey("tvstz"), QStringLiteral("裝運點"),
                                                       p.tvstzName, EditType::choice,
                                                       QStringLiteral("tvstzAction")});
                        self->reloadTable();
                        return;
                    }
            });
}

// Pops only when this screen is on top, so a late callback does not pop a different screen the
// user has moved to.
void OrderPage1ViewController::leave()
{
    if (m_context.navigator().top() == this)
        m_context.navigator().pop();
}

// Linear search that returns the first row with the key. The pointer points into m_tableViewArray
// and is invalid after any change to that list, such as the append in queryShippingPoint.
const OrderTableStruct *OrderPage1ViewController::row(const QString &key) const
{
    for (const OrderTableStruct &r : m_tableViewArray)
        if (r.key == key)
            return &r;
    return nullptr;
}

// The same search with write access; buildRows uses it to set the type row in place.
OrderTableStruct *OrderPage1ViewController::mutableRow(const QString &key)
{
    for (OrderTableStruct &r : m_tableViewArray)
        if (r.key == key)
            return &r;
    return nullptr;
}

QString OrderPage1ViewController::customNameText() const
{
    // Read through the virtual workingOrder so that a subclass can point the label at its own
    // order; with no order or no name the label is empty.
    const model::Order *order = workingOrder();
    if (!order || order->orderCustomer.name1.isEmpty())
        return QString();
    return localized("客戶:") + order->orderCustomer.name1;
}

QString OrderPage1ViewController::creditsText() const
{
    const QString text = model::currencyText(m_context.cart().creditValue());
    // An empty currency text is shown as "0.0".
    return text.isEmpty() ? QStringLiteral("0.0") : text;
}

// Sends every row to the view as a map: the caption translated in the "Kova" context, the value or
// prompt from valueText, a filled flag, and tappable from the virtual rowTappable.
void OrderPage1ViewController::reloadTable()
{
    QList<QVariantMap> rows;
    for (const OrderTableStruct &r : m_tableViewArray)
        rows.append({{QStringLiteral("key"), r.key},
                     {QStringLiteral("name"),
                      QCoreApplication::translate("Kova", r.name.toUtf8().constData())},
                     {QStringLiteral("value"), r.valueText()},
                     {QStringLiteral("filled"), !r.subTitle.isEmpty()},
                     {QStringLiteral("tappable"), rowTappable(r)}});
    m_rows.setRows(rows);
    // Emitted on every reload because setCustomer can change the customer name shown above the
    // table.
    emit customNameTextChanged();
}

void OrderPage1ViewController::refresh()
{
    // The cached lists are read here, on the main thread; only copies travel.
    RefreshInput input{
        m_order,
        m_context.tool().loadOrderTypeList(true, false).value_or(QList<model::OrderType>()),
        m_context.tool().loadInco1List(true, false).value_or(QList<model::Inco1>()),
        m_context.tool().loadTvstzList(true, false).value_or(QList<model::Tvstz>())};
    // Each call takes a new generation, and only a result whose generation is still current is
    // applied. For example, two quick picks start refresh 1 and 2; if 1 finishes after 2, it is
    // dropped. m_refreshing counts computations not yet back and drops for stale results too.
    const quint64 generation = ++m_refreshGeneration;
    ++m_refreshing;
    QPointer<OrderPage1ViewController> self(this);
    // The values are computed on a pool thread. They are posted back queued to the application
    // object, so m_tableViewArray is only written on the main thread.
    QThreadPool::globalInstance()->start([input = std::move(input), generation, self] {
        QHash<QString, QString> values = computeRowValues(input);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [values = std::move(values), generation, self] {
                if (!self)
                    return;
                --self->m_refreshing;
                // An older result must not overwrite a newer one.
                if (generation != self->m_refreshGeneration)
                    return;
                // Only keys present in values are overwritten, and an empty value clears the row
                // back to its prompt.
                for (OrderTableStruct &r : self->m_tableViewArray)
                    if (values.contains(r.key))
                        r.subTitle = values.value(r.key);
                self->reloadTable();
            },
            Qt::QueuedConnection);
    });
}

void OrderPage1ViewController::selectRow(int index)
{
    // An out-of-range index or a row without an action does nothing.
    if (index < 0 || index >= m_tableViewArray.size())
        return;
    if (const auto action = m_tableViewArray.at(index).action)
        runAction(*action);
}

void OrderPage1ViewController::runAction(const QString &action)
{
    // Dispatches on the action name; an unknown name is ignored. The method is virtual so the
    // items screen can add its own actions.
    if (action == QLatin1String("orderTypeAction"))
        orderTypeAction();
    else if (action == QLatin1String("transTypeAction"))
        transTypeAction();
    else if (action == QLatin1String("transTypeRemarkAction"))
        transTypeRemarkAction();
    else if (action == QLatin1String("PreDeliveryLocationAction"))
        preDeliveryLocationAction();
    else if (action == QLatin1String("inco1Action"))
        inco1Action();
    else if (action == QLatin1String("tvstzAction"))
        tvstzAction();
}

void OrderPage1ViewController::orderTypeAction()
{
    // Without allowed types there is nothing to choose, so no wheel opens.
    if (m_orderTypeArray.isEmpty())
        return;
    showRecordPicker(
        this, m_context, localized("選擇訂單類型"), m_orderTypeArray,
        subTitleOf(rowKey("orderType")), [](const model::OrderType &t) { return t.otName; },
        [](model::Order &order, const model::OrderType &t) {
            // auarth is set alongside auart because computeRowValues looks the type name up by
            // auarth.
            order.contract2.auart = t.otCode;
            order.contract2.auarth = t.otCode;
            order.contract2.otName = t.otName;
        });
}

bool OrderPage1ViewController::informWhenEmpty(bool empty)
{
    // A cached list that could not be fetched offers nothing to pick.
    if (empty)
        m_context.alerts().inform(localized("資料錯誤請稍候再試"), QString());
    // Returns its argument, so callers can test and alert in one condition.
    return empty;
}

QString OrderPage1ViewController::subTitleOf(const QString &key) const
{
    // A missing row yields an empty string, which preselects the wheel's first entry.
    const OrderTableStruct *r = row(key);
    return r ? r->subTitle : QString();
}

void OrderPage1ViewController::transTypeAction()
{
    const auto list = m_context.tool().loadTransportList(true, false);
    // A failed load and an empty list are treated alike: an alert and no wheel.
    if (informWhenEmpty(!list || list->isEmpty()))
        return;
    showRecordPicker(
        this, m_context, localized("選擇車船別"), *list, subTitleOf(rowKey("transType")),
        [](const model::Transport &t) { return t.transName; },
        [](model::Order &order, const model::Transport &t) { order.transport = t; });
}

void OrderPage1ViewController::inco1Action()
{
    const auto list = m_context.tool().loadInco1List(true, false);
    if (informWhenEmpty(!list || list->isEmpty()))
        return;
    showRecordPicker(
        this, m_context, localized("選擇交貨方式"), *list, subTitleOf(rowKey("inco1")),
        [](const model::Inco1 &i) { return i.bezei; },
        [](model::Order &order, const model::Inco1 &i) { order.inco1 = i; });
}

void OrderPage1ViewController::tvstzAction()
{
    const auto list = m_context.tool().loadTvstzList(true, false);
    if (informWhenEmpty(!list || list->isEmpty()))
        return;
    // Only vstel changes, while the route fetched by queryShippingPoint stays as it was.
    showRecordPicker(
        this, m_context, localized("選擇裝運點"), *list, subTitleOf(rowKey("tvstz")),
        [](const model::Tvstz &t) { return t.tvstzName; },
        [](model::Order &order, const model::Tvstz &t) { order.orderItem.vstel = t.tvstzId; });
}

void OrderPage1ViewController::showTextAlert(
    const QString &title, const QString &text,
    std::function<void(model::Order &, const QString &)> store)
{
    // The field starts with the current text and is limited by headerTextField. Cancel has no
    // handler, so it leaves the order unchanged.
    const platform::AlertTextField field = headerTextField(text);
    QPointer<OrderPage1ViewController> self(this);
    m_context.alerts().show({title,
                             QString(),
                             {{localized("取消"), platform::AlertButton::Style::Cancel, {}},
                              {localized("確定"), platform::AlertButton::Style::Default,
                               [self, store](const QString &entered) {
                                   if (!self)
                                       return;
                                   // The entered text is stored as given, so confirming an empty
                                   // ysdd leaves that row missing for nextAction.
                                   store(self->m_order, entered);
                                   self->reloadTable();
                                   self->refresh();
                               }}},
                             field});
}

void OrderPage1ViewController::transTypeRemarkAction()
{
    showTextAlert(localized("請輸入車船別備註"), m_order.transportRemark,
                  [](model::Order &order, const QString &text) { order.transportRemark = text; });
}

void OrderPage1ViewController::preDeliveryLocationAction()
{
    showTextAlert(localized("请输入预送地点"), m_order.ysdd,
                  [](model::Order &order, const QString &text) { order.ysdd = text; });
}

void OrderPage1ViewController::nextAction()
{
    // Any choice or enter row still empty blocks going on, and the alert does not name which one.
    if (!missingRows(m_tableViewArray).isEmpty()) {
        m_context.alerts().inform(localized("請輸入完整資訊"), QString());
        return;
    }
    // "GotoPage2Segue"
    m_context.navigator().push(std::make_unique<OrderPage2ViewController>(m_context, this));
}

void OrderPage1ViewController::closeAction()
{
    // Closing uses the same top-of-stack check as the failure alerts.
    leave();
}

} // namespace kova::order
