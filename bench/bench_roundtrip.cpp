// One gateway round trip on loopback: our GatewayClient call through CurlTransport
// of a small operation (about 1 KB back) to its completion, against libcurl's easy
// interface POSTing the same bytes to the same URL with the gateway's CA over one
// reused connection, the least a client can do for the same answer. Ours is measured
// two ways: each request waited for in a fresh nested event loop, as a screen waits
// for one reply, and each started from the previous one's completion in one loop.
// Runs are interleaved, medians reported; also threads and context switches per
// request. Asserts nothing about time.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>

#include <curl/curl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "GatewayProcess.h"
#include "gateway/GatewayClient.h"
#include "platform/Clock.h"
#include "platform/CurlTransport.h"

using namespace kova;
using kova::bench::median;

namespace {

// Requests in each measured run; every per-request figure is a run's total divided by this.
constexpr int perRun = 40;
// Rounds; each round measures all three sides once, giving nine values per side for the medians.
constexpr int timedRuns = 9;
// Requests per side before timing; they also fill lastReply and reply for the byte comparison.
constexpr int warmUp = 20;
// Largest allowed ratio of the fresh-loop wall time to libcurl's.
constexpr double goal = 1.3;

// A reference list: read-only on the gateway, about a kilobyte of JSON back.
const QString operation = QStringLiteral("getNoticeGroupUserList");
const QJsonObject parameters{{QStringLiteral("userID"), QStringLiteral("E10001")},
                             {QStringLiteral("ngrName"), QStringLiteral("1100")}};

// Context switches of each thread of this process, by thread id.
std::map<int, long> switchesPerThread()
{
    std::map<int, long> out;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        // A thread whose status file cannot be opened, such as one that has exited since the
        // listing, is skipped.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        long total = 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        // Voluntary and involuntary switches are added into one count per thread.
        out[tid.toInt()] = total;
    }
    return out;
}

int processThreads()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

struct Usage
{
    long switches = 0;
    double cpuUs = 0;
};

Usage usage()
{
    rusage u{};
    // RUSAGE_SELF covers every thread of the process, so these switch and CPU figures include all
    // threads, not only the one running the loop.
    getrusage(RUSAGE_SELF, &u);
    const auto us = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    // Times come as seconds plus microseconds and are folded into microseconds.
    return {u.ru_nvcsw + u.ru_nivcsw, us(u.ru_utime) + us(u.ru_stime)};
}

struct Run
{
    double nsPerRequest = 0;
    double switchesPerRequest = 0; // getrusage, whole process
    double cpuUsPerRequest = 0;    // user + system, all threads
    int threadsWoken = 0;          // threads that switched at all during the run
    bool ok = true;
};

template <typename Work> Run measure(int requests, Work work)
{
    // Per-thread and process-wide counts are taken on both sides of the timed work, outside the
    // timer. Work is called with the request count and returns whether all requests succeeded.
    const auto before = switchesPerThread();
    const Usage usageBefore = usage();
    QElapsedTimer timer;
    timer.start();
    const bool ok = work(requests);
    const double ns = double(timer.nsecsElapsed());
    const Usage usageAfter = usage();
    const auto after = switchesPerThread();
    Run run;
    run.ok = ok;
    run.nsPerRequest = ns / requests;
    run.switchesPerRequest = double(usageAfter.switches - usageBefore.switches) / requests;
    run.cpuUsPerRequest = (usageAfter.cpuUs - usageBefore.cpuUs) / requests;
    // A thread counts as woken when its switch count rose; one born during the run is compared
    // against zero, and one that ended before the second snapshot is not counted.
    for (const auto &[tid, count] : after) {
        const auto was = before.find(tid);
        if (count - (was == before.end() ? 0 : was->second) > 0)
            ++run.threadsWoken;
    }
    return run;
}

// Ours: each request starts from the previous one's completion, in the event loop
// the app runs.
class Ours
{
public:
    // Members are built in declaration order, clock, transport, client, so the client receives a
    // transport and clock that already exist; reordering the declarations would hand it unbuilt
    // ones.
    Ours(const test::GatewayProcess &gw)
        : m_transport({.extraCaCertificates = gw.caCertificates()}),
          m_client(m_transport, m_clock, {gw.gatewayUrl(), gw.versionServiceUrl()})
    {
        // Each call carries the session token the gateway issued for this user.
        m_client.setSessionToken(gw.sessionFor(QStringLiteral("E10001")));
    }

    // Each request in a loop of its own, made for it and gone with it.
    bool runEachInOwnLoop(int requests)
    {
        bool ok = true;
        for (int i = 0; i < requests; ++i) {
            // A new loop per request; exec returns once the completion callback quits it.
            QEventLoop loop;
            m_client.call(operation, parameters, nullptr,
                          [&](const gateway::Reply<gateway::GatewayClient::Exchange> &reply) {
                              // ok stays false once any reply fails; the body of each reply that
                              // has a value replaces lastReply.
                              ok = ok && reply.status.isSuccess;
                              if (reply.value)
                                  lastReply = reply.value->body;
                              loop.quit();
                          });
            loop.exec();
        }
        return ok;
    }

    // Each request started from the previous one's completion, in one loop.
    bool runChained(int requests)
    {
        QEventLoop loop;
        int left = requests;
        bool ok = true;
        // next captures itself by reference through the std::function, so each completion can
        // start the following call from inside the callback; as a local of this method it stays
        // alive until the loop has ended.
        std::function<void()> next = [&] {
            m_client.call(operation, parameters, nullptr,
                          [&](const gateway::Reply<gateway::GatewayClient::Exchange> &reply) {
                              ok = ok && reply.status.isSuccess;
                              if (reply.value)
                                  lastReply = reply.value->body;
                              // left counts down from requests, so the loop quits after the last
                              // completion; requests must be at least 1, since with 0 the count
                              // passes zero without stopping.
                              if (--left == 0)
                                  loop.quit();
                              else
                                  next();
                          });
        };
        next();
        loop.exec();
        return ok;
    }

    QByteArray lastReply;

private:
    platform::SystemClock m_clock;
    platform::CurlTransport m_transport;
    gateway::GatewayClient m_client;
};

// libcurl write callback: appends each chunk to the std::string given as write data, and returning
// the full byte count tells libcurl the chunk was taken whole.
size_t collect(char *data, size_t size, size_t count, void *out)
{
    static_cast<std::string *>(out)->append(data, size * count);
    return size * count;
}

// libcurl: one easy handle, so one kept-alive TLS connection, the same body and type.
class Curl
{
public:
    Curl(const test::GatewayProcess &gw, const QByteArray &body)
        : m_url(gw.envelopeUrl().toString().toStdString()),
          m_ca(gw.caCertificatePath().toStdString()), m_body(body)
    {
        m_headers = curl_slist_append(m_headers, "Content-Type: application/json");
        // A header with nothing after the colon removes the one libcurl would add, so the POST is
        // sent without waiting for a 100 Continue.
        m_headers = curl_slist_append(m_headers, "Expect:");
        const QByteArray session = "Authorization: Bearer " + gw.sessionFor("E10001").toLatin1();
        // The same session token Ours sends, so both sides are authorised as the same user.
        m_headers = curl_slist_append(m_headers, session.constData());
        // Options are set once; each later perform on this handle reuses its connection while the
        // server keeps it open.
        m_handle = curl_easy_init();
        curl_easy_setopt(m_handle, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(m_handle, CURLOPT_CAINFO, m_ca.c_str());
        curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
        // libcurl reads the body through this pointer rather than copying it, so m_body must
        // outlive the handle, which it does as a member.
        curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, m_body.constData());
        curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &reply);
        // A request taking longer than 20 seconds fails with a timeout, which makes run return
        // false.
        curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, 20'000L);
    }
    ~Curl()
    {
        // The handle is cleaned up before the header list it points to is freed.
        curl_easy_cleanup(m_handle);
        curl_slist_free_all(m_headers);
    }

    bool run(int requests)
    {
        bool ok = true;
        for (int i = 0; i < requests; ++i) {
            // Cleared per request, so reply ends up holding only the last body.
            reply.clear();
            long status = 0;
            // ok stays false once a perform fails or a status other than 200 comes back; the
            // status is read either way.
            ok = ok && curl_easy_perform(m_handle) == CURLE_OK;
            curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
            ok = ok && status == 200;
        }
        return ok;
    }

    std::string reply;

private:
    std::string m_url, m_ca;
    QByteArray m_body;
    curl_slist *m_headers = nullptr;
    CURL *m_handle = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kova.*.debug=false"));
    // Global libcurl setup comes before any easy handle is created.
    curl_global_init(CURL_GLOBAL_DEFAULT);

    test::GatewayProcess gw;
    if (!gw.isRunning()) {
        std::fprintf(stderr, "kova-gateway did not start: %s\n", qPrintable(gw.errorString()));
        return 1;
    }
    // Baseline thread count, printed at the end next to the count after all requests.
    const int threadsAtStart = processThreads();

    Ours ours(gw);
    // The reference posts the envelope bytes GatewayClient builds for this operation and these
    // parameters.
    Curl curl(gw, gateway::GatewayClient::envelope(operation, parameters, false));
    if (!ours.runEachInOwnLoop(warmUp) || !ours.runChained(warmUp) || !curl.run(warmUp)) {
        std::fprintf(stderr, "a warm-up request failed\n");
        return 1;
    }
    // Both sides must have received byte-identical bodies from the warm-up before any timing
    // starts.
    if (ours.lastReply != QByteArray::fromStdString(curl.reply)) {
        std::fprintf(stderr, "the two replies differ (%lld vs %zu bytes)\n",
                     qlonglong(ours.lastReply.size()), curl.reply.size());
        return 1;
    }

    struct Side
    {
        const char *name;
        std::function<bool(int)> work;
        std::vector<double> ns, switches, cpu, threads;
    };
    // The reference sits at index 0 because both ratios below divide by its median; index 1 is the
    // fresh loop and index 2 the chained loop.
    Side sides[] = {
        {"libcurl easy (reference)", [&](int n) { return curl.run(n); }, {}, {}, {}, {}},
        {"ours, a fresh loop each",
         [&](int n) { return ours.runEachInOwnLoop(n); },
         {},
         {},
         {},
         {}},
        {"ours, chained in one loop", [&](int n) { return ours.runChained(n); }, {}, {}, {}, {}},
    };
    for (int round = 0; round < timedRuns; ++round) {
        for (Side &side : sides) {
            // Within a round the sides run in array order; any failed request ends the program
            // with status 1.
            const Run r = measure(perRun, side.work);
            if (!r.ok) {
                std::fprintf(stderr, "a request failed in round %d (%s)\n", round, side.name);
                return 1;
            }
            side.ns.push_back(r.nsPerRequest);
            side.switches.push_back(r.switchesPerRequest);
            side.cpu.push_back(r.cpuUsPerRequest);
            // Stored as double so the same median helper serves all four figures.
            side.threads.push_back(r.threadsWoken);
        }
    }

    std::printf("gateway round trip: \"%s\", %lld-byte request, %lld-byte reply, %d x %d "
                "requests each, interleaved\n",
                qPrintable(operation),
                qlonglong(gateway::GatewayClient::envelope(operation, parameters, false).size()),
                qlonglong(ours.lastReply.size()), timedRuns, perRun);
    std::printf("per request, medians              wall        CPU  context switches  threads "
                "woken\n");
    for (const Side &side : sides)
        std::printf("%-28s %8.1f us %7.1f us  %16.1f  %13.0f\n", side.name, median(side.ns) / 1e3,
                    median(side.cpu), median(side.switches), median(side.threads));
    const double fresh = median(sides[1].ns) / median(sides[0].ns);
    const double chained = median(sides[2].ns) / median(sides[0].ns);
    // Only the fresh-loop ratio is held to the goal; the chained ratio is printed for comparison.
    std::printf("ratio, a fresh loop each: %.2f (goal <= %.1f: %s); chained: %.2f\n", fresh, goal,
                fresh <= goal ? "met" : "NOT met", chained);
    std::printf("threads in the process: %d before any request, %d after\n", threadsAtStart,
                processThreads());
    curl_global_cleanup();
    return 0;
}
