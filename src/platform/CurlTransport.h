#pragma once

#include "HttpTransport.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <memory>

namespace kova::platform {

class CurlMulti;
struct CurlSetup;

// HttpTransport over libcurl. post() runs on libcurl's multi interface driven by the
// event loop of the transport's thread (the main thread): one socket notifier per
// socket and one single-shot timer, no thread of ours; completions run on that thread
// once the transfer is done. Certificate and host checks stay on; extra trusted CAs
// (the development gateway's) are added to the system set.
class CurlTransport : public QObject, public HttpTransport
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

    explicit CurlTransport(Options options, QObject *parent = nullptr);
    ~CurlTransport() override;

    void post(const HttpRequest &request, Completion done) override;

    // libcurl's global set-up (TLS library included). main() calls it first, before
    // any thread starts; a transport calls it too, and later calls do nothing.
    static void initialiseLibrary();

    // PEM file named by KOVA_CA_FILE, if any.
    static QList<QSslCertificate> caFromEnvironment();

private:
    std::shared_ptr<const CurlSetup> m_setup;
    CurlMulti *m_multi = nullptr; // this thread's transfers
};

} // namespace kova::platform
