// The order submission request for 20 orders of 30 copies (600 lines): our path
// (OrderConfirm request form, parameters, compact envelope) against the same JSON
// built directly from plain strings and written with QJsonDocument::Compact. A
// second ratio also counts rebuilding the cart's lines from its orders. Time is the
// best of several runs; prints the ratios and asserts nothing about time.

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <utility>

#include "gateway/GatewayClient.h"
#include "gateway/OrderApi.h"
#include "model/Order.h"
#include "order/OrderCartStore.h"
#include "platform/SecureStore.h"
#include "store/UserInfo.h"

using namespace kova;

namespace {

constexpr int orderCount = 20;
constexpr int copies = 30;
constexpr int repetitions = 20;
constexpr int timedRuns = 7;

const QString userId = QStringLiteral("E10001");
const QString userEmail = QStringLiteral("demo@kova.example");

class FixedStore final : public platform::SecureStore
{
public:
    std::optional<QString> value(const QString &service) const override
    {
        return service == QLatin1String("userName")
                   ? std::optional<QString>(QStringLiteral("王小明"))
                   : std::nullopt;
    }
    void setValue(const QString &, const std::optional<QString> &) override {}
    QString describe() const override { return QStringLiteral("bench"); }
};

QList<model::Order> makeOrders()
{
    QList<model::Order> orders;
    for (int i = 0; i < orderCount; ++i) {
        model::Order order;
        order.orderCustomer.kunnr = QStringLiteral("1%1").arg(i + 1, 9, 10, QChar(u'0'));
        order.orderCustomer.name1 = QStringLiteral("台北建材行第%1分店").arg(i + 1);
        order.orderCustomer.bzirk = QStringLiteral("TW01");
        order.contract2.vkorg = QStringLiteral("1100");
        order.contract2.auarth = QStringLiteral("ZOR");
        order.contract2.vbeln = QStringLiteral("40%1").arg(i, 6, 10, QChar(u'0'));
        order.transport = {QStringLiteral("T1"), QStringLiteral("散裝車")};
        order.transportRemark = QStringLiteral("早上送達");
        order.ysdd = QStringLiteral("工地 %1 號門").arg(i);
        order.inco1 = {QStringLiteral("FOB"), QStringLiteral("自取")};
        order.inco2.inco2 = QStringLiteral("000");
        order.orderItem.matnr = QStringLiteral("M-%1").arg(425 + i);
        order.orderItem.maktx = QStringLiteral("水泥 %1 散裝").arg(425 + i);
        order.orderItem.werks = QStringLiteral("1100");
        order.orderItem.zterm = QStringLiteral("0001");
        order.orderItem.vstel = QStringLiteral("1101");
        order.orderItem.route = QStringLiteral("R01");
        order.orderItem.price = 352.5f + float(i);
        order.orderItem.orderNumber = 30;
        order.orderPage = copies;
        orders.append(order);
    }
    return orders;
}

// The lines as plain key/value strings, taken before timing: what a direct build starts from.
using PlainLine = QList<std::pair<QString, QString>>;

QList<PlainLine> plainLines(const QList<model::OrderConfirm> &lines)
{
    QList<PlainLine> out;
    for (const model::OrderConfirm &l : lines)
        out.append(PlainLine{{"auart", l.auart},
                             {"vgbel", l.vgbel},
                             {"vkorg", l.vkorg},
                             {"vtweg", l.vtweg},
                             {"spart", l.spart},
                             {"kunwe", l.kunwe},
                             {"kunag", l.kunag},
                             {"bstkd", l.bstkd},
                             {"ysdd", l.ysdd},
                             {"posnr", l.posnr},
                             {"matnr", l.matnr},
                             {"kwmeng", l.kwmeng},
                             {"kbetr", l.kbetr},
                             {"plant", l.plant},
                             {"bzirk", l.bzirk},
                             {"inco1", l.inco1},
                             {"inco2", l.inco2},
                             {"zterm", l.zterm},
                             {"vstel", l.vstel},
                             {"route", l.route},
                             {"rootSeq", l.rootSeq},
                             {"orderSeq", l.orderSeq},
                             {"matnrName", l.matnrName},
                             {"kunweName", l.kunweName},
                             {"orderUserName", l.orderUserName}});
    return out;
}

QByteArray directRequest(const QList<PlainLine> &lines)
{
    QJsonArray list;
    for (const PlainLine &line : lines) {
        QJsonObject o;
        for (const auto &[key, value] : line)
            o.insert(key, value);
        o.insert(QStringLiteral("mailList"),
                 QJsonArray{QJsonObject{{QStringLiteral("userId"), userId},
                                        {QStringLiteral("mail"), userEmail}}});
        list.append(o);
    }
    const QJsonObject params{{QStringLiteral("userID"), userId},
                             {QStringLiteral("eipOrder2List"), list}};
    const QJsonObject envelope{
        {QStringLiteral("ApiName"), QStringLiteral("ZSD_CREATE_EIP_ORDER2")},
        {QStringLiteral("Body"),
         QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))}};
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

QByteArray ourRequest(const QList<model::OrderConfirm> &lines)
{
    return gateway::GatewayClient::envelope(
        QStringLiteral("ZSD_CREATE_EIP_ORDER2"),
        gateway::orderparams::createOrder(userId, userEmail, lines), true);
}

// Best time of several runs of `repetitions` calls, in nanoseconds per call.
double bestNs(const std::function<qsizetype()> &work)
{
    double best = std::numeric_limits<double>::max();
    qsizetype sink = 0;
    for (int run = 0; run < timedRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < repetitions; ++i)
            sink += work();
        best = std::min(best, double(timer.nsecsElapsed()) / repetitions);
    }
    if (sink == 0)
        std::puts("(empty output)");
    return best;
}

} // namespace

int main()
{
    // The per-order debug lines would measure the console, not the build.
    QLoggingCategory::setFilterRules(QStringLiteral("kova.*.debug=false"));
    FixedStore secure;
    store::UserInfo userInfo(secure);
    order::OrderCartStore cart(userInfo);
    const QList<model::Order> orders = makeOrders();
    cart.setCartOrders(orders);
    const QList<model::OrderConfirm> lines = cart.cartConfirmLines();
    const QList<PlainLine> plain = plainLines(lines);

    const QByteArray ours = ourRequest(lines);
    const QByteArray direct = directRequest(plain);
    if (ours != direct) {
        std::fprintf(stderr, "the two requests differ (%lld vs %lld bytes)\n",
                     qlonglong(ours.size()), qlonglong(direct.size()));
        return 1;
    }

    const double directNs = bestNs([&] { return directRequest(plain).size(); });
    const double fromLinesNs = bestNs([&] { return ourRequest(lines).size(); });
    const double fromOrdersNs = bestNs([&] {
        cart.setCartOrders(orders);
        return ourRequest(cart.cartConfirmLines()).size();
    });

    std::printf("submission request: %d orders x %d copies = %lld lines, %lld bytes\n", orderCount,
                copies, qlonglong(lines.size()), qlonglong(ours.size()));
    std::printf("direct compact build        %10.3f ms (reference)\n", directNs / 1e6);
    std::printf("from cart lines             %10.3f ms  ratio %.2f\n", fromLinesNs / 1e6,
                fromLinesNs / directNs);
    std::printf("rebuilding lines from orders %9.3f ms  ratio %.2f\n", fromOrdersNs / 1e6,
                fromOrdersNs / directNs);
    return 0;
}
