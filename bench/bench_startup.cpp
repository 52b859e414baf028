// Cold start to the first frame of the login screen, against the least a Qt Quick
// program does for a first frame (startup_reference, a binary of its own). Each start is
// a fresh process; the parent times spawn -> "first frame" line, printed by the child as
// the frame's swap ends. The starts alternate, 15 each:
//  - first launch: each start of either gets a home of its own, empty, as a new user's
//    (no settings, credentials, caches; the shader cache included);
//  - later launches: one home kept by all the starts of each, as a returning user's.
// Medians, and the fastest start of each. Asserts nothing about time.
#include "BenchStats.h"
#include "platform/AppRuntime.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

using kova::bench::median;

namespace {

constexpr int runs = 15;
constexpr double goal = 1.25;

int runApp(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Kova"));
    QGuiApplication::setApplicationName(QStringLiteral("KovaOrder"));
    kova::app::AppRuntime runtime({});
    if (!runtime.start())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(runtime.engine().rootObjects().first());
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::puts("first frame");
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    return app.exec();
}

// A home for the child: HOME there, and every XDG folder under it.
QProcessEnvironment homeAt(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "QT_QUICK_CONTROLS_STYLE"})
        env.remove(QString::fromLatin1(name));
    return env;
}

double startOnce(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess child;
    child.setProcessEnvironment(homeAt(home));
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    if (!child.waitForStarted(10'000))
        return -1;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        if (child.canReadLine() || child.waitForReadyRead(100)) {
            if (child.readLine().startsWith("first frame")) {
                const double ms = double(timer.nsecsElapsed()) / 1e6;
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

struct Figures
{
    std::vector<double> app, reference;
    bool complete() const
    {
        for (const auto *v : {&app, &reference})
            for (double ms : *v)
                if (ms <= 0)
                    return false;
        return true;
    }
    void print(const char *what) const
    {
        const double r = median(reference), a = median(app);
        const double rMin = *std::min_element(reference.begin(), reference.end());
        const double aMin = *std::min_element(app.begin(), app.end());
        std::printf("%s, %d starts each: minimal Qt Quick median %.1f ms (fastest %.1f), login "
                    "screen median %.1f ms (fastest %.1f); ratio %.2fx median, %.2fx fastest "
                    "(goal median <= %.2fx: %s)\n",
                    what, int(app.size()), r, rMin, a, aMin, a / r, aMin / rMin, goal,
                    a / r <= goal ? "met" : "NOT met");
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--app")
        return runApp(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString reference = QFileInfo(self).dir().filePath(QStringLiteral("startup_reference"));
    QTemporaryDir homes;
    int made = 0;
    const auto freshHome = [&] {
        const QString path = homes.filePath(QString::number(++made));
        QDir().mkpath(path);
        return path;
    };

    // Warm the disk cache for both.
    startOnce(reference, {}, freshHome());
    startOnce(self, {QStringLiteral("--app")}, freshHome());

    Figures first, later;
    const QString appHome = freshHome(), referenceHome = freshHome();
    for (int i = 0; i < runs; ++i) {
        first.reference.push_back(startOnce(reference, {}, freshHome()));
        first.app.push_back(startOnce(self, {QStringLiteral("--app")}, freshHome()));
    }
    for (int i = 0; i < runs; ++i) {
        later.reference.push_back(startOnce(reference, {}, referenceHome));
        later.app.push_back(startOnce(self, {QStringLiteral("--app")}, appHome));
    }
    if (!first.complete() || !later.complete()) {
        std::fprintf(stderr, "a start did not reach its first frame\n");
        return 1;
    }
    first.print("first launch (a new home for every start)");
    later.print("later launches (one home kept)");
    return 0;
}
