/*
 * Shows one order-history entry as title and subtitle rows and offers three actions: changing its
 * ordered quantity, closing it at the delivered quantity, and starting a new order from it. Both
 * changes go through change(), which posts modifySalesOrder. After the success alert is confirmed,
 * reload() fetches the order again, rebuilds the rows and marks the screen, so that leaving it
 * reruns the parent list's query.
 */
#include "OrderHistoryDetailViewController.h"

#include "context/AppContext.h"
#include "gateway/ApiStatus.h"
#include "gateway/OrderApi.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"

#include <QPointer>

namespace kova::history {

OrderHistoryDetailViewController::OrderHistoryDetailViewController(
    context::AppContext &context, const model::OrderHistory &order,
    std::function<void()> parentQuery, QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress()), m_orderHistory(order),
      m_parentQuery(std::move(parentQuery))
{
    // The rows are built here so the model is filled before the view loads; reload() rebuilds them
    // from the fetched order.
    buildRows();
}

void OrderHistoryDetailViewController::loaded()
{
    setTitle(localized("訂單查詢"));
}

void OrderHistoryDetailViewController::didDisappear()
{
    // After a change the list behind shows the order as SAP has it now.
    if (m_isModifyOrClose && m_parentQuery)
        m_parentQuery();
}

void OrderHistoryDetailViewController::buildRows()
{
    const model::OrderHistory &o = m_orderHistory;
    // When currencyText gives nothing for the price, the plain number is shown instead.
    const QString price = model::currencyText(o.cmpre);
    m_tableArray = {
        {localized("開單日期"), o.audat, {}, {}},
        {localized("訂單編號"), o.vbeln, {}, {}},
        {localized("營業所名稱"), o.name2, {}, {}},
        {localized("客戶名稱"), o.name3, {}, {}},
        {localized("客戶代號"), o.kunnr, {}, {}},
        {localized("品項"), o.arktx, {}, {}},
        {localized("單價"), price.isEmpty() ? QString::number(o.cmpre) : price, {}, {}},
        {localized("開單數量"), model::floatText(o.kwmeng), {}, {}},
        {localized("已發數量"), model::floatText(o.fkimg), {}, {}},
        {localized("剩餘數量"), model::floatText(o.fkimg1), {}, {}},
    };
    QList<platform::Row<RowRole>> rows;
    // Each row carries the title and subtitle, with an absent one shown as empty text.
    for (const TableViewActionStruct &r : std::as_const(m_tableArray))
        rows.append({{RowRole::Title, r.title.value_or(QString())},
                     {RowRole::SubTitle, r.subTitle.value_or(QString())}});
    m_rows.setRows(rows);
}

void OrderHistoryDetailViewController::modifyOrderAction()
{
    platform::AlertTextField field;
    field.text = model::floatText(m_orderHistory.kwmeng);
    field.numeric = true;
    // The alert can outlive this screen; the QPointer turns a button press after that into
    // nothing.
    QPointer<OrderHistoryDetailViewController> self(this);
    m_context.alerts().show({localized("請輸入开单數量"),
                             QString(),
                             {{localized("確定"), platform::AlertButton::Style::Default,
                               [self](const QString &text) {
                                   if (self)
                                       self->quantityEntered(text);
                               }},
                              {localized("取消"), platform::AlertButton::Style::Cancel, {}}},
                             field});
}

void OrderHistoryDetailViewController::quantityEntered(const QString &text)
{
    const std::optional<float> quantity = model::parseFloat(text);
    if (!quantity) {
        m_context.alerts().inform(localized("無法辨識數字"), localized("請輸入數字"));
        return;
    }
    // The new quantity must not fall below what is already delivered: with 5 delivered, 4 is
    // refused and 5 is sent.
    if (*quantity < m_orderHistory.fkimg) {
        m_context.alerts().inform(localized("开单數量不能低于已发数量"), QString());
        return;
    }
    change(*quantity, localized("修改成功"), localized("修改失败"));
}

void OrderHistoryDetailViewController::closeOrderAction()
{
    QPointer<OrderHistoryDetailViewController> self(this);
    m_context.alerts().show({localized("关闭订单"),
                             QString(),
                             {{localized("確定"), platform::AlertButton::Style::Destructive,
                               [self](const QString &) {
                                   // Closing keeps what was delivered and no more.
                                   if (self)
                                       self->change(self->m_orderHistory.fkimg,
                                                    localized("关闭成功"), localized("关闭失败"));
                               }},
                              {localized("取消"), platform::AlertButton::Style::Cancel, {}}},
                             {}});
}

void OrderHistoryDetailViewController::repeatOrderAction()
{
    const model::OrderHistory &o = m_orderHistory;
    // Starts from the header last remembered for this customer, or from an empty order when there
    // is none, then overwrites the customer and item with the history entry's values.
    model::Order source = m_context.rememberedHeader(o.kunnr).value_or(model::Order());
    source.orderCustomer.kunnr = o.kunnr;
    source.orderCustomer.name1 = o.name3;
    // The remembered order's material number holds only when it is this material.
    if (source.orderItem.maktx != o.arktx)
        source.orderItem.matnr.clear();
    source.orderItem.maktx = o.arktx;
    source.orderItem.orderNumber = o.kwmeng;
    m_context.routes().repeatOrder(source);
}

void OrderHistoryDetailViewController::change(float quantity, const QString &successTitle,
                                              const QString &failureTitle)
{
    m_busy.show(localized("送出中…"));
    QPointer<OrderHistoryDetailViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .modifySalesOrder(m_orderHistory.vbeln, quantity, this,
                          [self, successTitle, failureTitle](const gateway::Reply<> &reply) {
                              const gateway::ApiStatus &status = reply.status;
                              self->m_busy.dismiss();
                              // A change counts as done only when the status is a success and
                              // carries a reply body; otherwise the failure title is shown with
                              // the status message.
                              if (status.isSuccess && status.returnJson)
                                  self->m_context.alerts().show(
                                      {successTitle,
                                       status.message,
                                       {{localized("確定"), platform::AlertButton::Style::Cancel,
                                         [self](const QString &) {
                                             // Only confirming the success alert fetches the order
                                             // again.
                                             if (self)
                                                 self->reload();
                                         }}},
                                       {}});
                              else
                                  self->m_context.alerts().inform(failureTitle, status.message);
                          });
}

void OrderHistoryDetailViewController::reload()
{
    // The flag is set before the fetch, so even a failed reload makes leaving the screen rerun the
    // list query.
    m_isModifyOrClose = true;
    m_busy.show(localized("讀取訂單中…"));
    QPointer<OrderHistoryDetailViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .getSalesOrder(m_orderHistory.vbeln, this, [self](const auto &reply) {
            self->m_busy.dismiss();
            if (reply.value) {
                // On failure, the old values and rows stay as they were.
                self->m_orderHistory = *reply.value;
                self->buildRows();
            } else {
                self->m_context.alerts().inform(localized("加载失败"), reply.status.message);
            }
        });
}

} // namespace kova::history
