/*
 * Starts a Mosquitto broker from a configuration the gateway wrote, and stops it again. start()
 * launches it with stderr appended to broker.log beside the configuration and ties its life to the
 * test through endWithTest(). It then polls the broker's host and port until a TCP connection
 * succeeds. stop() asks the broker to end, and kills it if it will not. The constructor calls
 * start() and the destructor calls stop(), so a failed start shows only through isRunning() and
 * errorString().
 */
#include "BrokerProcess.h"

#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QThread>

namespace kova::test {

BrokerProcess::BrokerProcess(const QString &config, const QUrl &url) : m_config(config), m_url(url)
{
    start();
}

BrokerProcess::~BrokerProcess()
{
    stop();
}

bool BrokerProcess::start()
{
    // An empty path means the gateway was not started with a push broker, so there is nothing to
    // launch.
    if (m_config.isEmpty()) {
        m_error = QStringLiteral("the gateway wrote no broker configuration (--push-broker)");
        return false;
    }
    m_error.clear();
    m_process.setStandardErrorFile(QFileInfo(m_config).dir().filePath(QStringLiteral("broker.log")),
                                   QIODevice::Append);
    endWithTest(m_process);
    m_process.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), m_config});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start mosquitto: %1").arg(m_process.errorString());
        return false;
    }
    // Ready when its port takes a connection.
    QDeadlineTimer deadline(15000);
    // The loop also ends when the process exits, so a broker that crashes fails at once instead of
    // after 15 s. Each round allows up to 1 s for the connect plus a 50 ms pause.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(m_url.host(), quint16(m_url.port()));
        if (probe.waitForConnected(1000))
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("mosquitto did not take connections (see broker.log beside %1)")
                  .arg(m_config);
    // A broker that runs but never listens is stopped, so a failed start leaves no process behind.
    stop();
    return false;
}

void BrokerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The broker gets 10 s to end after SIGTERM before it is killed, and then 5 s more to be
    // reaped.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace kova::test
