// Customer-list reply (50,000 customers) to the customer table: the app's path (the
// reply reader's checking pass, handing entries to the customer store's reading)
// against simdjson on-demand filling the same compact layout (every text once, UTF-8,
// laid end to end, with where each ends) from the same bytes by the same
// string-or-empty rule, without checking what it skips. Peak memory: each side once in
// a child process of its own. Time: the two run interleaved (A, B, A, B...), the
// medians are compared. Prints the ratios; asserts nothing about time.

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <simdjson.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "DemoCustomers.h"
#include "TestPlatform.h"
#include "context/CustomerService.h"
#include "gateway/ReplyInterpreter.h"
#include "model/JsonKeys.h"
#include "model/OrderCustomer.h"

using kova::model::OrderCustomer;
namespace keys = kova::model::keys;

namespace {

constexpr int timedRuns = 9;

using Table = kova::context::CustomerTable;

// --- the two parsers ---------------------------------------------------------

// The app's path: the reply reader's one pass, handing each entry to the customer
// store's reading, which fills the table.
Table parseOurs(const QByteArray &bytes)
{
    auto customers = std::make_shared<Table>();
    const kova::gateway::ApiStatus status = kova::gateway::interpretReply(
        kova::test::ScriptedTransport::raw(bytes),
        kova::context::CustomerService::customerListReading(customers));
    return status.isSuccess ? *customers : Table();
}

// The same layout written by hand: texts end to end in one buffer, where each ends.
struct PlainTable
{
    std::string texts;
    std::vector<quint32> ends;
    qsizetype size() const { return qsizetype(ends.size() / Table::memberCount); }
};

std::string_view view(QLatin1StringView key)
{
    return std::string_view(key.data(), size_t(key.size()));
}

// Same rule as OrderCustomer::fromJson: a string is taken, any other value
// leaves the field empty. `bytes` carries simdjson's padding in its capacity.
PlainTable parseWithSimdjson(const QByteArray &bytes)
{
    namespace od = simdjson::ondemand;
    PlainTable table;
    od::parser parser;
    simdjson::padded_string_view input(bytes.constData(), size_t(bytes.size()),
                                       size_t(bytes.capacity()));
    od::document document;
    od::array list;
    if (parser.iterate(input).get(document) || document["custList"].get_array().get(list))
        return table;
    const auto members = OrderCustomer::members();
    for (auto element : list) {
        std::array<std::string_view, Table::memberCount> texts{};
        od::object object;
        if (!element.get_object().get(object)) {
            for (auto member : object) {
                std::string_view key;
                if (member.unescaped_key().get(key))
                    break;
                for (size_t slot = 0; slot < members.size(); ++slot) {
                    if (view(members[slot].key) != key)
                        continue;
                    od::value value;
                    od::json_type type;
                    std::string_view text;
                    if (!member.value().get(value) && !value.type().get(type) &&
                        type == od::json_type::string && !value.get_string().get(text))
                        texts[slot] = text;
                    break;
                }
            }
        }
        for (const std::string_view text : texts) {
            table.texts.append(text);
            table.ends.push_back(quint32(table.texts.size()));
        }
    }
    table.texts.shrink_to_fit();
    table.ends.shrink_to_fit();
    return table;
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
    long peakExtraKb = -1;
    qsizetype records = 0;
    size_t checksum = 0;
};

// Every text of every customer in order, with its length, so that texts moved from one
// member to the next show.
size_t checksum(const Table &customers)
{
    size_t sum = 0;
    for (qsizetype c = 0; c < customers.size(); ++c)
        for (int m = 0; m < Table::memberCount; ++m) {
            const std::string_view text = customers.text(c, m);
            sum = sum * 31 + qHashMulti(0, text.size(), QByteArrayView(text.data(), text.size()));
        }
    return sum;
}

size_t checksum(const PlainTable &customers)
{
    size_t sum = 0;
    size_t start = 0;
    for (const quint32 end : customers.ends) {
        const std::string_view text = std::string_view(customers.texts).substr(start, end - start);
        sum = sum * 31 + qHashMulti(0, text.size(), QByteArrayView(text.data(), text.size()));
        start = end;
    }
    return sum;
}

template <typename Parse> PhaseResult runPhase(const QByteArray &bytes, Parse parse)
{
    PhaseResult result;
    const bool peakKnown = resetPeak();
    const long before = statusKb("VmRSS");
    const auto customers = parse(bytes);
    // The records are still alive here: the peak covers parser and result.
    if (peakKnown)
        result.peakExtraKb = statusKb("VmHWM") - before;
    result.records = customers.size();
    result.checksum = checksum(customers);
    return result;
}

template <typename Parse> double timed(const QByteArray &bytes, Parse parse)
{
    QElapsedTimer timer;
    timer.start();
    const auto customers = parse(bytes);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return customers.size() == kova::bench::customerCount ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

    // Interleaved: whatever else the machine does falls on both sides alike.
    std::vector<double> oursMs, simdMs, ratios;
    for (int run = 0; run < timedRuns; ++run) {
        oursMs.push_back(timed(bytes, parseOurs));
        simdMs.push_back(timed(bytes, parseWithSimdjson));
        ratios.push_back(oursMs.back() / simdMs.back());
    }
    const double ratio = median(oursMs) / median(simdMs);
    std::printf("reply reader + customer reading (ours): median %.1f ms of %d, peak +%s\n",
                median(oursMs), timedRuns, qPrintable(memoryText(qt.peakExtraKb, replyKb)));
    std::printf("simdjson on-demand (reference):          median %.1f ms of %d, peak +%s\n",
                median(simdMs), timedRuns, qPrintable(memoryText(simd.peakExtraKb, replyKb)));
    std::printf("time ratio (ours / simdjson): %.2f of medians, median of pairs %.2f "
                "(goal <= 2: %s)\n",
                ratio, median(ratios), ratio <= 2.0 ? "met" : "NOT met");
    if (qt.peakExtraKb > 0 && simd.peakExtraKb > 0)
        std::printf("peak memory ratio (ours / simdjson): %.2f\n",
                    double(qt.peakExtraKb) / double(simd.peakExtraKb));
    std::printf("records identical: %s\n", qt.checksum == simd.checksum ? "yes" : "NO");
    return qt.checksum == simd.checksum ? 0 : 1;
}
