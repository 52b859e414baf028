// Cold start to the first frame of the login screen, as a ratio against a minimal
// Qt Quick program (one Material window with a label) built and started the same
// way. Each start is a fresh process; the parent times spawn -> "first frame" line.
#include "platform/AppRuntime.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::puts("first frame");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}

int runReference(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
import QtQuick.Controls
ApplicationWindow { width: 390; height: 844; visible: true
    Label { anchors.centerIn: parent; text: "科瓦" } })");
    reportFirstFrame(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
    return app.exec();
}

int runApp(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("KovaBench"));
    QGuiApplication::setApplicationName(QStringLiteral("KovaOrderBench"));
    kova::app::AppRuntime runtime({});
    if (!runtime.start())
        return 1;
    reportFirstFrame(qobject_cast<QQuickWindow *>(runtime.engine().rootObjects().first()));
    return app.exec();
}

double startOnce(const QString &self, const QString &mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(self, {mode});
    if (!child.waitForStarted(10'000))
        return -1;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        if (child.canReadLine() || child.waitForReadyRead(100)) {
            if (child.readLine().startsWith("first frame")) {
                const double ms = timer.nsecsElapsed() / 1e6;
                child.waitForFinished(5'000);
                return ms;
            }
        }
        if (timer.elapsed() > 30'000)
            break;
    }
    child.kill();
    child.waitForFinished();
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--reference")
        return runReference(argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "--app")
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir home; // a first launch each time: no settings, no credentials
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    const QString self = QCoreApplication::applicationFilePath();
    constexpr int runs = 15;
    std::vector<double> ref, kova;
    startOnce(self, "--reference"); // warm the disk cache for both
    startOnce(self, "--app");
    for (int i = 0; i < runs; ++i) {
        ref.push_back(startOnce(self, "--reference"));
        kova.push_back(startOnce(self, "--app"));
    }
    const double r = median(ref), k = median(kova);
    if (r <= 0 || k <= 0 || *std::min_element(ref.begin(), ref.end()) <= 0 ||
        *std::min_element(kova.begin(), kova.end()) <= 0) {
        std::fprintf(stderr, "a start did not reach its first frame\n");
        return 1;
    }
    // Start-up times scatter with the scheduler; the fastest start of each shows
    // the cost of the work itself, the median what a user typically sees.
    constexpr double goal = 1.3;
    const double rMin = *std::min_element(ref.begin(), ref.end());
    const double kMin = *std::min_element(kova.begin(), kova.end());
    std::printf("cold start to first frame, %d starts each: reference Qt Quick median %.1f ms "
                "(fastest %.1f), login screen median %.1f ms (fastest %.1f); ratio %.2fx median, "
                "%.2fx fastest (goal median <= %.1fx: %s)\n",
                runs, r, rMin, k, kMin, k / r, kMin / rMin, goal,
                k / r <= goal ? "met" : "NOT met");
    return 0;
}
