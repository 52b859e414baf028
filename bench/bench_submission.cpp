// The order submission request for 20 orders of 30 copies (600 lines): our path
// (OrderConfirm request form, parameters, compact envelope) against the same bytes
// written straight out by an escaping writer from strings prepared beforehand. A
// second ratio also counts rebuilding the cart's lines from its orders. Runs are
// interleaved, medians reported; prints the ratios and asserts nothing about time.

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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/OrderCartStore.h"
#include "gateway/GatewayClient.h"
#include "gateway/OrderApi.h"
#include "model/Order.h"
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

// The same bytes written straight out: keys already in the order the JSON writer puts
// them (sorted), values already UTF-8; only escaping and appending is left. The least
// work that gives a byte-identical request.
using SortedLine = std::vector<std::pair<std::string, std::string>>;

std::vector<SortedLine> sortedLines(const QList<PlainLine> &lines)
{
    std::vector<SortedLine> out;
    for (const PlainLine &line : lines) {
        SortedLine sorted;
        for (const auto &[key, value] : line)
            sorted.emplace_back(key.toStdString(), value.toStdString());
        std::sort(sorted.begin(), sorted.end());
        out.push_back(std::move(sorted));
    }
    return out;
}

void appendEscaped(std::string &out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            } else {
                out += c;
            }
        }
    }
}

QByteArray directRequest(const std::vector<SortedLine> &lines, const std::string &user,
                         const std::string &mail)
{
    std::string body;
    body.reserve(lines.size() * 900);
    body += "{\"eipOrder2List\":[";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            body += ',';
        body += '{';
        bool first = true;
        bool mailWritten = false;
        const auto writeMail = [&] {
            body += first ? "" : ",";
            body += "\"mailList\":[{\"mail\":\"";
            appendEscaped(body, mail);
            body += "\",\"userId\":\"";
            appendEscaped(body, user);
            body += "\"}]";
            first = false;
            mailWritten = true;
        };
        for (const auto &[key, value] : lines[i]) {
            if (!mailWritten && key > "mailList")
                writeMail();
            if (!first)
                body += ',';
            first = false;
            body += '"';
            body += key;
            body += "\":\"";
            appendEscaped(body, value);
            body += '"';
        }
        if (!mailWritten)
            writeMail();
        body += '}';
    }
    body += "],\"userID\":\"";
    appendEscaped(body, user);
    body += "\"}";

    std::string envelope;
    envelope.reserve(body.size() * 5 / 4 + 64);
    envelope += "{\"ApiName\":\"ZSD_CREATE_EIP_ORDER2\",\"Body\":\"";
    appendEscaped(envelope, body);
    envelope += "\"}";
    return QByteArray(envelope.data(), qsizetype(envelope.size()));
}

QByteArray ourRequest(const QList<model::OrderConfirm> &lines)
{
    return gateway::GatewayClient::envelope(
        QStringLiteral("ZSD_CREATE_EIP_ORDER2"),
        gateway::orderparams::createOrder(userId, userEmail, lines), true);
}

// One run of `repetitions` calls, in nanoseconds per call.
double timeNs(const std::function<qsizetype()> &work)
{
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repetitions; ++i)
        sink += work();
    const double ns = double(timer.nsecsElapsed()) / repetitions;
    if (sink == 0)
        std::puts("(empty output)");
    return ns;
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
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
    const std::vector<SortedLine> plain = sortedLines(plainLines(lines));
    const std::string user = userId.toStdString(), mail = userEmail.toStdString();

    const QByteArray ours = ourRequest(lines);
    const QByteArray direct = directRequest(plain, user, mail);
    if (ours != direct) {
        std::fprintf(stderr, "the two requests differ (%lld vs %lld bytes)\n",
                     qlonglong(ours.size()), qlonglong(direct.size()));
        return 1;
    }

    // Interleaved: each round times the three once, in turn; medians of the rounds.
    std::vector<double> directRuns, fromLinesRuns, fromOrdersRuns;
    for (int round = 0; round < timedRuns; ++round) {
        directRuns.push_back(timeNs([&] { return directRequest(plain, user, mail).size(); }));
        fromLinesRuns.push_back(timeNs([&] { return ourRequest(lines).size(); }));
        fromOrdersRuns.push_back(timeNs([&] {
            cart.setCartOrders(orders);
            return ourRequest(cart.cartConfirmLines()).size();
        }));
    }
    const double directNs = median(directRuns), fromLinesNs = median(fromLinesRuns),
                 fromOrdersNs = median(fromOrdersRuns);

    std::printf("submission request: %d orders x %d copies = %lld lines, %lld bytes\n", orderCount,
                copies, qlonglong(lines.size()), qlonglong(ours.size()));
    std::printf("direct escaping writer      %10.3f ms (reference, byte-identical)\n",
                directNs / 1e6);
    std::printf("from cart lines             %10.3f ms  ratio %.2f (goal <= 1.5: %s)\n",
                fromLinesNs / 1e6, fromLinesNs / directNs,
                fromLinesNs / directNs <= 1.5 ? "met" : "NOT met");
    std::printf("rebuilding lines from orders %9.3f ms  ratio %.2f\n", fromOrdersNs / 1e6,
                fromOrdersNs / directNs);
    return 0;
}
