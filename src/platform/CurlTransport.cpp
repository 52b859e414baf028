#include "CurlTransport.h"

#include "CurlLibrary.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QSslConfiguration>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

Q_LOGGING_CATEGORY(lcTransport, "kova.transport")

namespace kova::platform {

// What every handle of one transport is set up with. Only the transport's thread uses
// it, so the share needs no locks.
struct CurlSetup
{
    const CurlApi &api;
    CurlTransport::Options options;
    // The system's CAs and the extra ones, PEM, in a file of their own: libcurl keeps
    // the store it reads from a file, while one given in memory is copied and compared
    // for every request. Empty: libcurl's own default store.
    std::unique_ptr<QTemporaryFile> caFile;
    QByteArray caPath;
    // TLS sessions and resolved names, kept across connections.
    CURLSH *share = nullptr;

    explicit CurlSetup(const CurlApi &functions) : api(functions) {}
    ~CurlSetup() { api.shareCleanup(share); }
};

namespace {

// One exchange: its request (the body stays alive here while libcurl sends it),
// what came back, and whom to tell.
struct Transfer
{
    const CurlApi *api = nullptr;
    CURL *easy = nullptr;
    std::shared_ptr<curl_slist> headers; // shared with the requests sending the same
    HttpRequest request;
    QByteArray reply;
    qint64 limit = 0;
    bool overLimit = false;
    bool resent = false;
    HttpTransport::Completion done;
    char error[CURL_ERROR_SIZE] = {};
};

// Bytes kept free after a reply of known length (the JSON reader's padding is 64).
constexpr qsizetype replySlack = 64;

size_t collect(char *data, size_t size, size_t count, void *userp)
{
    auto *t = static_cast<Transfer *>(userp);
    const size_t n = size * count;
    if (t->reply.size() + qint64(n) > t->limit) {
        t->overLimit = true;
        return 0; // ends the transfer
    }
    if (t->reply.isEmpty()) {
        // A reply of known length is kept in one allocation with room after its end:
        // the JSON reader reads a few bytes past the data and can then read the body
        // where it stands instead of copying a reply of many megabytes first.
        curl_off_t length = -1;
        if (t->api->easyGetinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0 && length <= t->limit)
            t->reply.reserve(qsizetype(length) + replySlack);
    }
    t->reply.append(data, qsizetype(n));
    return n;
}

// A header name or value that could end its line would let a value write headers
// (or a request) of its own.
bool safeHeader(const QByteArray &name, const QByteArray &value)
{
    const auto breaksLine = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    return !name.isEmpty() && !name.contains(':') && !name.contains(' ') &&
           std::none_of(name.begin(), name.end(), breaksLine) &&
           std::none_of(value.begin(), value.end(), breaksLine);
}

// The connection went away after the request went out, before any answer.
bool lostAfterSend(CURLcode result)
{
    return result == CURLE_GOT_NOTHING || result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR;
}

// What stays the same for every request of a handle, set once when it is made.
void setUpHandle(CURL *e, const CurlSetup &setup)
{
    const CurlTransport::Options &o = setup.options;
    const auto setopt = setup.api.easySetopt;
    setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(e, CURLOPT_NOSIGNAL, 1L);
    // No proxy from the environment; for no host either, so that libcurl does not even
    // read the environment for each request.
    setopt(e, CURLOPT_PROXY, "");
    setopt(e, CURLOPT_NOPROXY, "*");
    setopt(e, CURLOPT_USERAGENT, "Mozilla/5.0");
    setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    setopt(e, CURLOPT_WRITEFUNCTION, collect);

    // A declared length over the cap ends the transfer before the body; the write
    // callback catches the others (and what decompression makes of them).
    setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxReplyBytes));
    setopt(e, CURLOPT_TIMEOUT_MS, long(o.totalTimeoutMs));
    setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
           long(std::max(1, std::min(o.idleTimeoutMs, o.totalTimeoutMs))));
    // Idle: less than a byte a second for the whole idle time (whole seconds).
    setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setopt(e, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (o.idleTimeoutMs + 999) / 1000)));

    setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!setup.caPath.isEmpty()) {
        setopt(e, CURLOPT_CAINFO, setup.caPath.constData());
        setopt(e, CURLOPT_CAPATH, static_cast<char *>(nullptr));
    }
    setopt(e, CURLOPT_SHARE, setup.share);
}

// The header lines of `r`, or why it cannot be sent.
std::variant<std::shared_ptr<curl_slist>, QString> headerLines(const CurlApi &c,
                                                               const HttpRequest &r)
{
    std::shared_ptr<curl_slist> lines;
    const auto header = [&lines, &c](const QByteArray &line) {
        curl_slist *more = c.slistAppend(lines.get(), line.constData());
        if (more && !lines)
            lines.reset(more, c.slistFreeAll);
        return more != nullptr;
    };
    bool ok = true;
    bool hasType = false;
    for (const auto &[name, value] : r.headers) {
        if (!safeHeader(name, value))
            return QStringLiteral("refused a header with a line break: %1")
                .arg(QString::fromLatin1(name.toPercentEncoding()));
        hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        // "Name;" is how libcurl sends a header with an empty value.
        ok = ok && header(value.isEmpty() ? name + ';' : name + ": " + value);
    }
    if (!hasType)
        ok = ok && header("Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    // The body goes at once instead of waiting for the server's "100 Continue".
    ok = ok && header("Expect:");
    if (r.sendAtMostOnce)
        ok = ok && header("Connection: close");
    if (!ok)
        return QStringLiteral("out of memory");
    return lines;
}

// The address and header lines of the last request: the gateway's calls differ only in
// their bodies, and these need not be made again for each.
struct LastRequest
{
    QUrl url;
    QByteArray encodedUrl;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool atMostOnce = false;
    std::shared_ptr<curl_slist> headerLines;
};

// Sets `t.easy`, set up before, for `t.request`; an empty string when it is ready to run.
QString configure(Transfer &t, LastRequest &last)
{
    CURL *e = t.easy;
    const auto setopt = t.api->easySetopt;
    const HttpRequest &r = t.request;
    if (!last.headerLines || r.headers != last.headers || r.sendAtMostOnce != last.atMostOnce) {
        auto lines = headerLines(*t.api, r);
        if (const QString *why = std::get_if<QString>(&lines))
            return *why;
        last.headerLines = std::get<std::shared_ptr<curl_slist>>(std::move(lines));
        last.headers = r.headers;
        last.atMostOnce = r.sendAtMostOnce;
    }
    t.headers = last.headerLines;
    if (last.encodedUrl.isEmpty() || r.url != last.url) {
        last.encodedUrl = r.url.toEncoded();
        last.url = r.url;
    }
    if (setopt(e, CURLOPT_URL, last.encodedUrl.constData()) != CURLE_OK)
        return QStringLiteral("unusable address");
    setopt(e, CURLOPT_HTTPHEADER, t.headers.get());
    setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    setopt(e, CURLOPT_POSTFIELDS, r.body.constData());
    setopt(e, CURLOPT_WRITEDATA, &t);
    setopt(e, CURLOPT_ERRORBUFFER, t.error);
    setopt(e, CURLOPT_PRIVATE, &t);

    // At most once: a connection of its own that nothing else used before (a kept-alive
    // one may have been closed under us, and libcurl resends on those), closed after
    // this exchange; HTTP/1.1 only, whose failures we read here. Nothing resends it.
    const bool once = r.sendAtMostOnce;
    setopt(e, CURLOPT_FRESH_CONNECT, long(once || t.resent));
    setopt(e, CURLOPT_FORBID_REUSE, long(once));
    setopt(e, CURLOPT_HTTP_VERSION,
           once ? long(CURL_HTTP_VERSION_1_1) : long(CURL_HTTP_VERSION_2TLS));
    return {};
}

// An ordinary request whose connection died before any answer is sent once more on a
// new connection, as a browser does; one that must arrive at most once never is.
bool resendOnce(Transfer &t, CURLcode result)
{
    long status = 0;
    t.api->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (t.request.sendAtMostOnce || t.resent || !lostAfterSend(result) || status != 0 ||
        !t.reply.isEmpty())
        return false;
    t.resent = true;
    t.error[0] = '\0';
    t.api->easySetopt(t.easy, CURLOPT_FRESH_CONNECT, 1L);
    return true;
}

HttpExchange exchangeOf(Transfer &t, CURLcode result)
{
    HttpExchange ex;
    long status = 0;
    char *type = nullptr;
    t.api->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.api->easyGetinfo(t.easy, CURLINFO_CONTENT_TYPE, &type);
    ex.httpStatus = int(status);
    if (type)
        ex.contentType = type;
    ex.body = std::move(t.reply);
    t.reply = {};

    QString why;
    if (t.overLimit)
        why = QStringLiteral("reply larger than %1 bytes").arg(t.limit);
    else if (result != CURLE_OK && t.request.sendAtMostOnce && lostAfterSend(result))
        why = QStringLiteral("connection lost after the request was sent; not sent again");
    else if (result != CURLE_OK)
        why = QString::fromUtf8(t.error[0] ? t.error : t.api->easyStrerror(result));
    else if (status == 0)
        why = QStringLiteral("no HTTP answer");
    else if (ex.body.isEmpty() && status != 204 && status != 205)
        why = QStringLiteral("empty reply with HTTP status %1").arg(status);
    if (!why.isEmpty()) {
        ex.transportError = true;
        ex.errorText = why;
        ex.body.clear();
    }
    return ex;
}

HttpExchange refused(const QString &why)
{
    HttpExchange ex;
    ex.transportError = true;
    ex.errorText = why;
    return ex;
}

// The CAs libcurl trusts by default, as PEM, to which the extra ones are added.
QByteArray systemCaPem(const CurlApi &c)
{
    QByteArray pem;
    if (CURL *probe = c.easyInit()) {
        char *path = nullptr;
        if (c.easyGetinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path) {
            QFile file(QString::fromLocal8Bit(path));
            if (file.open(QIODevice::ReadOnly))
                pem = file.readAll();
        }
        c.easyCleanup(probe);
    }
    if (pem.isEmpty())
        for (const QSslCertificate &cert : QSslConfiguration::systemCaCertificates())
            pem += cert.toPem();
    return pem;
}

} // namespace

// The transfers of post(): libcurl's multi handle, driven by this thread's event loop.
class CurlMulti : public QObject
{
public:
    explicit CurlMulti(std::shared_ptr<const CurlSetup> setup);
    ~CurlMulti() override { close(); }

    void start(const HttpRequest &request, HttpTransport::Completion done);
    // Ends every transfer without its completion; none runs after this.
    void close();
    // True while completions run: this object is on the stack and must outlive them.
    bool completing() const { return m_completing > 0; }

private:
    // The notifiers of one socket. Those of a connection's socket stay from one of its
    // transfers to the next, until libcurl closes it: a kept-alive connection costs no
    // notifiers made and deleted for every request.
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
        int wanted = CURL_POLL_NONE; // what libcurl waits for on it now
        bool connection = false;     // opened here, and closed here when libcurl is done
    };
    using Ready = std::vector<std::pair<HttpTransport::Completion, HttpExchange>>;
    enum class Completions { Now, Later };

    static int onSocket(CURL *, curl_socket_t fd, int what, void *self, void *);
    static int onTimer(CURLM *, long timeoutMs, void *self);
    static curl_socket_t onOpen(void *self, curlsocktype, curl_sockaddr *address);
    static int onClose(void *self, curl_socket_t fd);
    CURL *handle();
    void watch(curl_socket_t fd, int what);
    void forget(curl_socket_t fd);
    QSocketNotifier *notifier(curl_socket_t fd, QSocketNotifier::Type type);
    static void retire(QSocketNotifier *n);
    void readable(curl_socket_t fd);
    void drive(curl_socket_t fd, int events);
    void collectFinished(Completions when);
    void complete(Ready &ready);
    void release(Transfer *t);

    std::shared_ptr<const CurlSetup> m_setup;
    const CurlApi &m_api;
    CURLM *m_multi = nullptr;
    QTimer m_timer;
    std::unordered_map<curl_socket_t, Watch> m_watches;
    std::vector<std::unique_ptr<Transfer>> m_running;
    std::vector<CURL *> m_spare; // handles of finished transfers, for the next ones
    LastRequest m_last;
    int m_completing = 0;
    bool m_closed = false;
};

CurlMulti::CurlMulti(std::shared_ptr<const CurlSetup> setup)
    : m_setup(std::move(setup)), m_api(m_setup->api), m_multi(m_api.multiInit())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
    m_api.multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    m_api.multiSetopt(m_multi, CURLMOPT_SOCKETDATA, this);
    m_api.multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, onTimer);
    m_api.multiSetopt(m_multi, CURLMOPT_TIMERDATA, this);
}

int CurlMulti::onSocket(CURL *, curl_socket_t fd, int what, void *self, void *)
{
    static_cast<CurlMulti *>(self)->watch(fd, what);
    return 0;
}

int CurlMulti::onTimer(CURLM *, long timeoutMs, void *self)
{
    // Never runs libcurl from here: the timer does, from the event loop.
    QTimer &timer = static_cast<CurlMulti *>(self)->m_timer;
    if (timeoutMs < 0)
        timer.stop();
    else
        timer.start(int(std::min<long>(timeoutMs, std::numeric_limits<int>::max())));
    return 0;
}

// Every connection's socket is opened and closed here, so its notifiers can outlive a
// transfer without ever watching a closed socket (or a new one under the same number).
curl_socket_t CurlMulti::onOpen(void *self, curlsocktype, curl_sockaddr *address)
{
    const curl_socket_t fd =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    auto *multi = static_cast<CurlMulti *>(self);
    if (fd != CURL_SOCKET_BAD && !multi->m_closed) {
        multi->forget(fd);
        multi->m_watches[fd].connection = true;
    }
    return fd;
}

int CurlMulti::onClose(void *self, curl_socket_t fd)
{
    static_cast<CurlMulti *>(self)->forget(fd);
    return ::close(fd);
}

CURL *CurlMulti::handle()
{
    if (!m_spare.empty()) {
        CURL *easy = m_spare.back();
        m_spare.pop_back();
        return easy;
    }
    CURL *easy = m_api.easyInit();
    if (easy) {
        setUpHandle(easy, *m_setup);
        m_api.easySetopt(easy, CURLOPT_OPENSOCKETFUNCTION, onOpen);
        m_api.easySetopt(easy, CURLOPT_OPENSOCKETDATA, this);
        m_api.easySetopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onClose);
        m_api.easySetopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    }
    return easy;
}

QSocketNotifier *CurlMulti::notifier(curl_socket_t fd, QSocketNotifier::Type type)
{
    auto *n = new QSocketNotifier(fd, type, this);
    if (type == QSocketNotifier::Read)
        connect(n, &QSocketNotifier::activated, this, [this, fd] { readable(fd); });
    else
        connect(n, &QSocketNotifier::activated, this, [this, fd] { drive(fd, CURL_CSELECT_OUT); });
    return n;
}

// A notifier may be the one whose signal is running: it is switched off at once
// (before its socket is closed) and deleted on the next turn.
void CurlMulti::retire(QSocketNotifier *n)
{
    if (!n)
        return;
    n->setEnabled(false);
    n->deleteLater();
}

void CurlMulti::forget(curl_socket_t fd)
{
    if (const auto it = m_watches.find(fd); it != m_watches.end()) {
        retire(it->second.read);
        retire(it->second.write);
        m_watches.erase(it);
    }
}

void CurlMulti::watch(curl_socket_t fd, int what)
{
    const auto it = m_watches.find(fd);
    if (what == CURL_POLL_REMOVE) {
        if (it == m_watches.end())
            return;
        Watch &w = it->second;
        if (!w.connection) {
            forget(fd); // a socket we would not hear closing
            return;
        }
        // A connection at rest: nothing to write (a socket is nearly always writable),
        // while reading stays on, as the next request on it would switch it on again at
        // the cost of a wake-up of the event loop. Should the server send or close in
        // the meantime, readable() switches it off.
        w.wanted = CURL_POLL_NONE;
        if (w.write)
            w.write->setEnabled(false);
        return;
    }
    Watch &w = it != m_watches.end() ? it->second : m_watches[fd];
    w.wanted = what;
    const bool read = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool write = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (read && !w.read)
        w.read = notifier(fd, QSocketNotifier::Read);
    if (write && !w.write)
        w.write = notifier(fd, QSocketNotifier::Write);
    if (w.read)
        w.read->setEnabled(read);
    if (w.write)
        w.write->setEnabled(write);
}

void CurlMulti::readable(curl_socket_t fd)
{
    const auto it = m_watches.find(fd);
    if (it != m_watches.end() && it->second.wanted != CURL_POLL_IN &&
        it->second.wanted != CURL_POLL_INOUT) {
        // A connection at rest closed or spoke out of turn: libcurl finds out when it
        // next takes it; until then the notifier stays off instead of firing on and on.
        if (it->second.read)
            it->second.read->setEnabled(false);
        return;
    }
    drive(fd, CURL_CSELECT_IN);
}

void CurlMulti::drive(curl_socket_t fd, int events)
{
    if (m_closed)
        return;
    int running = 0;
    m_api.multiSocketAction(m_multi, fd, events, &running);
    collectFinished(Completions::Now);
}

void CurlMulti::start(const HttpRequest &request, HttpTransport::Completion done)
{
    if (m_closed)
        return;
    auto t = std::make_unique<Transfer>();
    t->api = &m_api;
    t->request = request;
    t->done = std::move(done);
    t->limit = m_setup->options.maxReplyBytes;
    t->easy = handle();
    QString why = t->easy ? configure(*t, m_last) : QStringLiteral("out of memory");
    if (why.isEmpty() && m_api.multiAddHandle(m_multi, t->easy) != CURLM_OK)
        why = QStringLiteral("transfer could not start");
    if (why.isEmpty()) {
        m_running.push_back(std::move(t));
        // Sent at once rather than from the zero-length timer libcurl asks for, one trip
        // through the event loop later.
        int running = 0;
        m_api.multiSocketAction(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
        collectFinished(Completions::Later);
        return;
    }
    Ready ready;
    ready.emplace_back(std::move(t->done), refused(why));
    release(t.get());
    // Completions never run inside post(): the caller may not expect it.
    QMetaObject::invokeMethod(
        this, [this, ready = std::move(ready)]() mutable { complete(ready); },
        Qt::QueuedConnection);
}

void CurlMulti::collectFinished(Completions when)
{
    Ready ready;
    int left = 0;
    while (CURLMsg *msg = m_api.multiInfoRead(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CURL *easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        char *privateData = nullptr;
        m_api.easyGetinfo(easy, CURLINFO_PRIVATE, &privateData);
        auto *t = reinterpret_cast<Transfer *>(privateData);
        m_api.multiRemoveHandle(m_multi, easy);
        if (resendOnce(*t, result) && m_api.multiAddHandle(m_multi, easy) == CURLM_OK)
            continue;
        ready.emplace_back(std::move(t->done), exchangeOf(*t, result));
        release(t);
    }
    if (ready.empty())
        return;
    if (when == Completions::Now)
        complete(ready);
    else
        QMetaObject::invokeMethod(
            this, [this, ready = std::move(ready)]() mutable { complete(ready); },
            Qt::QueuedConnection);
}

void CurlMulti::complete(Ready &ready)
{
    ++m_completing;
    for (auto &[done, exchange] : ready) {
        if (m_closed) // the transport was ended by an earlier completion
            break;
        if (done)
            done(exchange);
    }
    --m_completing;
}

void CurlMulti::release(Transfer *t)
{
    if (t->easy) {
        // What points into the transfer goes with it; the handle keeps the rest.
        m_api.easySetopt(t->easy, CURLOPT_HTTPHEADER, static_cast<curl_slist *>(nullptr));
        m_api.easySetopt(t->easy, CURLOPT_POSTFIELDS, static_cast<char *>(nullptr));
        m_api.easySetopt(t->easy, CURLOPT_WRITEDATA, static_cast<void *>(nullptr));
        m_api.easySetopt(t->easy, CURLOPT_ERRORBUFFER, static_cast<char *>(nullptr));
        m_api.easySetopt(t->easy, CURLOPT_PRIVATE, static_cast<void *>(nullptr));
        if (m_spare.size() < 4)
            m_spare.push_back(t->easy);
        else
            m_api.easyCleanup(t->easy);
    }
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [t](const auto &r) { return r.get() == t; });
    if (it != m_running.end()) {
        std::swap(*it, m_running.back());
        m_running.pop_back();
    }
}

void CurlMulti::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer.stop();
    for (auto &[fd, w] : m_watches) {
        retire(w.read);
        retire(w.write);
    }
    m_watches.clear();
    m_api.multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, nullptr);
    m_api.multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, nullptr);
    // The connections' sockets are still closed through onClose, which forgets nothing now.
    for (const auto &t : m_running) {
        m_api.multiRemoveHandle(m_multi, t->easy);
        m_api.easyCleanup(t->easy);
    }
    m_running.clear();
    for (CURL *easy : m_spare)
        m_api.easyCleanup(easy);
    m_spare.clear();
    m_api.multiCleanup(m_multi);
    m_multi = nullptr;
}

CurlTransport::CurlTransport(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    if (!m_options.deferLoad)
        load();
}

void CurlTransport::load()
{
    if (m_loadAsked)
        return;
    m_loadAsked = true;
    // Loaded off this thread: the app's first frame does not wait for libcurl.
    m_loadTicket = CurlLibrary::whenLoaded(
        m_options.library, this,
        [this](CurlLibrary *library, const QString &error) { libraryLoaded(library, error); });
}

CurlTransport::~CurlTransport()
{
    if (m_loadTicket)
        CurlLibrary::forget(m_loadTicket);
    if (!m_multi)
        return;
    m_multi->close();
    // Ended from one of its completions, the multi is still on the stack below us.
    if (m_multi->completing())
        m_multi->deleteLater();
    else
        delete m_multi;
}

void CurlTransport::libraryLoaded(CurlLibrary *library, const QString &error)
{
    m_loadTicket = 0;
    if (!library) {
        m_unusable = QStringLiteral("libcurl could not be loaded: %1").arg(error);
    } else if (!library->initialise()) {
        m_unusable = QStringLiteral("libcurl could not be set up");
    } else {
        const CurlApi &api = library->api();
        auto setup = std::make_shared<CurlSetup>(api);
        if (!m_options.extraCaCertificates.isEmpty()) {
            QByteArray pem = systemCaPem(api);
            for (const QSslCertificate &cert : std::as_const(m_options.extraCaCertificates))
                pem += cert.toPem();
            auto file = std::make_unique<QTemporaryFile>();
            if (file->open() && file->write(pem) == pem.size() && file->flush()) {
                setup->caPath = QFile::encodeName(file->fileName());
                setup->caFile = std::move(file);
            } else {
                // Fails safe: only the system's CAs are trusted.
                qCWarning(lcTransport)
                    << "the extra CA certificates could not be kept:" << file->errorString();
            }
        }
        setup->options = m_options;
        setup->share = api.shareInit();
        api.shareSetopt(setup->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        api.shareSetopt(setup->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        m_setup = std::move(setup);
        m_multi = new CurlMulti(m_setup);
    }
    if (!m_unusable.isEmpty())
        qCCritical(lcTransport).noquote() << m_unusable;

    // What was posted meanwhile, in the order it came; a completion may end the transport.
    std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    const QPointer<CurlTransport> alive(this);
    for (Waiting &w : waiting) {
        if (!alive)
            return;
        if (m_multi)
            m_multi->start(w.request, std::move(w.done));
        else if (w.done)
            w.done(refused(m_unusable));
    }
}

void CurlTransport::post(const HttpRequest &request, Completion done)
{
    if (QThread::currentThread() != thread()) {
        // Completions run on the transport's thread; so do its transfers.
        QMetaObject::invokeMethod(
            this,
            [this, request, done = std::move(done)]() mutable { post(request, std::move(done)); },
            Qt::QueuedConnection);
        return;
    }
    if (m_multi) {
        m_multi->start(request, std::move(done));
    } else if (m_unusable.isEmpty()) {
        m_waiting.push_back({request, std::move(done)}); // libcurl still loading
    } else {
        // Completions never run inside post(): the caller may not expect it.
        QMetaObject::invokeMethod(
            this,
            [why = m_unusable, done = std::move(done)] {
                if (done)
                    done(refused(why));
            },
            Qt::QueuedConnection);
    }
}

QList<QSslCertificate> CurlTransport::caFromEnvironment()
{
    const QString path = QString::fromLocal8Bit(qgetenv("KOVA_CA_FILE"));
    if (path.isEmpty())
        return {};
    QList<QSslCertificate> certs = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certs.isEmpty())
        qCWarning(lcTransport) << "no certificate could be read from" << path;
    return certs;
}

} // namespace kova::platform
