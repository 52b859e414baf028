// The whole app's resident memory once it shows the pick list of 50,000 customers,
// against the least a Qt Quick program holds once its first frame is up
// (startup_reference, a binary of its own, read a second after that frame). The app
// runs as the UI tests run it: logged in to kova-gateway with 50,000 generated
// customers, 訂單創建, the normal order's customer pick open, a second's rest. Each
// reading is a fresh process; they alternate, five each; medians. The kinds of pages
// (anonymous, file-backed, shared) tell where the memory lies. Asserts nothing.
#include "BenchStats.h"
#include "ResidentMemory.h"
#include "UiHarness.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string_view>

using kova::bench::median;
using kova::test::UiHarness;

namespace {

constexpr int runs = 5;
constexpr double goal = 1.5;

int runApp(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kova.*.debug=false\nqt.*.debug=false"));
    UiHarness ui({QStringLiteral("--generate-customers"), QStringLiteral("50000"),
                  QStringLiteral("--generate-for"), QStringLiteral("demo")});
    if (!ui.start() || !ui.login() || !ui.tapText(QStringLiteral("訂單創建")) ||
        !ui.tap(QStringLiteral("normalView")) || !ui.find(QStringLiteral("selectRow_0"), 30000))
        return 1;
    QQuickItem *list = ui.find(QStringLiteral("selectRow_0"))->parentItem()->parentItem();
    auto *model = list->property("model").value<QAbstractItemModel *>();
    if (!model || model->rowCount() < 50000)
        return 1;
    ui.settle(1000);
    kova::bench::printResident();
    return 0;
}

struct Reading
{
    std::vector<double> total, anon, file, shmem; // MB
};

bool readOnce(const QString &program, const QStringList &arguments, Reading &into)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, arguments);
    if (!child.waitForFinished(120'000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        long total = 0, anon = 0, file = 0, shmem = 0;
        if (std::sscanf(line.constData(), "resident %ld anon %ld file %ld shmem %ld", &total, &anon,
                        &file, &shmem) == 4) {
            into.total.push_back(total / 1024.0);
            into.anon.push_back(anon / 1024.0);
            into.file.push_back(file / 1024.0);
            into.shmem.push_back(shmem / 1024.0);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--app")
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString reference = QFileInfo(self).dir().filePath(QStringLiteral("startup_reference"));
    Reading ours, minimal;
    for (int i = 0; i < runs; ++i) {
        if (!readOnce(reference, {QStringLiteral("--resident-after"), QStringLiteral("1000")},
                      minimal) ||
            !readOnce(self, {QStringLiteral("--app")}, ours)) {
            std::fprintf(stderr, "a run gave no reading\n");
            return 1;
        }
    }
    const auto line = [](const char *name, const Reading &r) {
        std::printf("%-44s %7.1f MB  (anonymous %.1f, files %.1f, shared %.1f)\n", name,
                    median(r.total), median(r.anon), median(r.file), median(r.shmem));
    };
    std::printf("resident memory, medians of %d fresh processes each\n", runs);
    line("minimal Qt Quick, a second after its frame", minimal);
    line("the app, pick list of 50,000 customers open", ours);
    const double ratio = median(ours.total) / median(minimal.total);
    std::printf("ratio %.2f (goal <= %.1f: %s)\n", ratio, goal, ratio <= goal ? "met" : "NOT met");
    return 0;
}
