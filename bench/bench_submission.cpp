// The order submission request for 20 orders of 30 copies (600 lines): the app's
// path (the submission writer over the cart's lines) against the same bytes written
// straight out by an escaping writer from UTF-8 strings prepared beforehand, keys
// already sorted. A second ratio also counts rebuilding the cart's lines from its
// orders; a third line shows the same request built as QJsonDocument trees. Runs
// are interleaved, medians reported; prints the ratios and asserts nothing about time.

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
#include "context/UserDataStore.h"
#include "gateway/GatewayClient.h"
#include "gateway/OrderApi.h"
#include "gateway/SubmissionWriter.h"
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

// The same bytes written straight out, as a hand-written writer for this one request
// would: each key with its punctuation already a literal escaped for the envelope's
// "Body" string, fields in the order the JSON writer puts them (sorted), values
// already UTF-8. Left to do: escape the values (twice, in one pass) and append
// everything to one buffer reserved once. The least work that gives a byte-identical
// request.
struct DirectField
{
    std::string prefix; // [,]\"key\":  and the opening \" of a text value
    std::string value;
    bool sender = false; // "mailList": the sender entry, not a text
};
using DirectLine = std::vector<DirectField>;

std::vector<DirectLine> directLines(const QList<PlainLine> &lines)
{
    std::vector<DirectLine> out;
    for (const PlainLine &line : lines) {
        std::vector<std::pair<std::string, std::string>> sorted;
        for (const auto &[key, value] : line)
            sorted.emplace_back(key.toStdString(), value.toStdString());
        sorted.emplace_back("mailList", std::string());
        std::sort(sorted.begin(), sorted.end());
        DirectLine direct;
        for (const auto &[key, value] : sorted) {
            const bool sender = key == "mailList";
            direct.push_back({std::string(direct.empty() ? "" : ",") + "\\\"" + key +
                                  "\\\":" + (sender ? "" : "\\\""),
                              value, sender});
        }
        out.push_back(std::move(direct));
    }
    return out;
}

// JSON string escaping applied twice: once for the body, once for the envelope string
// that carries it. Runs that need none are copied whole.
void appendEscapedTwice(QByteArray &out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    const char *run = text.data();
    const char *const end = run + text.size();
    for (const char *p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\\\\\"", 4);
            break;
        case '\\':
            out.append("\\\\\\\\", 4);
            break;
        case '\b':
            out.append("\\\\b", 3);
            break;
        case '\f':
            out.append("\\\\f", 3);
            break;
        case '\n':
            out.append("\\\\n", 3);
            break;
        case '\r':
            out.append("\\\\r", 3);
            break;
        case '\t':
            out.append("\\\\t", 3);
            break;
        default: {
            const char u[] = {'\\', '\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(u, sizeof u);
        }
        }
    }
    out.append(run, end - run);
}

QByteArray directRequest(const std::vector<DirectLine> &lines, const std::string &user,
                         const std::string &mail)
{
    QByteArray out;
    out.reserve(qsizetype(lines.size()) * 900 + 256);
    out += R"({"ApiName":"ZSD_CREATE_EIP_ORDER2","Body":"{\"eipOrder2List\":[)";
    for (size_t i = 0; i < lines.size(); ++i) {
        out += i ? ",{" : "{";
        for (const DirectField &field : lines[i]) {
            out.append(field.prefix.data(), qsizetype(field.prefix.size()));
            if (field.sender) {
                out += R"([{\"mail\":\")";
                appendEscapedTwice(out, mail);
                out += R"(\",\"userId\":\")";
                appendEscapedTwice(out, user);
                out += R"(\"}])";
            } else {
                appendEscapedTwice(out, field.value);
                out += R"(\")";
            }
        }
        out += '}';
    }
    out += R"(],\"userID\":\")";
    appendEscapedTwice(out, user);
    out += R"(\"}"})";
    return out;
}

QByteArray ourRequest(const QList<model::OrderConfirm> &lines)
{
    return gateway::submissionEnvelope(userId, userEmail, lines);
}

QByteArray treeRequest(const QList<model::OrderConfirm> &lines)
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
    context::UserDataStore kept{QString()}; // never opened: the bench measures the request
    context::OrderCartStore cart(userInfo, kept);
    const QList<model::Order> orders = makeOrders();
    cart.setCartOrders(orders);
    const QList<model::OrderConfirm> lines = cart.cartConfirmLines();
    const std::vector<DirectLine> plain = directLines(plainLines(lines));
    const std::string user = userId.toStdString(), mail = userEmail.toStdString();

    const QByteArray ours = ourRequest(lines);
    const QByteArray direct = directRequest(plain, user, mail);
    if (ours != direct || treeRequest(lines) != direct) {
        std::fprintf(stderr, "the requests differ (%lld vs %lld bytes)\n", qlonglong(ours.size()),
                     qlonglong(direct.size()));
        return 1;
    }

    // Interleaved: each round times the four once, in turn; medians of the rounds.
    std::vector<double> directRuns, fromLinesRuns, fromOrdersRuns, treeRuns;
    for (int round = 0; round < timedRuns; ++round) {
        directRuns.push_back(timeNs([&] { return directRequest(plain, user, mail).size(); }));
        fromLinesRuns.push_back(timeNs([&] { return ourRequest(lines).size(); }));
        fromOrdersRuns.push_back(timeNs([&] {
            cart.setCartOrders(orders);
            return ourRequest(cart.cartConfirmLines()).size();
        }));
        treeRuns.push_back(timeNs([&] { return treeRequest(lines).size(); }));
    }
    const double directNs = median(directRuns), fromLinesNs = median(fromLinesRuns),
                 fromOrdersNs = median(fromOrdersRuns), treeNs = median(treeRuns);

    std::printf("submission request: %d orders x %d copies = %lld lines, %lld bytes (in a buffer "
                "of %lld)\n",
                orderCount, copies, qlonglong(lines.size()), qlonglong(ours.size()),
                qlonglong(ours.capacity()));
    std::printf("direct escaping writer      %10.3f ms (reference, byte-identical)\n",
                directNs / 1e6);
    std::printf("from cart lines             %10.3f ms  ratio %.2f (goal <= 1.5: %s)\n",
                fromLinesNs / 1e6, fromLinesNs / directNs,
                fromLinesNs / directNs <= 1.5 ? "met" : "NOT met");
    std::printf("rebuilding lines from orders %9.3f ms  ratio %.2f\n", fromOrdersNs / 1e6,
                fromOrdersNs / directNs);
    std::printf("as QJsonDocument trees      %10.3f ms  ratio %.2f (for comparison)\n",
                treeNs / 1e6, treeNs / directNs);
    return 0;
}
