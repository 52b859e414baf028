#pragma once

#include "model/Order.h"
#include "model/OrderConfirm.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

namespace kova::store {
class UserInfo;
}

namespace kova::context {

class UserDataStore;

// The order cart: the orders being entered, the confirmation lines derived from
// them, and the credit values the credit check works with. Main thread only.
class OrderCartStore : public QObject
{
    Q_OBJECT

public:
    // Every change of the orders is written to `userData` before anyone is told of it.
    OrderCartStore(const store::UserInfo &userInfo, UserDataStore &userData,
                   QObject *parent = nullptr);

    // The orders in the order they were added.
    const QList<model::Order> &cartOrders() const { return m_cartOrders; }
    // Replaces the orders and rebuilds the derived lines at once, so the lines can
    // never describe an older cart than the one shown.
    void setCartOrders(const QList<model::Order> &orders);

    // What a submission would send: every order's lines, one per copy, in cart order.
    const QList<model::OrderConfirm> &cartConfirmLines() const { return m_cartConfirmLines; }
    // Sum of kbetr × kwmeng over the lines; a line whose texts are not numbers adds 0.
    float cartConfirmAmount() const { return m_cartConfirmAmount; }
    void rebuildCartConfirmLines();

    // A line SAP placed spends its orderSeq: the gateway answers a spent id with the
    // first placement's result, so a later line that reused it (an order whose first
    // copy was placed and which goes back to the cart for its failed copies) would be
    // reported placed without being placed. Such an order's first line gets a new id;
    // an id whose outcome is unknown (lost reply) stays, so resending it is harmless.
    void markPlaced(const QString &orderSeq);
    // A submission of `lines` is about to leave: they are kept as sending until
    // finishSubmission(), so a submission cut short is settled with the same ids.
    void beginSubmission(const QList<model::OrderConfirm> &lines, double sentAt);
    // Its answer was read: the cart is what was not placed, nothing is in doubt; when
    // everything was placed, no normal order is left open either.
    void finishSubmission(const QList<model::Order> &remaining);
    // Lines sent whose answer was never read. Until they are settled, the lines made
    // from their orders keep their ids: SAP answers a known id with what it did, a new
    // id for a copy already placed would place it again.
    // An order taken out of the cart takes its lines with it: the user chose not to
    // place it.
    const QList<model::OrderConfirm> &sendingLines() const { return m_sendingLines; }
    double sentAt() const { return m_sentAt; }

    // The normal order being entered on its header and items screens, kept as each
    // field changes; none when no such order is open.
    const std::optional<model::Order> &draft() const { return m_draft; }
    void setDraft(const std::optional<model::Order> &order);

    // The cart, placed ids, sending lines and normal order kept for the user who logs in.
    void restore(const QList<model::Order> &orders, const QSet<QString> &placedSeqs,
                 const QList<model::OrderConfirm> &sendingLines, double sentAt,
                 const std::optional<model::Order> &draft);

    // cartConfirmAmount as "zh_Hans_CN" money, "0.0" when it cannot be formatted.
    QString formattedCartConfirmAmount() const;

    // The cart's value as the cart screen last showed it.
    float nowOrderValue() const { return m_nowOrderValue; }
    void setNowOrderValue(float value);
    // price × quantity × copies over the orders, summed in order (all in float).
    static float ordersValue(const QList<model::Order> &orders);

    // The customer's available credit.
    float creditValue() const { return m_creditValue; }
    void setCreditValue(float value);
    // Bumped by every write of creditValue: a credit reply started under an older
    // revision belongs to an earlier customer pick and must not overwrite it.
    quint64 creditRevision() const { return m_creditRevision; }

    // Logout: no orders, lines or credit values stay in memory for the next user (what
    // is kept on the device stays with its user). A credit reply still on its way is
    // dropped (the credit revision moves on).
    void clear();

    // The credit check: nowOrderValue + added ≤ creditValue (equality passes).
    bool canAddOrderValue(float added) const;

signals:
    void cartChanged();
    void creditValueChanged();

private:
    void save();

    const store::UserInfo &m_userInfo;
    UserDataStore &m_userData;
    QList<model::Order> m_cartOrders;
    QList<model::OrderConfirm> m_sendingLines;
    double m_sentAt = 0;
    std::optional<model::Order> m_draft;
    QList<model::OrderConfirm> m_cartConfirmLines;
    QSet<QString> m_placedSeqs;
    float m_cartConfirmAmount = 0;
    float m_nowOrderValue = 0;
    float m_creditValue = 0;
    quint64 m_creditRevision = 0;
};

} // namespace kova::context
