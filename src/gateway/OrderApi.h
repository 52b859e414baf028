#pragma once

#include "GatewayClient.h"
#include "model/Contract2.h"
#include "model/OrderHistory.h"
#include "model/OrderItem.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kova::model {
struct Order;
struct OrderConfirm;
struct OrderCustomer;
} // namespace kova::model
namespace kova::platform {
class Clock;
}
namespace kova::store {
class UserInfo;
}

namespace kova::gateway {

namespace api {
inline constexpr char matnrPrice[] = "ZSD_GET_MATNR_PRICE";
inline constexpr char custContract2[] = "ZSD_GET_CUST_CONTRACT2";
inline constexpr char custContract1[] = "ZSD_GET_CUST_CONTRACT1";
inline constexpr char customerCredit[] = "ZBAPI_GET_CUSTOMER_CREDIT";
inline constexpr char createOrder[] = "ZSD_CREATE_EIP_ORDER2";
inline constexpr char queryOrder[] = "ZSD_QUERY_ORDER";
inline constexpr char salesOrder[] = "ZSD_GET_SALESORDER";
inline constexpr char salesOrderModify[] = "ZSD_SALESORDER_MODIFY";
inline constexpr char sendMail[] = "sendMail";
} // namespace api

// The history query's values; the optional keys are left out when absent.
struct OrderQuery
{
    QString userId;
    std::optional<QString> bukrs; // "pBukrs"
    std::optional<QString> vkorg; // "pWerks"
    QDate begin;
    QDate end;
    std::optional<QString> kunnr; // customer mode
    std::optional<QString> vbeln; // order-number mode
};

// The answer to one submitted line, found by its "orderSeq".
struct LineAnswer
{
    QString orderSeq;
    bool placed = false;   // "returnCode" is "S"
    QString sapOrderNo;    // "otVbeln"
    QString sapOrderError; // "returnMsg"

    bool operator==(const LineAnswer &) const = default;
};

// Parameter dictionaries of the order operations, free of any state so that they
// can be checked on their own.
namespace orderparams {
// Without an order only "userID" and "pVtweg" go out.
QJsonObject matnrPrice(const QString &userId, const model::Order *order);
QJsonObject custContract2(const QString &userId, const QString &kunnr, const QDate &today);
QJsonObject custContract1(const QString &userId, const QString &vbeln);
QJsonObject customerCredit(const QString &userId, const model::OrderCustomer &customer);
QJsonObject createOrder(const QString &userId, const QString &userEmail,
                        const QList<model::OrderConfirm> &lines);
QJsonObject queryOrder(const OrderQuery &query);
QJsonObject salesOrder(const QString &userId, const QString &vbeln);
QJsonObject salesOrderModify(const QString &userId, const QString &vbeln, float quantity);
QJsonObject sendMail(const QJsonArray &sendMailList);
} // namespace orderparams

// The order operations over the gateway client. Each completes once on the main
// thread with the status, unless `receiver` is gone by then.
class OrderApi
{
public:
    using Completion = Done<>;

    OrderApi(GatewayClient &client, const store::UserInfo &userInfo, const platform::Clock &clock)
        : m_client(client), m_userInfo(userInfo), m_clock(clock)
    {
    }

    // The lists below are there only for a success with JSON.
    // The priced materials under "matnrPriceList", each on the order's item as it is now.
    void getMatnrPrice(const model::Order *order, const QObject *receiver,
                       Done<std::optional<QList<model::OrderItem>>> done);
    // The contracts under "custContract2List": a missing list is none, anything but an
    // array is no list at all; entries that are not objects are passed over.
    void getCustContract2(const QString &kunnr, const QObject *receiver,
                          Done<std::optional<QList<model::Contract2>>> done);
    // The contract's materials under "custContract1List", read as the contracts are.
    void getCustContract1(const QString &vbeln, const QObject *receiver,
                          Done<std::optional<QList<model::OrderItem>>> done);
    // The customer's available credit: "pOblig" under "custCredit", 0 when it is missing
    // or not a number.
    void getCustomerCredit(const model::OrderCustomer &customer, const QObject *receiver,
                           Done<float> done);
    // Through the submission guard: a refusal completes at once, with no exchange.
    // The answers under "orderList" (anything but an array answers nothing); entries
    // without an "orderSeq" text are passed over.
    void createOrder(const QList<model::OrderConfirm> &lines, const QObject *receiver,
                     Done<std::optional<QList<LineAnswer>>> done);
    // The orders under "orderList".
    void queryOrder(const OrderQuery &query, const QObject *receiver,
                    Done<std::optional<QList<model::OrderHistory>>> done);
    // The order under "order".
    void getSalesOrder(const QString &vbeln, const QObject *receiver,
                       Done<std::optional<model::OrderHistory>> done);
    void modifySalesOrder(const QString &vbeln, float quantity, const QObject *receiver,
                          Completion done);
    void sendMail(const QJsonArray &sendMailList, const QObject *receiver, Completion done);

private:
    QString userId() const;

    GatewayClient &m_client;
    const store::UserInfo &m_userInfo;
    const platform::Clock &m_clock;
};

} // namespace kova::gateway
