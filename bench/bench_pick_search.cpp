// A customer search over 50,000 customers, keystroke by keystroke, as a person types
// and deletes: through the real order-type screen, its pick list and the list's model
// (the search, then the texts of the rows a phone screen shows), against the least
// work that finds the same customers: memmem over the same names and numbers held as
// UTF-8. The two run interleaved, A B B A, per keystroke; medians. Prints the ratio and
// the slowest keystroke against their goals; asserts nothing about time.

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DemoCustomers.h"
#include "OrderFlow.h"
#include "context/SelectDataViewController.h"

using namespace kova;

namespace {

// Each round runs every keystroke once on both sides, so each keystroke gets 15 timings per side
// and its medians come from those.
constexpr int rounds = 15;
constexpr int visibleRows = 12; // what a phone screen shows of the list
// The goal for the ratio of the two medians taken across keystrokes further down: ours may take up
// to three times the reference.
constexpr double goalRatio = 3.0;
// The goal for the slowest keystroke, taken as the largest of our per-keystroke medians, in
// milliseconds.
constexpr double goalSlowestMs = 4.0;

// What people type: a name, a number, a district, each typed and then deleted.
QStringList keystrokes()
{
    QStringList texts;
    for (const QString &word :
         {QStringLiteral("陳志建材行"), QStringLiteral("1000012"), QStringLiteral("營造有限"),
          QStringLiteral("0004"), QStringLiteral("林")}) {
        // A word of length L yields 2L texts: its prefixes of 1 to L characters, then L−1 down to
        // 0, so each deletion ends on the empty text. Word lengths 5, 7, 4, 4 and 1 give 42 texts
        // in all.
        for (int n = 1; n <= word.size(); ++n)
            texts << word.left(n);
        for (int n = int(word.size()) - 1; n >= 0; --n)
            texts << word.left(n);
    }
    return texts;
}

// Holds each customer's name and number at the same index as in the app's customer list, so the
// indices found here line up with that list.
struct Reference
{
    std::vector<std::string> names, numbers;

    std::vector<int> matching(const std::string &text) const
    {
        std::vector<int> found;
        for (size_t i = 0; i < names.size(); ++i) {
            // An empty text matches every customer; otherwise a customer matches when the text's
            // UTF-8 bytes occur anywhere in the name or in the number.
            if (text.empty() ||
                memmem(names[i].data(), names[i].size(), text.data(), text.size()) ||
                memmem(numbers[i].data(), numbers[i].size(), text.data(), text.size()))
                found.push_back(int(i));
        }
        return found;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Sorting a copy leaves the caller's timings in their order; for an even count this takes the
    // upper of the two middle values, and an empty vector gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    test::OrderFlow flow;
    flow.answers.insert(QStringLiteral("clientList"),
                        test::ScriptedTransport::raw(bench::customerListReply()));
    // Opening the order types and taking the normal order action is expected to put the customer
    // pick on top of the navigator; the cast yields null if another screen is on top, which the
    // check below catches.
    auto *types = flow.openOrderTypes();
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    const auto &customers = flow.app.context->customers().customerList();
    // The benchmark runs only when the pick screen is up and the loaded list holds exactly the
    // generated number of customers.
    if (!pick || !customers || customers->size() != bench::customerCount) {
        std::printf("the customer list did not load\n");
        return 1;
    }
    QAbstractItemModel *rows = pick->rows();

    Reference reference;
    for (const auto &c : *customers) {
        reference.names.push_back(c.name1.toStdString());
        reference.numbers.push_back(c.kunnr.toStdString());
    }

    const QStringList texts = keystrokes();
    std::vector<std::string> utf8;
    for (const QString &t : texts)
        utf8.push_back(t.toStdString());

    // One vector of timings per keystroke text, indexed like texts, for each side.
    std::vector<std::vector<double>> ours(size_t(texts.size())), theirs(size_t(texts.size()));
    // Sums the lengths of the row texts read and is printed modulo 1000, so the row reads have a
    // visible result.
    size_t checksum = 0;
    // Turns false for good as soon as one keystroke's row count differs from the reference's match
    // count.
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype k = 0; k < texts.size(); ++k) {
            const auto runOurs = [&] {
                QElapsedTimer timer;
                timer.start();
                pick->searchTextEdited(texts.at(k));
                // Only the rows a screen shows are read, at most 12, even when the search keeps
                // all 50,000.
                const int shown = std::min(visibleRows, rows->rowCount());
                for (int r = 0; r < shown; ++r) {
                    checksum += size_t(rows->index(r, 0).data(Qt::UserRole).toString().size());
                    checksum += size_t(rows->index(r, 0).data(Qt::UserRole + 1).toString().size());
                }
                // The time covers the search and the reads of the shown rows' two texts; the row
                // count for the comparison is taken after the timer is read.
                ours[size_t(k)].push_back(double(timer.nsecsElapsed()) / 1e6);
                return rows->rowCount();
            };
            const auto runTheirs = [&] {
                QElapsedTimer timer;
                timer.start();
                const std::vector<int> found = reference.matching(utf8[size_t(k)]);
                theirs[size_t(k)].push_back(double(timer.nsecsElapsed()) / 1e6);
                return int(found.size());
            };
            int a = 0, b = 0;
            // The order flips with round plus keystroke, so a side that goes first for a keystroke
            // in one round goes second in the next, and neighbouring keystrokes start with
            // different sides.
            if ((round + k) % 2) {
                a = runOurs();
                b = runTheirs();
            } else {
                b = runTheirs();
                a = runOurs();
            }
            same = same && a == b;
        }
    }

    std::vector<double> ratios, oursMedians, theirsMedians;
    double slowest = 0;
    QString slowestText;
    for (size_t k = 0; k < ours.size(); ++k) {
        const double o = median(ours[k]), t = median(theirs[k]);
        oursMedians.push_back(o);
        theirsMedians.push_back(t);
        // The floor of 1e-6 ms keeps a reference median of zero from dividing by zero.
        ratios.push_back(o / std::max(t, 1e-6));
        if (o > slowest) {
            slowest = o;
            slowestText = texts.at(qsizetype(k));
        }
    }
    // A ratio of medians taken across keystrokes, distinct from the median of the per-keystroke
    // ratios printed after it.
    const double ratio = median(oursMedians) / median(theirsMedians);
    std::printf("%d customers, %lld keystrokes, %d rounds interleaved (checksum %zu)\n",
                bench::customerCount, qlonglong(texts.size()), rounds, checksum % 1000);
    std::printf("per keystroke, median: ours %.2f ms, memmem reference %.2f ms\n",
                median(oursMedians), median(theirsMedians));
    std::printf("ratio of medians: %.2f (goal <= %.1f: %s)\n", ratio, goalRatio,
                ratio <= goalRatio ? "met" : "NOT met");
    std::printf("median of per-key ratios: %.2f\n", median(ratios));
    std::printf("slowest keystroke (median of its runs): %.2f ms at \"%s\" (goal <= %.1f ms: %s)\n",
                slowest, qPrintable(slowestText), goalSlowestMs,
                slowest <= goalSlowestMs ? "met" : "NOT met");
    std::vector<size_t> order(ours.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // Indices sorted by our median, slowest first, so the first five name the slowest keystrokes
    // with both sides' medians.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return oursMedians[a] > oursMedians[b]; });
    std::printf("slowest keystrokes:");
    for (size_t i = 0; i < std::min<size_t>(5, order.size()); ++i)
        std::printf(" \"%s\" %.2f/%.2f ms", qPrintable(texts.at(qsizetype(order[i]))),
                    oursMedians[order[i]], theirsMedians[order[i]]);
    std::printf("\n");
    std::printf("same customers found: %s\n", same ? "yes" : "NO");
    // The exit status reflects only whether both sides found the same number of customers, never
    // the timing goals.
    return same ? 0 : 1;
}
