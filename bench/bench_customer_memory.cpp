// Memory for the 50,000-customer list on the real path: the reply goes through the
// gateway client, the reply reader and the customer store, and the pick list opens over
// it. Retained is what stays resident once the reply is gone; peak is the high-water
// mark while it is read. Both are set against the reply's own size, the floor any
// reader starts from. Prints the ratios and the goals; asserts nothing.

#include <QCoreApplication>
#include <QLoggingCategory>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "DemoCustomers.h"
#include "OrderFlow.h"
#include "context/SelectDataViewController.h"

using namespace kova;

namespace {

constexpr double goalRetained = 3.0;
constexpr double goalPeak = 4.0;

long statusKb(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    test::OrderFlow flow;
    const QByteArray reply = bench::customerListReply();
    const double replyKb = double(reply.size()) / 1024.0;
    // The transport hands out its own copy of the body, as the network does: one
    // allocation of the announced length with the app transport's 64 bytes of room
    // after it (KOVA_BENCH_NO_SLACK=1: exactly the body, as a reply of unknown length).
    const bool slack = !qEnvironmentVariableIsSet("KOVA_BENCH_NO_SLACK");
    flow.app.transport.autoReply =
        [&reply, slack](
            const test::ScriptedTransport::Sent &sent) -> std::optional<platform::HttpExchange> {
        if (sent.apiName() != QLatin1String("clientList"))
            return std::nullopt;
        QByteArray body;
        body.reserve(reply.size() + (slack ? 64 : 0));
        body.append(reply);
        return test::ScriptedTransport::raw(std::move(body));
    };
    test::drainEvents();
    // Start from a heap that holds nothing freed: making the reply left plenty.
    malloc_trim(0);

    const long before = statusKb("VmRSS");
    const bool peakKnown = resetPeak();
    auto *types = flow.openOrderTypes();
    types->normalOrderAction();
    flow.settle();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    const auto &customers = flow.app.context->customers().customerList();
    if (!pick || !customers || customers->size() != bench::customerCount) {
        std::printf("the customer list did not load\n");
        return 1;
    }
    const long peak = peakKnown ? statusKb("VmHWM") - before : -1;
    const long resident = statusKb("VmRSS") - before;
    // What the heap keeps after freeing is the allocator's, not the list's.
    malloc_trim(0);
    const long retained = statusKb("VmRSS") - before;

    std::printf("reply: %d customers, %.1f MB\n", bench::customerCount, replyKb / 1024.0);
    std::printf("resident after the load: +%.1f MB = %.2f x reply\n", resident / 1024.0,
                resident / replyKb);
    std::printf("retained (after malloc_trim): +%.1f MB = %.2f x reply (goal <= %.1f: %s)\n",
                retained / 1024.0, retained / replyKb, goalRetained,
                retained / replyKb <= goalRetained ? "met" : "NOT met");
    if (peak >= 0)
        std::printf("peak: +%.1f MB = %.2f x reply (goal <= %.1f: %s)\n", peak / 1024.0,
                    peak / replyKb, goalPeak, peak / replyKb <= goalPeak ? "met" : "NOT met");
    else
        std::printf("peak: n/a (peak reset unavailable)\n");
    return 0;
}
