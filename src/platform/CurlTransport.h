#pragma once

#include "HttpTransport.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <memory>
#include <vector>

namespace kova::platform {

class CurlLibrary;
class CurlMulti;
struct CurlSetup;

// HttpTransport over libcurl. post() runs on libcurl's multi interface driven by the
// event loop of the transport's thread (the main thread): one socket notifier per
// socket and one single-shot timer; completions run on that thread once the transfer
// is done. Certificate and host checks stay on; extra trusted CAs (the development
// gateway's) are added to the system set.
// libcurl is loaded when the first transport is made (or when load() is called, for a
// transport made with deferLoad), on a thread of its own; what is posted before it is
// ready waits and starts, in order, once it is. A libcurl that cannot be loaded fails
// every request with a transport error.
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
        QByteArray library = "libcurl.so.4"; // the file loaded, as dlopen() takes it
        // Loaded only once load() is called: the app has its first frame on screen
        // first, as the load holds the loader's lock the start-up's own loads wait on.
        bool deferLoad = false;
    };

    explicit CurlTransport(Options options, QObject *parent = nullptr);
    ~CurlTransport() override;

    void post(const HttpRequest &request, Completion done) override;

    // Starts loading libcurl unless that is done or under way.
    void load();

    // PEM file named by KOVA_CA_FILE, if any.
    static QList<QSslCertificate> caFromEnvironment();

private:
    struct Waiting
    {
        HttpRequest request;
        Completion done;
    };

    void libraryLoaded(CurlLibrary *library, const QString &error);

    Options m_options;
    quint64 m_loadTicket = 0; // while libcurl loads
    bool m_loadAsked = false;
    std::vector<Waiting> m_waiting; // posted before libcurl was ready
    QString m_unusable;             // why no request can go: libcurl is missing
    std::shared_ptr<const CurlSetup> m_setup;
    CurlMulti *m_multi = nullptr; // this thread's transfers, once libcurl is ready
};

} // namespace kova::platform
