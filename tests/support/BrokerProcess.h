#pragma once

#include "GatewayProcess.h"

#include <QProcess>
#include <QString>
#include <QUrl>

namespace kova::test {

// The Mosquitto broker a test's kova-gateway wrote the configuration for (the
// gateway started with {"--push-broker", "0"}): started by the constructor, which
// waits until it takes connections; stop() and start() restart it on the same port
// and data folder; the destructor stops it.
class BrokerProcess
{
public:
    BrokerProcess(const QString &config, const QUrl &url);
    ~BrokerProcess();
    BrokerProcess(const BrokerProcess &) = delete;
    BrokerProcess &operator=(const BrokerProcess &) = delete;

    bool start();
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString errorString() const { return m_error; }
    qint64 processId() const { return m_process.processId(); }

private:
    QString m_config;
    QUrl m_url;
    QProcess m_process;
    QString m_error;
};

// A kova-gateway for one test with its push broker running.
struct GatewayWithBroker
{
    GatewayProcess gateway{{QStringLiteral("--push-broker"), QStringLiteral("0")}};
    BrokerProcess broker{gateway.pushBrokerConfig(), gateway.pushBrokerUrl()};
    bool isRunning() const { return gateway.isRunning() && broker.isRunning(); }
    QString errorString() const
    {
        return gateway.isRunning() ? broker.errorString() : gateway.errorString();
    }
};

} // namespace kova::test
