#pragma once

// A logged-in user on the home tab with scripted gateway answers per operation,
// for walking the order screens step by step.

#include "TestPlatform.h"
#include "context/SelectDataViewController.h"
#include "order/ChooseOrderTypeViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderHeaderViewController.h"
#include "order/OrderItemsViewController.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace kova::test {

// The struct owns the TestApp, and its transport's autoReply captures this struct and reads its
// answers hash.
struct OrderFlow
{
    // `dataFolder`: where the user's cart is kept; empty keeps it in memory.
    explicit OrderFlow(const QString &dataFolder = {});

    // Answers by "ApiName"; an operation without an entry stays pending until replied.
    QHash<QString, platform::HttpExchange> answers;
    // Replaces any earlier answer for the same name, since QHash::insert overwrites.
    void answer(const QString &apiName, const QJsonObject &reply);
    // The refusal carries only returnCode and returnMsg, with no list, so screens see SAP's error
    // code instead of "00".
    void refuse(const QString &apiName, const QString &code = QStringLiteral("99"),
                const QString &message = QStringLiteral("SAP 無回應"));
    // Counts every request sent under that name, answered or still pending.
    int requests(const QString &apiName) const;
    // Searches from the newest request backward; null when none was sent under that name.
    const ScriptedTransport::Sent *lastRequest(const QString &apiName) const;

    // Lets replies, and the steps waiting for them, finish.
    void settle();

    order::ChooseOrderTypeViewController *openOrderTypes();
    // Picks customer `row` for a normal order and lands on the header screen.
    order::OrderHeaderViewController *openHeader(int row = 0);
    // Fills the header (transport, place, delivery method) and goes on to the items.
    order::OrderItemsViewController *openItems();
    // On the items screen: picks the first material, enters `quantity` and submits; SAP
    // places every line, numbered from `firstNumber` on. The confirmation stays open.
    order::OrderConfirmViewController *placeFromItems(order::OrderItemsViewController *items,
                                                      const QString &quantity = QStringLiteral("2"),
                                                      int firstNumber = 10000001);
    // The cart's lines will be answered placed, numbered from `firstNumber` on.
    void answerPlaced(int firstNumber);

    // Takes the reply by value and overwrites any returnCode or returnMsg it already had with the
    // success pair.
    static QJsonObject ok(QJsonObject reply);
    static QJsonObject customers();
    static QJsonObject priceList();
    static QJsonObject orderTypes(int normalKinds);

    // Built from the constructor's dataFolder, so an empty folder keeps the cart in memory.
    TestApp app;
};

// Types `steps` one after another into a field with `filter`, as the view proposes them;
// returns the text the field ends with.
inline QString typeInto(const std::function<bool(const QString &)> &filter, QString text,
                        const QStringList &steps)
{
    // A step the filter rejects is dropped and the last accepted text stays; e.g. a digits-only
    // filter, text "" and steps {"1","1a","12"} give "12". No steps return text unchanged.
    for (const QString &proposed : steps)
        if (filter(proposed))
            text = proposed;
    return text;
}

// The header and the items screen both show order-form rows: "key=value" each.
template <typename Screen> QStringList rowValues(const Screen &screen)
{
    QStringList out;
    for (const auto &r : screen.formRows())
        out << r.key + "=" + r.subTitle;
    return out;
}

// The header's rows as "key=value", without the seller, which is the user's own.
inline QStringList headerValues(const order::OrderHeaderViewController &header)
{
    QStringList out;
    // Only the row keyed "seller" is skipped; every other row keeps the order formRows gives.
    for (const order::OrderTableStruct &r : header.formRows())
        if (r.key != QLatin1String("seller"))
            out << r.key + "=" + r.subTitle;
    return out;
}

// A pick list's rows as "title|detail".
inline QStringList pickTitles(context::SelectDataViewController *pick)
{
    QStringList out;
    const QAbstractItemModel *rows = pick->rows();
    // Roles are found by name; QHash::key yields 0 (Qt::DisplayRole) if a name is absent.
    const QHash<int, QByteArray> roles = rows->roleNames();
    for (int row = 0; row < rows->rowCount(); ++row)
        out << rows->index(row, 0).data(roles.key("title")).toString() + "|" +
                   rows->index(row, 0).data(roles.key("detail")).toString();
    return out;
}

namespace {
// A bare root screen, so the navigator has something under the pushed order screens.
class HomeStandIn : public platform::ViewController
{
public:
    QString viewName() const override { return QStringLiteral("EmptyTabView"); }
};
} // namespace

inline QJsonObject OrderFlow::ok(QJsonObject reply)
{
    reply.insert("returnCode", "00");
    reply.insert("returnMsg", "OK");
    return reply;
}

inline QJsonObject OrderFlow::customers()
{
    // All three customers share sales org 1100, matching the user's vkorg set in the constructor.
    const auto customer = [](const char *kunnr, const char *name) {
        return QJsonObject{{"kunnr", kunnr},
                           {"name1", name},
                           {"vkorg", "1100"},
                           {"bzirk", "B01"},
                           {"bukrs", "1000"}};
    };
    return ok(
        {{"custList", QJsonArray{customer("C0001", "台北建設"), customer("C0002", "Kova Build"),
                                 customer("C1002", "新竹營造")}}});
}

inline QJsonObject OrderFlow::priceList()
{
    // One price comes as the string "352.5" while the others are numbers.
    return ok(
        {{"matnrPriceList",
          QJsonArray{QJsonObject{{"matnr", "M-100"}, {"maktx", "水泥50kg"}, {"kbetr", 100}},
                     QJsonObject{{"matnr", "M-200"}, {"maktx", "水泥袋裝"}, {"kbetr", "352.5"}},
                     QJsonObject{{"matnr", "X-300"}, {"maktx", "Bulk cement"}, {"kbetr", 80}}}}});
}

inline QJsonObject OrderFlow::orderTypes(int normalKinds)
{
    // The contract kind is always first; normal kinds follow, capped at the three codes below.
    QJsonArray list{QJsonObject{{"otCode", "ZK01"}, {"otName", "合約訂單"}, {"orderType", "2"}}};
    const QStringList codes{"ZOR1", "ZOR2", "ZOR3"};
    const QStringList names{"一般訂單", "急單", "樣品單"};
    // E.g. orderTypes(2) lists ZK01, ZOR1, ZOR2; orderTypes(5) stops after ZOR3; zero or less adds
    // none.
    for (int i = 0; i < normalKinds && i < codes.size(); ++i)
        list.append(QJsonObject{
            {"otCode", codes[i]}, {"otName", names[i]}, {"orderType", "1"}, {"bukrs", "1000"}});
    return ok({{"orderTypeList", list}});
}

inline OrderFlow::OrderFlow(const QString &dataFolder) : app(dataFolder)
{
    // The stored user id and name are what a logged-in session reads back.
    app.secureStore.entries = {{"userId", "E10001"}, {"userName", "王小明"}};
    app.context->userInfo().bukrsName = QStringLiteral("科瓦水泥");
    app.context->userInfo().vkorg = QStringLiteral("1100");
    // Only the list and lookup operations are answered here; ZSD_CREATE_EIP_ORDER2 stays pending
    // until answerPlaced.
    answer("orderTypeList", orderTypes(2));
    answer("transportList",
           ok({{"transportList",
                QJsonArray{QJsonObject{{"transID", "T1"}, {"transName", "自備車"}},
                           QJsonObject{{"transID", "T2"}, {"transName", "公司車"}}}}}));
    answer("inco1List",
           ok({{"inco1List", QJsonArray{QJsonObject{{"inco1", "01"}, {"bezei", "工廠交貨"}},
                                        QJsonObject{{"inco1", "02"}, {"bezei", "送到工地"}}}}}));
    answer(
        "getTvstzList",
        ok({{"list",
             QJsonArray{
                 QJsonObject{{"vkorg", "1100"}, {"tvstzId", "V100"}, {"tvstzName", "台北廠"}},
                 QJsonObject{{"vkorg", "1100"}, {"tvstzId", "V200"}, {"tvstzName", "高雄廠"}}}}}));
    answer(
        "getNoticeGroupUserList",
        ok({{"list", QJsonArray{QJsonObject{
                         {"userID", "N1"}, {"nachn", "林"}, {"vorna", "主管"}, {"type", "1"}}}}}));
    answer("clientList", customers());
    answer("ZBAPI_GET_CUSTOMER_CREDIT", ok({{"custCredit", QJsonObject{{"pOblig", 5000}}}}));
    answer("ZSD_GET_TVSTZ", ok({{"tvstz", QJsonObject{{"vstel", "V100"}, {"route", "R01"}}}}));
    answer("ZSD_GET_MATNR_PRICE", priceList());
    // Answers are looked up by API name when each request is sent; a name with no entry returns
    // nullopt and the request waits.
    app.transport.autoReply =
        [this](const ScriptedTransport::Sent &sent) -> std::optional<platform::HttpExchange> {
        const QString name = sent.apiName();
        if (answers.contains(name))
            return answers.value(name);
        return std::nullopt;
    };
    // The root is set last, after the answers, so anything it loads is answered.
    app.navigator.setRoot(std::make_unique<HomeStandIn>());
}

inline void OrderFlow::answer(const QString &apiName, const QJsonObject &reply)
{
    answers.insert(apiName, ScriptedTransport::json(reply));
}

inline void OrderFlow::refuse(const QString &apiName, const QString &code, const QString &message)
{
    answers.insert(apiName,
                   ScriptedTransport::json({{"returnCode", code}, {"returnMsg", message}}));
}

inline int OrderFlow::requests(const QString &apiName) const
{
    int n = 0;
    for (const auto &s : app.transport.sent)
        n += s.apiName() == apiName ? 1 : 0;
    return n;
}

inline const ScriptedTransport::Sent *OrderFlow::lastRequest(const QString &apiName) const
{
    for (auto it = app.transport.sent.rbegin(); it != app.transport.sent.rend(); ++it)
        if (it->apiName() == apiName)
            return &*it;
    return nullptr;
}

inline void OrderFlow::settle()
{
    // Three fixed passes of drainEvents rather than one, so work queued during a pass gets a later
    // pass.
    for (int i = 0; i < 3; ++i)
        drainEvents();
}

inline order::ChooseOrderTypeViewController *OrderFlow::openOrderTypes()
{
    app.navigator.push(std::make_unique<order::ChooseOrderTypeViewController>(*app.context));
    settle();
    return qobject_cast<order::ChooseOrderTypeViewController *>(
        app.navigator.visibleStack().value(1));
}

inline order::OrderHeaderViewController *OrderFlow::openHeader(int row)
{
    order::ChooseOrderTypeViewController *types = openOrderTypes();
    if (!types)
        return nullptr;
    // Opens the customer pick on top of the order-type screen.
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(app.navigator.top());
    if (!pick)
        return nullptr;
    // Row 0 is C0001 台北建設 from customers().
    pick->selectRow(row);
    settle();
    return qobject_cast<order::OrderHeaderViewController *>(app.navigator.top());
}

inline order::OrderItemsViewController *OrderFlow::openItems()
{
    order::OrderHeaderViewController *header = openHeader();
    if (!header)
        return nullptr;
    header->selectRow(2); // 車船別, once its list is in
    settle();
    // Picks the first entry, T1 自備車, which is why the settle above must let the list arrive first.
    app.pickers.pick(0);
    header->selectRow(4); // 预送地点
    // Answers the place row's text alert with 確定 and the given address.
    app.alerts.tap("確定", "台北市信義路");
    header->selectRow(5); // 交貨方式
    settle();
    // First delivery method, 01 工廠交貨.
    app.pickers.pick(0);
    settle();
    header->nextAction();
    settle();
    return qobject_cast<order::OrderItemsViewController *>(app.navigator.top());
}

inline void OrderFlow::answerPlaced(int firstNumber)
{
    QJsonArray placed;
    // Reads the cart's lines at call time; each echoes its orderSeq with returnCode "S". Two lines
    // from 10000001 get "10000001" and "10000002"; an empty cart gives an empty orderList.
    for (const auto &line : app.context->cart().cartConfirmLines())
        placed.append(QJsonObject{{"orderSeq", line.orderSeq},
                                  {"returnCode", "S"},
                                  {"otVbeln", QString::number(firstNumber++)}});
    answer("ZSD_CREATE_EIP_ORDER2", ok({{"orderList", placed}}));
}

inline order::OrderConfirmViewController *
OrderFlow::placeFromItems(order::OrderItemsViewController *items, const QString &quantity,
                          int firstNumber)
{
    if (!items)
        return nullptr;
    // Row 0 opens the material pick; its row 0 is M-100 水泥50kg at 100.
    items->selectRow(0);
    auto *pick = qobject_cast<context::SelectDataViewController *>(app.navigator.top());
    if (!pick)
        return nullptr;
    pick->selectRow(0);
    settle();
    // Row 3 is the quantity, whose alert gets `quantity`.
    items->selectRow(3);
    app.alerts.tap("確定", quantity);
    items->orderAction();
    settle();
    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(app.navigator.top());
    if (!confirm)
        return nullptr;
    // Must come after the confirmation holds the cart's lines and before its orderAction, since
    // the create request is answered when sent.
    answerPlaced(firstNumber);
    confirm->orderAction();
    settle();
    return confirm;
}

} // namespace kova::test
