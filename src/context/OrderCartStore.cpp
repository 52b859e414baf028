#include "OrderCartStore.h"

#include "model/Numbers.h"
#include "model/Uuid.h"
#include "platform/Logging.h"
#include "store/UserInfo.h"

#include <QDebug>

namespace kova::context {

OrderCartStore::OrderCartStore(const store::UserInfo &userInfo, QObject *parent)
    : QObject(parent), m_userInfo(userInfo)
{
}

void OrderCartStore::setCartOrders(const QList<model::Order> &orders)
{
    m_cartOrders = orders;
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
    ++m_creditRevision;
    m_creditValue = value;
    emit creditValueChanged();
}

void OrderCartStore::clear()
{
    setNowOrderValue(0);
    setCreditValue(0);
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
