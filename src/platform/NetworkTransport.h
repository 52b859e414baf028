#pragma once

#include "HttpTransport.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QThread>

namespace kova::platform {

class NetworkWorker;

// HttpTransport over QNetworkAccessManager. post() runs on the transport's own
// thread (the main thread) and completes there straight from the reply, with no
// thread of ours in between. Only postAndWait(), which blocks its caller, runs its
// exchange on a thread of its own, started at the first waiting fetch. Certificate
// checks stay on; extra trusted CAs (the development gateway's) are added to the
// system set.
class NetworkTransport : public QObject, public HttpTransport
{
    Q_OBJECT

public:
    struct Options
    {
        int idleTimeoutMs = 60'000;  // longest wait for more data
        int totalTimeoutMs = 40'000; // longest time for the whole exchange
        qint64 maxReplyBytes = 64 * 1024 * 1024;
        QList<QSslCertificate> extraCaCertificates;
    };

    explicit NetworkTransport(Options options, QObject *parent = nullptr);
    ~NetworkTransport() override;

    void post(const HttpRequest &request, Completion done) override;
    HttpExchange postAndWait(const HttpRequest &request) override;

    // PEM file named by KOVA_CA_FILE, if any.
    static QList<QSslCertificate> caFromEnvironment();

private:
    NetworkWorker *waitingWorker();

    Options m_options;
    NetworkWorker *m_worker = nullptr; // this thread's
    QThread m_waitThread;
    NetworkWorker *m_waitWorker = nullptr;
};

} // namespace kova::platform
