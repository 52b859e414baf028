// The client core as one run of the app, for tests that kill it with SIGKILL: logs in
// through the login screen's controller (which opens the user's kept cart), then does
// one thing and says on stdout how far it got, line by line, flushed.
//
//   cart_client --gateway URL --version URL --ca FILE --data DIR --clock SECONDS MODE
//
//   fill N   puts N orders into the cart one by one ("adding I SEQ" before each is
//            written, "added I SEQ" after), then "filled", then waits to be killed
//   submit   submits the kept cart from the confirmation screen: "sending" once the
//            request is on its way; with --wait, the outcome as `settle` prints it
//   settle   lets the login settle what an earlier run sent: "held" when the
//            submission guard holds, else "line SEQ STATUS NUMBER" per line, "done"
//
// Exit 0 when the mode ran to its end, 2 on a usage or set-up failure.

#include "TestPlatform.h"
#include "context/AppContext.h"
#include "gateway/OrderApi.h"
#include "order/OrderConfirmViewController.h"
#include "platform/CurlTransport.h"
#include "platform/RowsModel.h"
#include "root/AppRoutes.h"
#include "shell/LoginViewController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSslCertificate>
#include <QThread>

#include <cstdio>

using namespace kova;
using namespace kova::test;

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool waitFor(const std::function<bool()> &done, int ms = 30'000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

int fail(const QString &why)
{
    std::fputs(qPrintable(QStringLiteral("error ") + why + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    return 2;
}

struct Client
{
    Client(const QUrl &gateway, const QUrl &version, const QList<QSslCertificate> &ca,
           const QString &dataFolder)
        : transport({.extraCaCertificates = ca})
    {
        context = std::make_unique<context::AppContext>(
            context::Platform{navigator, alerts, progress, clock, transport, urls, secureStore,
                              settings, build, pickers, resources, nullptr, nullptr, nullptr,
                              dataFolder},
            gateway::GatewayConfig{gateway, version}, root::makeRoutes);
    }
    ~Client() { navigator.setRoot(nullptr); }

    platform::StackNavigator navigator;
    RecordingAlerts alerts;
    FakeProgress progress;
    FakeClock clock;
    platform::CurlTransport transport;
    RecordingUrlOpener urls;
    MemorySecureStore secureStore;
    MemorySettings settings;
    FixedBuildInfo build;
    RecordingPickers pickers;
    MemoryResourceFiles resources;
    std::unique_ptr<context::AppContext> context;
};

QString statusWord(int status)
{
    using S = order::OrderConfirmViewController::LineStatus;
    switch (S(status)) {
    case S::Placed:
        return QStringLiteral("placed");
    case S::Refused:
        return QStringLiteral("refused");
    case S::Checking:
        return QStringLiteral("checking");
    case S::Waiting:
        break;
    }
    return QStringLiteral("waiting");
}

// Waits for the screen's answer and prints what the user sees of each line.
int report(Client &client, order::OrderConfirmViewController *confirm)
{
    using Button = order::OrderConfirmViewController::Button;
    QPointer<order::OrderConfirmViewController> screen(confirm);
    const auto refusal = [&client]() -> const platform::Alert * {
        for (const platform::Alert &alert : std::as_const(client.alerts.shown))
            if (alert.title == QStringLiteral("請稍後再試") ||
                alert.title == QStringLiteral("下單失敗"))
                return &alert;
        return nullptr;
    };
    if (!waitFor(
            [&] { return !screen || !screen->buttonRow().contains(Button::Confirm) || refusal(); }))
        return fail(QStringLiteral("no answer"));
    if (!screen)
        return fail(QStringLiteral("the confirmation went away"));
    if (screen->buttonRow().contains(Button::Confirm)) {
        const platform::Alert *alert = refusal();
        say((alert->title == QStringLiteral("請稍後再試") ? QStringLiteral("held ")
                                                          : QStringLiteral("failed ")) +
            alert->message);
        return 0;
    }
    const auto rows = static_cast<platform::RowsModel *>(screen->lines())->rows();
    const QList<model::OrderConfirm> &lines = screen->tableArray();
    for (qsizetype i = 0; i < lines.size() && i < rows.size(); ++i)
        say(QStringLiteral("line %1 %2 %3")
                .arg(lines.at(i).orderSeq, statusWord(rows.at(i).value("status").toInt()),
                     lines.at(i).sapOrderNo.isEmpty() ? QStringLiteral("-")
                                                      : lines.at(i).sapOrderNo));
    say(QStringLiteral("done"));
    return 0;
}

std::optional<model::Order> pricedOrder(Client &client, const model::OrderCustomer &customer,
                                        float quantity)
{
    model::Order o;
    o.orderCustomer = customer;
    o.contract2.vkorg = customer.vkorg;
    o.contract2.auart = o.contract2.auarth = QStringLiteral("ZOR");
    o.orderItem.werks = customer.vkorg;
    o.orderItem.bzirk = customer.bzirk;
    o.orderItem.zterm = QStringLiteral("0001");
    o.inco1 = {QStringLiteral("FCA"), QStringLiteral("轉運站交貨")};
    o.inco2.inco2 = QStringLiteral("000");
    o.transport = {QStringLiteral("01"), QStringLiteral("散裝車")};
    o.ysdd = QStringLiteral("台北市中山區");
    std::optional<QList<model::OrderItem>> prices;
    bool answered = false;
    gateway::OrderApi(client.context->gateway(), client.context->userInfo(), client.clock)
        .getMatnrPrice(&o, nullptr, [&](const auto &reply) {
            prices = reply.value;
            answered = true;
        });
    if (!waitFor([&] { return answered; }) || !prices)
        return std::nullopt;
    for (const model::OrderItem &item : *prices)
        if (item.matnr == QLatin1String("101001")) {
            o.orderItem = item;
            o.orderItem.orderNumber = quantity;
            return o;
        }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The test reads this run's stdout; its own diagnostics would only bury a failure.
    QLoggingCategory::setFilterRules(QStringLiteral("kova.*.debug=false"));
    QCommandLineParser parser;
    parser.addOptions({{"gateway", "gateway URL", "url"},
                       {"version", "version service URL", "url"},
                       {"ca", "CA file", "file"},
                       {"data", "data folder", "dir"},
                       {"clock", "seconds since 1970", "seconds"},
                       {"wait", "submit: wait for the answer"}});
    parser.addPositionalArgument("mode", "fill N | submit | settle");
    parser.process(app);
    const QStringList mode = parser.positionalArguments();
    if (mode.isEmpty())
        return fail(QStringLiteral("no mode"));

    QFile caFile(parser.value("ca"));
    if (!caFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("no CA file"));
    Client client(QUrl(parser.value("gateway")), QUrl(parser.value("version")),
                  QSslCertificate::fromData(caFile.readAll(), QSsl::Pem), parser.value("data"));
    client.clock.set(QDateTime::fromSecsSinceEpoch(parser.value("clock").toLongLong()));

    // The login screen, as a person uses it.
    auto login = std::make_unique<shell::LoginViewController>(*client.context);
    shell::LoginViewController *loginScreen = login.get();
    client.navigator.setRoot(std::move(login));
    loginScreen->setUserName(QStringLiteral("demo"));
    loginScreen->setPassword(QStringLiteral("kova2026"));
    loginScreen->loginAction();
    if (!waitFor([&] {
            return client.navigator.visibleStack().size() >= 1 &&
                   client.context->userInfo().vkorg.has_value();
        }))
        return fail(QStringLiteral("login"));
    // What the login found left goes on by itself: a settlement opens its screen, a
    // kept cart the contract screen with the cart beside it.
    waitFor(
        [&] {
            const QString top =
                client.navigator.top() ? client.navigator.top()->viewName() : QString();
            return top == QLatin1String("OrderConfirmView") || top == QLatin1String("ContractView");
        },
        3'000);
    for (const platform::Alert &alert : std::as_const(client.alerts.shown))
        say(QStringLiteral("alert ") + alert.title);

    if (mode.first() == QLatin1String("settle")) {
        auto *confirm = qobject_cast<order::OrderConfirmViewController *>(client.navigator.top());
        if (!confirm) {
            say(QStringLiteral("nothing"));
            return 0;
        }
        return report(client, confirm);
    }

    if (mode.first() == QLatin1String("fill")) {
        const int count = mode.value(1).toInt();
        bool loaded = false;
        client.context->customers().loadCustomerList(nullptr, [&](const auto &) { loaded = true; });
        if (!waitFor([&] { return loaded; }) || !client.context->customers().customerList())
            return fail(QStringLiteral("customers"));
        std::optional<model::OrderCustomer> north;
        for (const model::OrderCustomer &c : *client.context->customers().customerList())
            if (c.kunnr == QLatin1String("0000100001"))
                north = c;
        if (!north)
            return fail(QStringLiteral("customer"));
        for (int i = 1; i <= count; ++i) {
            std::optional<model::Order> order = pricedOrder(client, *north, float(i));
            if (!order)
                return fail(QStringLiteral("prices"));
            order->orderPage = 1 + i % 2; // some orders in copies
            QList<model::Order> orders = client.context->cart().cartOrders();
            orders.append(*order);
            say(QStringLiteral("adding %1 %2").arg(i).arg(order->orderSeq));
            client.context->cart().setCartOrders(orders);
            say(QStringLiteral("added %1 %2").arg(i).arg(order->orderSeq));
        }
        say(QStringLiteral("filled"));
        waitFor([] { return false; }, 600'000);
        return 0;
    }

    if (mode.first() == QLatin1String("submit")) {
        // The confirmation screen over the kept cart, and its submit button.
        auto confirm = std::make_unique<order::OrderConfirmViewController>(*client.context);
        QPointer<order::OrderConfirmViewController> screen(confirm.get());
        client.navigator.present(std::move(confirm), platform::Navigator::Presentation::Modal);
        waitFor([] { return false; }, 50);
        if (!screen)
            return fail(QStringLiteral("confirmation"));
        say(QStringLiteral("cart %1").arg(screen->tableArray().size()));
        screen->orderAction();
        say(QStringLiteral("sending"));
        if (!parser.isSet("wait")) {
            waitFor([] { return false; }, 600'000);
            return 0;
        }
        return report(client, screen);
    }
    return fail(QStringLiteral("unknown mode"));
}
