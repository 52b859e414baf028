/*
 * Keeps the cart's orders, the lines a submission would send, the ids already placed or still
 * awaiting an answer, and the credit figures. Each change of the orders goes through save() to the
 * user data store and then rebuildCartConfirmLines(), which derives the lines and their total and
 * emits cartChanged. beginSubmission() keeps the lines being sent, finishSubmission() drops them
 * together with the orders that were placed, and ids given to markPlaced() take effect at the next
 * rebuild.
 */
#include "OrderCartStore.h"

#include "UserDataStore.h"
#include "model/Numbers.h"
#include "model/Uuid.h"
#include "platform/Logging.h"
#include "store/UserInfo.h"

#include <QDebug>

namespace kova::context {

OrderCartStore::OrderCartStore(const store::UserInfo &userInfo, UserDataStore &userData,
                               QObject *parent)
    : QObject(parent), m_userInfo(userInfo), m_userData(userData)
{
}

void OrderCartStore::setCartOrders(const QList<model::Order> &orders)
{
    m_cartOrders = orders;
    QList<model::OrderConfirm> sending;
    // Sending lines whose order has left the cart are dropped, so only orders still present keep
    // their in-flight ids.
    for (const model::OrderConfirm &line : std::as_const(m_sendingLines))
        if (std::any_of(orders.cbegin(), orders.cend(),
                        [&](const model::Order &o) { return o.orderSeq == line.rootSeq; }))
            sending.append(line);
    m_sendingLines = sending;
    save();
    rebuildCartConfirmLines();
}

void OrderCartStore::save()
{
    m_userData.saveCart(m_cartOrders, m_placedSeqs, m_sendingLines, m_sentAt);
}

void OrderCartStore::beginSubmission(const QList<model::OrderConfirm> &lines, double sentAt)
{
    m_sendingLines = lines;
    m_sentAt = sentAt;
    // Only the sending lines and their time are stored here; the orders are not saved again.
    m_userData.markSending(lines, sentAt);
}

void OrderCartStore::finishSubmission(const QList<model::Order> &remaining)
{
    m_sendingLines.clear();
    m_cartOrders = remaining;
    save();
    // A placed order reopened on its items screen would be placed again with new ids.
    if (remaining.isEmpty())
        setDraft(std::nullopt);
    rebuildCartConfirmLines();
}

void OrderCartStore::setDraft(const std::optional<model::Order> &order)
{
    // An unchanged draft is not written to the store again.
    if (m_draft == order)
        return;
    m_draft = order;
    m_userData.saveDraft(order);
}

void OrderCartStore::restore(const QList<model::Order> &orders, const QSet<QString> &placedSeqs,
                             const QList<model::OrderConfirm> &sendingLines, double sentAt,
                             const std::optional<model::Order> &draft)
{
    m_draft = draft;
    m_placedSeqs = placedSeqs;
    m_sendingLines = sendingLines;
    m_sentAt = sentAt;
    m_cartOrders = orders;
    // Nothing is saved, since these values came from the store; the rebuild still emits
    // cartChanged.
    rebuildCartConfirmLines();
}

void OrderCartStore::rebuildCartConfirmLines()
{
    const QString userName = m_userInfo.userName().value_or(QString());
    QList<model::OrderConfirm> lines;
    for (const model::Order &order : std::as_const(m_cartOrders)) {
        QList<model::OrderConfirm> orderLines = order.createOrderConfirmArray(userName);
        if (!orderLines.isEmpty() && m_placedSeqs.contains(orderLines.first().orderSeq))
            orderLines.first().orderSeq = model::newUuidText();
        qsizetype copy = 0;
        for (const model::OrderConfirm &sent : std::as_const(m_sendingLines)) {
            if (sent.rootSeq != order.orderSeq || m_placedSeqs.contains(sent.orderSeq))
                continue;
            if (copy < orderLines.size())
                orderLines[copy++].orderSeq = sent.orderSeq;
        }
        lines.append(orderLines);
    }
    m_cartConfirmLines = lines;

    float amount = 0;
    for (const model::OrderConfirm &line : std::as_const(m_cartConfirmLines))
        amount += line.lineValue();
    m_cartConfirmAmount = amount;
    emit cartChanged();
}

void OrderCartStore::markPlaced(const QString &orderSeq)
{
    // Empty ids are ignored; the set is read only by the next rebuild and save.
    if (!orderSeq.isEmpty())
        m_placedSeqs.insert(orderSeq);
}

QString OrderCartStore::formattedCartConfirmAmount() const
{
    const QString text = model::currencyText(m_cartConfirmAmount);
    return text.isEmpty() ? QStringLiteral("0.0") : text;
}

void OrderCartStore::setNowOrderValue(float value)
{
    m_nowOrderValue = value;
}

float OrderCartStore::ordersValue(const QList<model::Order> &orders)
{
    float total = 0;
    for (const model::Order &order : orders)
        total += order.cartValue();
    return total;
}

void OrderCartStore::setCreditValue(float value)
{
    // The revision moves even when the value is the same, so clear() also discards a credit reply
    // still in flight.
    ++m_creditRevision;
    m_creditValue = value;
    emit creditValueChanged();
}

void OrderCartStore::clear()
{
    // setCartOrders() comes last, so the save and the cartChanged it causes already see placed ids
    // and sending lines emptied.
    setNowOrderValue(0);
    setCreditValue(0);
    m_placedSeqs.clear();
    m_sendingLines.clear();
    m_draft.reset();
    setCartOrders({});
}

bool OrderCartStore::canAddOrderValue(float added) const
{
    qCDebug(lcCart, "creditValue:%f", double(m_creditValue));
    qCDebug(lcCart, "nowOrderValue:%f", double(m_nowOrderValue));
    qCDebug(lcCart, "newAddValue:%f", double(added));
    // NaN anywhere compares false, so an unreadable value is refused, never let through.
    return m_nowOrderValue + added <= m_creditValue;
}

} // namespace kova::context
