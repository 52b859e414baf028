/*
 * Builds the parameter objects for the order operations and sends each through the gateway client
 * under its operation name, with a decoder that turns the interpreted reply into a typed result.
 * The `orderparams` functions are pure. `OrderApi` adds the user id from the stored user info and,
 * for contracts, today's date from the clock. `listUnder` and `lineAnswers` pull lists out of the
 * reply JSON and return nothing when the status carries no JSON. Order creation goes out as a
 * submission envelope under the submission call kind rather than through
 * `orderparams::createOrder`.
 */
#include "OrderApi.h"

#include "SubmissionWriter.h"

#include "model/JsonRead.h"
#include "model/Numbers.h"
#include "model/Order.h"
#include "model/OrderConfirm.h"
#include "model/OrderCustomer.h"
#include "platform/Clock.h"
#include "store/UserInfo.h"

namespace kova::gateway {

namespace orderparams {

namespace {
const QString userIdKey = QStringLiteral("userID");
}

// The order's fields are copied as they stand, so an empty field still goes out as its key with an
// empty string.
QJsonObject matnrPrice(const QString &userId, const model::Order *order)
{
    QJsonObject params{{userIdKey, userId}, {QStringLiteral("pVtweg"), QStringLiteral("10")}};
    if (order) {
        params.insert(QStringLiteral("pVkorg"), order->contract2.vkorg);
        params.insert(QStringLiteral("pBzirk"), order->orderItem.bzirk);
        params.insert(QStringLiteral("pInco1"), order->inco1.inco1);
        params.insert(QStringLiteral("pInco2"), order->inco2.inco2);
        params.insert(QStringLiteral("pAuart"), order->contract2.auarth);
    }
    return params;
}

QJsonObject custContract2(const QString &userId, const QString &kunnr, const QDate &today)
{
    // Today is passed in rather than read here, so the dictionary depends on nothing but its
    // arguments; the date goes out with slashes, unlike the eight plain digits of `queryOrder`.
    return {{userIdKey, userId},
            {QStringLiteral("pAuart"), QStringLiteral("*")},
            {QStringLiteral("pGueen"), today.toString(QStringLiteral("yyyy/MM/dd"))},
            {QStringLiteral("pKunnr"), kunnr}};
}

QJsonObject custContract1(const QString &userId, const QString &vbeln)
{
    return {{userIdKey, userId}, {QStringLiteral("pVbeln"), vbeln}};
}

QJsonObject customerCredit(const QString &userId, const model::OrderCustomer &customer)
{
    return {{userIdKey, userId},
            {QStringLiteral("pKunnr"), customer.kunnr},
            {QStringLiteral("pKkber"), customer.bukrs}};
}

// Each line is serialized with the same user id and email, in list order; an empty list sends an
// empty "eipOrder2List".
QJsonObject createOrder(const QString &userId, const QString &userEmail,
                        const QList<model::OrderConfirm> &lines)
{
    QJsonArray list;
    for (const model::OrderConfirm &line : lines)
        list.append(line.toRequestJson(userId, userEmail));
    return {{userIdKey, userId}, {QStringLiteral("eipOrder2List"), list}};
}

QJsonObject queryOrder(const OrderQuery &query)
{
    // An invalid `QDate` formats as an empty string, so an unset begin or end still sends its key,
    // empty.
    const QString eightDigits = QStringLiteral("yyyyMMdd");
    QJsonObject params{{userIdKey, query.userId},
                       {QStringLiteral("pBegdat"), query.begin.toString(eightDigits)},
                       {QStringLiteral("pEnddat"), query.end.toString(eightDigits)}};
    // An optional that is set but holds an empty string is still sent; only an unset one is left
    // out. `vkorg` goes out under "pWerks".
    if (query.bukrs)
        params.insert(QStringLiteral("pBukrs"), *query.bukrs);
    if (query.vkorg)
        params.insert(QStringLiteral("pWerks"), *query.vkorg);
    if (query.kunnr)
        params.insert(QStringLiteral("pKunnr"), *query.kunnr);
    if (query.vbeln)
        params.insert(QStringLiteral("pVbeln"), *query.vbeln);
    return params;
}

QJsonObject salesOrder(const QString &userId, const QString &vbeln)
{
    return {{QStringLiteral("pVbeln"), vbeln}, {userIdKey, userId}};
}

QJsonObject salesOrderModify(const QString &userId, const QString &vbeln, float quantity)
{
    // The quantity travels as text produced by `model::floatText`, not as a JSON number.
    return {{QStringLiteral("iVbeln"), vbeln},
            {QStringLiteral("iLfimg"), model::floatText(quantity)},
            {userIdKey, userId}};
}

QJsonObject sendMail(const QJsonArray &sendMailList)
{
    return {{QStringLiteral("sendMailList"), sendMailList}};
}

} // namespace orderparams

namespace {

enum class Shape {
    Loose,  // whatever is under the key is taken as an array, every entry read
    Checked // a missing list is empty, a list that is not an array none; objects only
};

// With Loose, `toArray()` turns a missing or non-array value into an empty list, and every entry
// is read, objects or not. With Checked, a missing key also gives an empty list, but a present
// non-array gives nullopt, and non-object entries are skipped. For example, {"k":{}} gives an
// empty list under Loose and nullopt under Checked.
template <typename Item, typename Read>
std::optional<QList<Item>> listUnder(const ApiStatus &status, const char *key, Shape shape,
                                     Read read)
{
    if (!status.returnJson)
        return std::nullopt;
    const QJsonValue list = status.object().value(QLatin1String(key));
    if (shape == Shape::Checked && !list.isUndefined() && !list.isArray())
        return std::nullopt;
    QList<Item> items;
    for (const QJsonValue &entry : list.toArray()) {
        if (shape == Shape::Checked && !entry.isObject())
            continue;
        items.append(read(entry));
    }
    return items;
}

// An entry is kept only if its "orderSeq" is a non-empty string. `placed` is true only for the
// exact string "S". A missing or non-string "otVbeln" or "returnMsg" becomes an empty string. A
// non-array "orderList" yields an empty list, not nullopt.
std::optional<QList<LineAnswer>> lineAnswers(const ApiStatus &status)
{
    if (!status.returnJson)
        return std::nullopt;
    QList<LineAnswer> answers;
    for (const QJsonValue &answer : status.object().value(QLatin1String("orderList")).toArray()) {
        const QJsonObject entry = answer.toObject();
        const QJsonValue seq = entry.value(QLatin1String("orderSeq"));
        if (!seq.isString() || seq.toString().isEmpty())
            continue;
        const QJsonValue code = entry.value(QLatin1String("returnCode"));
        answers.append({seq.toString(), code.isString() && code.toString() == QLatin1String("S"),
                        entry.value(QLatin1String("otVbeln")).toString(),
                        entry.value(QLatin1String("returnMsg")).toString()});
    }
    return answers;
}

} // namespace

// Read from the user info on every call, so a change of login takes effect on the next request.
QString OrderApi::userId() const
{
    return m_userInfo.userIdOrEmpty();
}

void OrderApi::getMatnrPrice(const model::Order *order, const QObject *receiver,
                             Done<std::optional<QList<model::OrderItem>>> done)
{
    // The decoder captures its own copy of the item, so it never reads `*order` when the reply
    // arrives later. Without an order, the prices are laid onto a default `OrderItem`.
    const model::OrderItem base = order ? order->orderItem : model::OrderItem();
    m_client.call(QLatin1String(api::matnrPrice), orderparams::matnrPrice(userId(), order),
                  receiver, decoded(std::move(done), [base](const ApiStatus &status) {
                      return listUnder<model::OrderItem>(
                          status, "matnrPriceList", Shape::Loose, [&base](const QJsonValue &e) {
                              return model::OrderItem::fromPriceJson(base, e);
                          });
                  }));
}

void OrderApi::getCustContract2(const QString &kunnr, const QObject *receiver,
                                Done<std::optional<QList<model::Contract2>>> done)
{
    // The date is taken when the request is made, not when the reply comes back.
    m_client.call(QLatin1String(api::custContract2),
                  orderparams::custContract2(userId(), kunnr, m_clock.now().date()), receiver,
                  decoded(std::move(done), [](const ApiStatus &status) {
                      return listUnder<model::Contract2>(
                          status, "custContract2List", Shape::Checked, &model::Contract2::fromJson);
                  }));
}

void OrderApi::getCustContract1(const QString &vbeln, const QObject *receiver,
                                Done<std::optional<QList<model::OrderItem>>> done)
{
    m_client.call(QLatin1String(api::custContract1), orderparams::custContract1(userId(), vbeln),
                  receiver, decoded(std::move(done), [](const ApiStatus &status) {
                      return listUnder<model::OrderItem>(
                          status, "custContract1List", Shape::Checked, &model::OrderItem::fromJson);
                  }));
}

void OrderApi::getCustomerCredit(const model::OrderCustomer &customer, const QObject *receiver,
                                 Done<float> done)
{
    m_client.call(QLatin1String(api::customerCredit),
                  orderparams::customerCredit(userId(), customer), receiver,
                  decoded(std::move(done), [](const ApiStatus &status) {
                      // This runs even when the status carries no JSON: `object()` is then empty,
                      // and so is "custCredit".
                      const QJsonObject credit =
                          status.object().value(QLatin1String("custCredit")).toObject();
                      return model::toFloat(model::numberValue(credit, QLatin1String("pOblig")));
                  }));
}

void OrderApi::createOrder(const QList<model::OrderConfirm> &lines, const QObject *receiver,
                           Done<std::optional<QList<LineAnswer>>> done)
{
    // As a submission the call goes through the guard, at most once; the envelope is
    // written directly, a 600-line order being the largest request the app sends.
    m_client.callWithEnvelope(
        QLatin1String(api::createOrder),
        submissionEnvelope(userId(), m_userInfo.email.value_or(QString()), lines), receiver,
        decoded(std::move(done), &lineAnswers), {.kind = CallOptions::Kind::OrderSubmission});
}

void OrderApi::queryOrder(const OrderQuery &query, const QObject *receiver,
                          Done<std::optional<QList<model::OrderHistory>>> done)
{
    m_client.call(QLatin1String(api::queryOrder), orderparams::queryOrder(query), receiver,
                  decoded(std::move(done), [](const ApiStatus &status) {
                      // Loose: a non-array "orderList" gives an empty history list rather than
                      // nullopt.
                      return listUnder<model::OrderHistory>(status, "orderList", Shape::Loose,
                                                            &model::OrderHistory::fromJson);
                  }));
}

void OrderApi::getSalesOrder(const QString &vbeln, const QObject *receiver,
                             Done<std::optional<model::OrderHistory>> done)
{
    m_client.call(QLatin1String(api::salesOrder), orderparams::salesOrder(userId(), vbeln),
                  receiver, decoded(std::move(done), [](const ApiStatus &status) {
                      // Whenever JSON is present a value is produced, even if "order" is missing;
                      // `fromJson` then receives an undefined value.
                      return status.returnJson ? std::optional(model::OrderHistory::fromJson(
                                                     status.object().value(QLatin1String("order"))))
                                               : std::nullopt;
                  }));
}

void OrderApi::modifySalesOrder(const QString &vbeln, float quantity, const QObject *receiver,
                                Completion done)
{
    // Only the status comes back; the reply's content is not read.
    m_client.call(QLatin1String(api::salesOrderModify),
                  orderparams::salesOrderModify(userId(), vbeln, quantity), receiver,
                  statusOnly(std::move(done)));
}

void OrderApi::sendMail(const QJsonArray &sendMailList, const QObject *receiver, Completion done)
{
    m_client.call(QLatin1String(api::sendMail), orderparams::sendMail(sendMailList), receiver,
                  statusOnly(std::move(done)));
}

} // namespace kova::gateway
