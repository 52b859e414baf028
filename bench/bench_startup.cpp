// Cold start to the first frame of the login screen (startup_app: the app's main() with
// the first frame reported), against the least a Qt Quick program does for a first frame
// (startup_reference), each a binary of its own, and against a static copy of the login
// screen in that program (login_reference: what the screen's content alone costs). Each
// start is a fresh process; the parent times spawn -> "first frame" line, printed by the
// child as the frame's swap ends. The starts alternate, 15 each:
//  - first launch: each start of either gets a home of its own, empty, as a new user's
//    (no settings, credentials, caches; the shader cache included);
//  - later launches: one home kept by all the starts of each, as a returning user's.
// The order within a round turns from round to round. Medians, and the fastest start of
// each. Asserts nothing about time.
#include "BenchStats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using kova::bench::median;

namespace {

constexpr int runs = 15;
constexpr double goal = 1.25;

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
    std::vector<double> app, reference, screen;
    bool complete() const
    {
        for (const auto *v : {&app, &reference, &screen})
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
        if (!screen.empty())
            std::printf("  the login screen's content alone in the minimal program: median %.1f "
                        "ms, %.2fx (the floor for drawing that screen)\n",
                        median(screen), median(screen) / r);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDir here = QFileInfo(QCoreApplication::applicationFilePath()).dir();
    const QString program = here.filePath(QStringLiteral("startup_app"));
    const QString reference = here.filePath(QStringLiteral("startup_reference"));
    const QString screen = here.filePath(QStringLiteral("login_reference"));
    QTemporaryDir homes;
    int made = 0;
    const auto freshHome = [&] {
        const QString path = homes.filePath(QString::number(++made));
        QDir().mkpath(path);
        return path;
    };

    // Warm the disk cache for all.
    for (const QString &p : {reference, screen, program})
        startOnce(p, {}, freshHome());

    Figures first, later;
    const QString appHome = freshHome(), referenceHome = freshHome();
    // Each round starts with another of them: a start that follows another process's end
    // tends to be the quicker, and no side should have that place for itself.
    for (int i = 0; i < runs; ++i) {
        const std::pair<const QString *, std::vector<double> *> order[] = {
            {&reference, &first.reference}, {&screen, &first.screen}, {&program, &first.app}};
        for (int k = 0; k < 3; ++k) {
            const auto &[which, into] = order[(i + k) % 3];
            into->push_back(startOnce(*which, {}, freshHome()));
        }
    }
    for (int i = 0; i < runs; ++i) {
        const bool appFirst = i % 2;
        later.reference.push_back(
            startOnce(appFirst ? program : reference, {}, appFirst ? appHome : referenceHome));
        later.app.push_back(
            startOnce(appFirst ? reference : program, {}, appFirst ? referenceHome : appHome));
        if (appFirst)
            std::swap(later.reference.back(), later.app.back());
    }
    if (!first.complete() || !later.complete()) {
        std::fprintf(stderr, "a start did not reach its first frame\n");
        return 1;
    }
    first.print("first launch (a new home for every start)");
    later.print("later launches (one home kept)");
    return 0;
}
