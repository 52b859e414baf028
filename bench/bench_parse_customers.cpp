// Customer-list reply (50,000 customers) to OrderCustomer records: the app's path (the
// reply reader's checking pass, handing entries to the customer store's reading)
// against simdjson on-demand filling the same records from the same bytes by the same
// string-or-empty rule, without checking what it skips. Each phase runs
// in its own child process, so its peak memory is its own; time is the best of
// several runs. Prints the ratios; asserts nothing about time.

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <simdjson.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "DemoCustomers.h"
#include "TestPlatform.h"
#include "context/CustomerStruct.h"
#include "gateway/ReplyInterpreter.h"
#include "model/JsonKeys.h"
#include "model/OrderCustomer.h"

using kova::model::OrderCustomer;
namespace keys = kova::model::keys;

namespace {

constexpr int timedRuns = 5;

// --- the two parsers ---------------------------------------------------------

// The app's path: the reply reader's one pass, handing each entry to the customer
// store's reading, which makes the records.
QList<OrderCustomer> parseOurs(const QByteArray &bytes)
{
    auto customers = std::make_shared<QList<OrderCustomer>>();
    const kova::gateway::ApiStatus status = kova::gateway::interpretReply(
        kova::test::ScriptedTransport::raw(bytes),
        kova::context::CustomerStruct::customerListReading(customers));
    return status.isSuccess ? *customers : QList<OrderCustomer>();
}

struct FieldSlot
{
    std::string_view key;
    QString OrderCustomer::*field;
};

std::string_view view(QLatin1StringView key)
{
    return std::string_view(key.data(), size_t(key.size()));
}

const FieldSlot fieldSlots[] = {
    {view(keys::custID), &OrderCustomer::custID},
    {view(keys::kunnr), &OrderCustomer::kunnr},
    {view(keys::name1), &OrderCustomer::name1},
    {view(keys::name2), &OrderCustomer::name2},
    {view(keys::city1), &OrderCustomer::city1},
    {view(keys::stceg), &OrderCustomer::stceg},
    {view(keys::street), &OrderCustomer::street},
    {view(keys::telNumber), &OrderCustomer::telNumber},
    {view(keys::telExtens), &OrderCustomer::telExtens},
    {view(keys::faxNumber), &OrderCustomer::faxNumber},
    {view(keys::faxExtens), &OrderCustomer::faxExtens},
    {view(keys::loevm), &OrderCustomer::loevm},
    {view(keys::lzone), &OrderCustomer::lzone},
    {view(keys::bzirk), &OrderCustomer::bzirk},
    {view(keys::bukrs), &OrderCustomer::bukrs},
    {view(keys::vkorg), &OrderCustomer::vkorg},
};

// Same rule as OrderCustomer::fromJson: a string is taken, any other value
// leaves the field empty. `bytes` carries simdjson's padding in its capacity.
QList<OrderCustomer> parseWithSimdjson(const QByteArray &bytes)
{
    namespace od = simdjson::ondemand;
    QList<OrderCustomer> customers;
    od::parser parser;
    simdjson::padded_string_view input(bytes.constData(), size_t(bytes.size()),
                                       size_t(bytes.capacity()));
    od::document document;
    od::array list;
    if (parser.iterate(input).get(document) || document["custList"].get_array().get(list))
        return customers;
    customers.reserve(kova::bench::customerCount);
    for (auto element : list) {
        OrderCustomer customer;
        od::object object;
        if (!element.get_object().get(object)) {
            for (auto member : object) {
                std::string_view key;
                if (member.unescaped_key().get(key))
                    break;
                for (const FieldSlot &slot : fieldSlots) {
                    if (slot.key != key)
                        continue;
                    od::value value;
                    od::json_type type;
                    std::string_view text;
                    if (!member.value().get(value) && !value.type().get(type) &&
                        type == od::json_type::string && !value.get_string().get(text))
                        customer.*slot.field =
                            QString::fromUtf8(text.data(), qsizetype(text.size()));
                    break;
                }
            }
        }
        customers.append(std::move(customer));
    }
    return customers;
}

// --- measuring -------------------------------------------------------------

long statusKb(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    }
    return -1;
}

// Makes VmHWM start again from the current resident size.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

struct PhaseResult
{
    double bestMs = 0;
    long peakExtraKb = -1;
    qsizetype records = 0;
    size_t checksum = 0;
};

size_t checksum(const QList<OrderCustomer> &customers)
{
    size_t sum = 0;
    for (const OrderCustomer &c : customers) {
        sum = sum * 31 + qHashMulti(0, c.custID, c.kunnr, c.name1, c.name2, c.city1, c.stceg,
                                    c.street, c.telNumber, c.telExtens, c.faxNumber, c.faxExtens,
                                    c.loevm, c.lzone, c.bzirk, c.bukrs, c.vkorg);
    }
    return sum;
}

template <typename Parse> PhaseResult runPhase(const QByteArray &bytes, Parse parse)
{
    PhaseResult result;
    const bool peakKnown = resetPeak();
    const long before = statusKb("VmRSS");
    {
        QElapsedTimer timer;
        timer.start();
        const QList<OrderCustomer> customers = parse(bytes);
        result.bestMs = double(timer.nsecsElapsed()) / 1e6;
        // The records are still alive here: the peak covers parser and result.
        if (peakKnown)
            result.peakExtraKb = statusKb("VmHWM") - before;
        result.records = customers.size();
        result.checksum = checksum(customers);
    }
    for (int run = 1; run < timedRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<OrderCustomer> customers = parse(bytes);
        result.bestMs = std::min(result.bestMs, double(timer.nsecsElapsed()) / 1e6);
    }
    return result;
}

// Runs one phase in a child process and reads its result back through a pipe.
template <typename Parse> PhaseResult inChild(const QByteArray &bytes, Parse parse)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const PhaseResult result = runPhase(bytes, parse);
        const ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    close(fds[1]);
    PhaseResult result;
    const ssize_t got = read(fds[0], &result, sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != ssize_t(sizeof result) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return result;
}

QString memoryText(long kb, double replyKb)
{
    if (kb < 0)
        return QStringLiteral("n/a (peak reset unavailable)");
    return QStringLiteral("%1 MB = %2 x reply")
        .arg(kb / 1024.0, 0, 'f', 1)
        .arg(kb / replyKb, 0, 'f', 2);
}

} // namespace

int main()
{
    using kova::bench::customerCount;
    QByteArray bytes = kova::bench::customerListReply(customerCount);
    // simdjson reads up to SIMDJSON_PADDING bytes past the end; give it room
    // in place so neither side pays for a copy.
    bytes.reserve(bytes.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    malloc_trim(0);

    const double replyKb = bytes.size() / 1024.0;
    std::printf("reply: %d customers, %.1f MB\n", customerCount, replyKb / 1024.0);

    const PhaseResult qt = inChild(bytes, parseOurs);
    const PhaseResult simd = inChild(bytes, parseWithSimdjson);
    if (qt.records != customerCount || simd.records != customerCount) {
        std::printf("a phase failed: %lld / %lld records\n", qlonglong(qt.records),
                    qlonglong(simd.records));
        return 1;
    }

    std::printf("reply reader + customer reading (ours): best %.1f ms of %d, peak +%s\n", qt.bestMs,
                timedRuns, qPrintable(memoryText(qt.peakExtraKb, replyKb)));
    std::printf("simdjson on-demand (reference):          best %.1f ms of %d, peak +%s\n",
                simd.bestMs, timedRuns, qPrintable(memoryText(simd.peakExtraKb, replyKb)));
    std::printf("time ratio (ours / simdjson): %.2f\n", qt.bestMs / simd.bestMs);
    if (qt.peakExtraKb > 0 && simd.peakExtraKb > 0)
        std::printf("peak memory ratio (ours / simdjson): %.2f\n",
                    double(qt.peakExtraKb) / double(simd.peakExtraKb));
    std::printf("records identical: %s\n", qt.checksum == simd.checksum ? "yes" : "NO");
    return qt.checksum == simd.checksum ? 0 : 1;
}
