// The app killed with SIGKILL at the three moments that can lose work or place it
// twice: while the cart is being filled, after the submission left but before the
// gateway answered (the gateway stalls it), and after the gateway placed the lines
// but before the app read the answer (the gateway delays it). Each run starts the
// client core again, logs in and checks on the gateway's own database that every
// line is held exactly once and that the user saw every number.

#include "ChildProcess.h"
#include "GatewayProcess.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace kova::test;

namespace {

const QString createOrder = QStringLiteral("ZSD_CREATE_EIP_ORDER2");
constexpr int rounds = 3;

// One run of the client core (tests/integration/helpers/cart_client.cpp).
class ClientRun
{
public:
    ClientRun(const GatewayProcess &gw, const QString &data, qint64 clock, const QStringList &mode)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithTest(m_process);
        m_process.start(QStringLiteral(KOVA_CART_CLIENT),
                        QStringList{"--gateway", gw.gatewayUrl().toString(), "--version",
                                    gw.versionServiceUrl().toString(), "--ca",
                                    gw.caCertificatePath(), "--data", data, "--clock",
                                    QString::number(clock)} +
                            mode);
    }
    ~ClientRun()
    {
        if (m_process.state() != QProcess::NotRunning)
            kill();
        if (QTest::currentTestFailed())
            qInfo().noquote() << "the client said:\n" << m_lines.join(u'\n');
    }

    // Reads lines until one starts with `prefix`; false when the run ends or 60 s pass.
    bool waitForLine(const QString &prefix)
    {
        QDeadlineTimer deadline(60'000);
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines << line;
                if (line.startsWith(prefix))
                    return true;
            }
            if (deadline.hasExpired() ||
                (m_process.state() == QProcess::NotRunning && !m_process.canReadLine()))
                return false;
            m_process.waitForReadyRead(200);
        }
    }
    // To its end: every line it printed; false unless it exited 0.
    bool finish()
    {
        if (!m_process.waitForFinished(60'000))
            return false;
        waitForLine(QStringLiteral("\x01"));
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10'000);
    }

    const QStringList &lines() const { return m_lines; }
    QStringList linesStarting(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : m_lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

// A line as the user saw it after settling: id, outcome and SAP number.
struct SeenLine
{
    QString seq;
    QString status;
    QString vbeln;
};

QList<SeenLine> seenLines(const ClientRun &run)
{
    QList<SeenLine> out;
    for (const QString &l : run.linesStarting(QStringLiteral("line "))) {
        const QStringList parts = l.split(u' ');
        if (parts.size() == 4)
            out.append({parts.at(1), parts.at(2), parts.at(3)});
    }
    return out;
}

} // namespace

class TstCartSurvivesKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedWhileFilling();
    void killedBeforeTheReply();
    void killedAfterPlacing();

private:
    // Every order the gateway holds that was made from one of these orders, by line id.
    QMultiHash<QString, QString> placedFrom(const QStringList &rootSeqs);
    // The user saw every line placed, each with the number the gateway holds for it,
    // and the gateway holds nothing more from these orders.
    void checkHeldOnce(const ClientRun &run, const QStringList &rootSeqs, int expectedLines);
    QStringList fill(const QString &data, qint64 clock, int orders);

    QTemporaryDir m_gatewayDir;
    std::unique_ptr<GatewayProcess> m_gateway;
};

void TstCartSurvivesKill::initTestCase()
{
    QVERIFY(m_gatewayDir.isValid());
    m_gateway = std::make_unique<GatewayProcess>(
        QStringList{"--db", m_gatewayDir.filePath(QStringLiteral("gateway.sqlite"))});
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gw"));
    db.setDatabaseName(m_gatewayDir.filePath(QStringLiteral("gateway.sqlite")));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY(db.open());
}

void TstCartSurvivesKill::cleanupTestCase()
{
    QSqlDatabase::database(QStringLiteral("gw")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("gw"));
    m_gateway.reset();
}

QMultiHash<QString, QString> TstCartSurvivesKill::placedFrom(const QStringList &rootSeqs)
{
    QMultiHash<QString, QString> placed;
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("gw")));
    q.prepare(QStringLiteral("SELECT order_seq, vbeln, root_seq FROM orders"));
    if (!q.exec())
        return placed;
    while (q.next())
        if (rootSeqs.contains(q.value(2).toString()))
            placed.insert(q.value(0).toString(), q.value(1).toString());
    return placed;
}

void TstCartSurvivesKill::checkHeldOnce(const ClientRun &run, const QStringList &rootSeqs,
                                        int expectedLines)
{
    const QList<SeenLine> seen = seenLines(run);
    QVERIFY2(run.lines().contains(QStringLiteral("done")), qPrintable(run.lines().join('\n')));
    QCOMPARE(seen.size(), expectedLines);
    const QMultiHash<QString, QString> placed = placedFrom(rootSeqs);
    QCOMPARE(placed.size(), expectedLines);
    for (const SeenLine &line : seen) {
        QCOMPARE(line.status, QStringLiteral("placed"));
        QCOMPARE(placed.values(line.seq).size(), 1);
        QCOMPARE(line.vbeln, placed.value(line.seq));
    }
}

QStringList TstCartSurvivesKill::fill(const QString &data, qint64 clock, int orders)
{
    ClientRun run(*m_gateway, data, clock, {"fill", QString::number(orders)});
    if (!run.waitForLine(QStringLiteral("filled")))
        return {};
    run.kill();
    QStringList roots;
    for (const QString &l : run.linesStarting(QStringLiteral("added ")))
        roots << l.section(u' ', 2, 2);
    return roots;
}

void TstCartSurvivesKill::killedWhileFilling()
{
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir device;
        const qint64 clock = 1'900'000'000 + round * 1000;
        const int announced = 1 + round; // the last order whose write was announced
        QStringList roots;
        {
            ClientRun run(*m_gateway, device.path(), clock, {"fill", "5"});
            QVERIFY2(run.waitForLine(QStringLiteral("added %1 ").arg(announced)),
                     qPrintable(run.lines().join('\n')));
            run.kill();
            run.finish(); // what it printed before it died
            for (const QString &l : run.linesStarting(QStringLiteral("adding ")))
                roots << l.section(u' ', 2, 2);
        }

        // Started again: the cart is back with every order announced (and the next one
        // if its write was done when the kill came), the user is told once, and it is
        // submitted from there.
        ClientRun again(*m_gateway, device.path(), clock + 100, {"submit", "--wait"});
        QVERIFY2(again.finish(), qPrintable(again.lines().join('\n')));
        const QStringList told = again.linesStarting(QStringLiteral("alert "));
        QCOMPARE(told.size(), 1);
        const int kept = told.first().section(u' ', 2, 2).toInt();
        QVERIFY2(kept == announced || kept == announced + 1, qPrintable(told.first()));
        QCOMPARE(told.first(), QStringLiteral("alert 購物車中有 %1 筆未送出的訂單").arg(kept));
        // Odd orders go in two copies.
        int lines = 0;
        for (int i = 1; i <= kept; ++i)
            lines += 1 + i % 2;
        checkHeldOnce(again, roots, lines);

        // Nothing is left to settle or to show.
        ClientRun last(*m_gateway, device.path(), clock + 200, {"settle"});
        QVERIFY2(last.finish(), qPrintable(last.lines().join('\n')));
        QCOMPARE(last.lines(), QStringList{QStringLiteral("nothing")});
    }
}

void TstCartSurvivesKill::killedBeforeTheReply()
{
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir device;
        const qint64 clock = 1'910'000'000 + round * 1000;
        const QStringList roots = fill(device.path(), clock, 2);
        QCOMPARE(roots.size(), 2);

        QVERIFY(m_gateway->setFault(QStringLiteral("stall"), 0, createOrder, 1));
        const int before = m_gateway->requestCount(createOrder);
        {
            ClientRun run(*m_gateway, device.path(), clock, {"submit"});
            QVERIFY2(run.waitForLine(QStringLiteral("sending")),
                     qPrintable(run.lines().join('\n')));
            // The request has reached the gateway, which holds it unanswered.
            QTRY_COMPARE_WITH_TIMEOUT(m_gateway->requestCount(createOrder), before + 1, 30'000);
            run.kill();
        }
        QVERIFY(m_gateway->clearFault());
        QVERIFY(placedFrom(roots).isEmpty());

        // Within the minute the guard holds: the lines wait and nothing is sent.
        {
            ClientRun soon(*m_gateway, device.path(), clock + 30, {"settle"});
            QVERIFY2(soon.finish(), qPrintable(soon.lines().join('\n')));
            QCOMPARE(soon.linesStarting(QStringLiteral("held ")).size(), 1);
            QCOMPARE(m_gateway->requestCount(createOrder), before + 1);
        }
        ClientRun later(*m_gateway, device.path(), clock + 61, {"settle"});
        QVERIFY2(later.finish(), qPrintable(later.lines().join('\n')));
        checkHeldOnce(later, roots, 2 + 1); // the first order in two copies

        ClientRun last(*m_gateway, device.path(), clock + 200, {"settle"});
        QVERIFY2(last.finish(), qPrintable(last.lines().join('\n')));
        QCOMPARE(last.lines(), QStringList{QStringLiteral("nothing")});
    }
}

void TstCartSurvivesKill::killedAfterPlacing()
{
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir device;
        const qint64 clock = 1'920'000'000 + round * 1000;
        const QStringList roots = fill(device.path(), clock, 2);
        QCOMPARE(roots.size(), 2);

        // Placed at once, answered only after the client is gone.
        QVERIFY(m_gateway->setFault(QStringLiteral("delay"), 60'000, createOrder, 1));
        QMultiHash<QString, QString> placedBefore;
        {
            ClientRun run(*m_gateway, device.path(), clock, {"submit"});
            QVERIFY2(run.waitForLine(QStringLiteral("sending")),
                     qPrintable(run.lines().join('\n')));
            QTRY_COMPARE_WITH_TIMEOUT(placedFrom(roots).size(), 3, 30'000);
            run.kill();
        }
        QVERIFY(m_gateway->clearFault());
        placedBefore = placedFrom(roots);

        ClientRun later(*m_gateway, device.path(), clock + 61, {"settle"});
        QVERIFY2(later.finish(), qPrintable(later.lines().join('\n')));
        checkHeldOnce(later, roots, 3);
        // The numbers are the ones given before the kill.
        QCOMPARE(placedFrom(roots), placedBefore);

        ClientRun last(*m_gateway, device.path(), clock + 200, {"settle"});
        QVERIFY2(last.finish(), qPrintable(last.lines().join('\n')));
        QCOMPARE(last.lines(), QStringList{QStringLiteral("nothing")});
    }
}

QTEST_GUILESS_MAIN(TstCartSurvivesKill)
#include "tst_cart_survives_kill.moc"
