// The processes a test starts end with it, also when the test is killed outright: a
// test process started here starts them and is sent SIGKILL, and they must go too.
#include "BrokerProcess.h"
#include "ChildProcess.h"
#include "GatewayProcess.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace kova::test;

namespace {

const char roleVariable[] = "KOVA_CHILD_PROCESSES_ROLE";

// Gone, or left as a zombie for an init that does not reap: either way no longer runs.
bool isGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

// The test process that gets killed: starts what its role names, prints the ids, waits.
int runChild(const QByteArray &role)
{
    std::optional<GatewayProcess> gateway;
    std::optional<GatewayWithBroker> push;
    QList<qint64> pids;
    if (role == "gateway") {
        gateway.emplace();
        if (!gateway->isRunning())
            return 2;
        pids << gateway->processId();
    } else {
        push.emplace();
        if (!push->isRunning())
            return 2;
        pids << push->gateway.processId() << push->broker.processId();
    }
    for (const qint64 pid : pids)
        std::printf("%lld\n", static_cast<long long>(pid));
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

class TestChildProcesses : public QObject
{
    Q_OBJECT

private slots:
    void endWithKilledTest_data();
    void endWithKilledTest();
};

void TestChildProcesses::endWithKilledTest_data()
{
    QTest::addColumn<QByteArray>("role");
    QTest::newRow("gateway") << QByteArray("gateway");
    QTest::newRow("gateway and push broker") << QByteArray("push");
}

void TestChildProcesses::endWithKilledTest()
{
    QFETCH(QByteArray, role);
    // The killed test cannot remove its temporary folders: they go inside this one.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(roleVariable), QString::fromLatin1(role));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());

    QProcess test;
    endWithTest(test);
    test.setProcessEnvironment(environment);
    test.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    test.start(QCoreApplication::applicationFilePath());
    QVERIFY2(test.waitForStarted(), qPrintable(test.errorString()));
    QList<qint64> pids;
    // Should they outlive the test that started them, they go when this test ends.
    const auto strays = qScopeGuard([&] {
        for (const qint64 pid : std::as_const(pids))
            if (!isGone(pid))
                ::kill(pid_t(pid), SIGKILL);
    });
    for (;;) {
        while (!test.canReadLine() && test.state() == QProcess::Running)
            test.waitForReadyRead(60'000);
        QVERIFY2(test.canReadLine(), "the test process started nothing");
        const QByteArray line = test.readLine().trimmed();
        if (line == "ready")
            break;
        pids << line.toLongLong();
    }
    QVERIFY(!pids.contains(0));
    for (const qint64 pid : pids)
        QVERIFY(!isGone(pid));

    QCOMPARE(::kill(pid_t(test.processId()), SIGKILL), 0);
    QVERIFY(test.waitForFinished());
    QCOMPARE(test.exitStatus(), QProcess::CrashExit);
    for (const qint64 pid : pids)
        QTRY_VERIFY_WITH_TIMEOUT(isGone(pid), 20'000);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray role = qgetenv(roleVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestChildProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_child_processes.moc"
