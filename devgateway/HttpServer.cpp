/*
 * Accepts TLS connections and runs each one as a small HTTP/1.1 state machine: read a head, then a
 * Content-Length body, call the server's handler, write one answer. HttpServer owns the listener
 * and the connection list, and checks each new descriptor against the per-client and total limits,
 * displacing a silent connection when full. Each HttpConnection is waiting, reading the head
 * (m_bodyLength -1), reading the body, busy (handler called, answer pending) or closing. Bodies
 * above smallBodyBytes draw on the shared BodyBudget as bytes arrive and give the bytes back after
 * the handler or in the destructor.
 */
#include "HttpServer.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace kova::gw {

namespace {

// Takes every connection off the listening socket at once. QSslServer keeps
// connections in its pending queue until their handshakes finish and stops
// accepting while that queue is full, so peers that never finish a handshake
// could keep everybody else out.
class Listener : public QTcpServer
{
public:
    // The server passes its own accept here, and incomingConnection never queues the descriptor,
    // so nothing waits in QTcpServer's pending list.
    Listener(std::function<void(qintptr)> accept, QObject *parent)
        : QTcpServer(parent), m_accept(std::move(accept))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_accept(descriptor); }

private:
    std::function<void(qintptr)> m_accept;
};

// Statuses not listed get the placeholder phrase, e.g. 418 is written as "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}
} // namespace

// All or nothing: a refused reservation changes nothing, so a caller that got false has nothing to
// release. With a 100 MiB limit and 99 MiB used, a 2 MiB chunk is refused.
bool BodyBudget::reserve(qint64 bytes)
{
    if (m_used + bytes > m_limit)
        return false;
    m_used += bytes;
    return true;
}

HttpExchange::HttpExchange(HttpConnection *connection) : m_connection(connection) {}

// Through the QPointer every call is a no-op once the connection object is deleted, so a late
// answer after the peer left writes nothing.
void HttpExchange::respond(int status, const QByteArray &contentType, const QByteArray &body)
{
    if (m_connection)
        m_connection->respond(status, contentType, body);
}

void HttpExchange::drop()
{
    if (m_connection)
        m_connection->drop();
}

void HttpExchange::stall()
{
    if (m_connection)
        m_connection->stall();
}

bool HttpExchange::isOpen() const
{
    return !m_connection.isNull();
}

// The budget is only pointed to and must outlive the server.
HttpServer::HttpServer(const QSslConfiguration &ssl, Handler handler, ErrorBody errorBody,
                       BodyBudget *budget, QObject *parent)
    : QObject(parent), m_server(new Listener([this](qintptr d) { accept(d); }, this)), m_ssl(ssl),
      m_handler(std::move(handler)), m_errorBody(std::move(errorBody)), m_budget(budget)
{
    // Only HTTP/1.1: the client must not negotiate HTTP/2 with us.
    m_ssl.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
}

HttpServer::~HttpServer()
{
    // Connections are children; they must not call back into a half-destroyed server.
    const QList<HttpConnection *> connections = m_connections;
    m_connections.clear();
    qDeleteAll(connections);
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

QString HttpServer::errorString() const
{
    return m_server->errorString();
}

// The per-client check runs before the total one; each full count may be relieved by closing one
// displaceable connection, and with no room the socket is aborted before any TLS byte is
// exchanged.
void HttpServer::accept(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress peer = socket->peerAddress();
    // Closing connections are not counted, so a displaced one frees its slot at once although its
    // object lives until deleteLater runs.
    const auto openConnections = [this](const QHostAddress *address) {
        int open = 0;
        for (const HttpConnection *c : std::as_const(m_connections))
            open += !c->isClosing() && (!address || c->peer() == *address);
        return open;
    };
    // With maxPerClient 64, a client holding 64 connections gets in only by closing its own
    // longest-silent one; it then still has to pass the total of 256, where anyone's may go.
    const bool room = (openConnections(&peer) < m_limits.maxPerClient || displace(&peer)) &&
                      (openConnections(nullptr) < m_limits.maxConnections || displace(nullptr));
    if (!room) {
        socket->abort();
        delete socket;
        return;
    }
    socket->setSslConfiguration(m_ssl);
    m_connections.append(new HttpConnection(socket, this));
}

// Ties keep the earlier connection in the list, since only a strictly larger idle time replaces
// the choice.
bool HttpServer::displace(const QHostAddress *address)
{
    HttpConnection *oldest = nullptr;
    for (HttpConnection *c : std::as_const(m_connections)) {
        if (!c->isDisplaceable() || (address && c->peer() != *address))
            continue;
        if (!oldest || c->idleSinceMs() > oldest->idleSinceMs())
            oldest = c;
    }
    if (!oldest)
        return false;
    oldest->close();
    return true;
}

void HttpServer::forget(HttpConnection *connection)
{
    m_connections.removeOne(connection);
}

// This first deadline bounds the handshake; the encrypted handler restarts it as the wait for the
// first request.
HttpConnection::HttpConnection(QSslSocket *socket, HttpServer *server)
    : QObject(server), m_server(server), m_socket(socket), m_deadline(new QTimer(this)),
      m_peer(socket->peerAddress()), m_progress(new QTimer(this))
{
    m_progress->setInterval(1000);
    connect(m_progress, &QTimer::timeout, this, &HttpConnection::checkProgress);
    socket->setParent(this);
    // Unread data waits in the socket (and then in the kernel) instead of piling up here.
    socket->setReadBufferSize(256 * 1024);
    m_lastActivity.start();
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &HttpConnection::expire);
    m_deadline->start(server->limits().timeoutMs);
    connect(socket, &QSslSocket::encrypted, this, [this] {
        m_encrypted = true;
        startWaiting();
        readMore(); // data may have arrived together with the end of the handshake
    });
    connect(socket, &QSslSocket::readyRead, this, &HttpConnection::readMore);
    // Its destructor then releases any budget and removes it from the server's list.
    connect(socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
    // Before the handshake any error closes; afterwards only errors that leave the socket
    // unconnected do.
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!m_encrypted || m_socket->state() == QAbstractSocket::UnconnectedState)
            close();
    });
    socket->startServerEncryption();
}

HttpConnection::~HttpConnection()
{
    releaseBody();
    m_server->forget(this);
}

// Before the handshake the socket's bytes are still TLS records, so they are not looked at.
bool HttpConnection::isIdle() const
{
    return !m_busy && !m_stalled && !m_closing && m_bodyLength < 0 && m_buffer.isEmpty() &&
           (!m_encrypted || m_socket->bytesAvailable() == 0);
}

// Clearing m_busy makes a later respond or drop from the handler a no-op.
void HttpConnection::close()
{
    m_deadline->stop();
    m_closing = true; // nothing more is read or answered
    m_busy = false;
    m_socket->abort();
    deleteLater();
}

// Once closing, the deadline aborts a graceful disconnect that has not finished, such as a peer
// that never reads its last answer.
void HttpConnection::expire()
{
    // A handler still working (delay fault) answers in its own time; a stalled
    // connection is held on purpose.
    if (!m_closing && (m_busy || m_stalled))
        return;
    close();
}

// Defaults: grace min(5000, 20000) = 5000 ms; at 10 000 ms a request needs 4096 × 10 000 / 1000 =
// 40 960 bytes, so 30 000 received closes it.
void HttpConnection::checkProgress()
{
    if (!m_requestStarted.isValid() || m_busy || m_stalled || m_closing) {
        m_progress->stop();
        return;
    }
    const HttpLimits &limits = m_server->limits();
    const qint64 elapsed = m_requestStarted.elapsed();
    if (elapsed > qMin(limits.progressGraceMs, limits.timeoutMs) &&
        m_requestBytes * 1000 < limits.minRequestBytesPerSecond * elapsed)
        close();
}

void HttpConnection::startWaiting()
{
    m_lastActivity.restart();
    m_deadline->start(m_server->limits().timeoutMs);
}

// One call can read a head, its body and then a pipelined request; it stops when data runs out or
// a handler has not answered yet.
void HttpConnection::readMore()
{
    if (!m_encrypted)
        return;
    if (m_stalled || m_closing) {
        m_socket->readAll(); // keep reading so the peer is not blocked, answer nothing
        return;
    }
    while (!m_busy && !m_stalled && !m_closing) {
        // Read only what the current request can still need, so memory stays bounded.
        const qint64 want =
            m_bodyLength < 0 ? maxHeadBytes + 4 - m_buffer.size() : m_bodyLength - m_buffer.size();
        const qint64 available = m_socket->bytesAvailable();
        if (want > 0 && available > 0) {
            const qint64 chunk = qMin(want, available);
            // A large body takes its memory as it comes.
            if (m_bodyLength > m_server->limits().smallBodyBytes) {
                if (!m_server->m_budget->reserve(chunk))
                    return fail(503, "too many large requests at once, try again later");
                m_reserved += chunk;
            }
            // The rate clock starts with a request's first byte, so keep-alive idling is left to
            // the deadline.
            if (!m_requestStarted.isValid()) {
                m_requestStarted.start();
                m_requestBytes = 0;
                m_progress->start();
            }
            // read(n) sets aside n bytes first: ask only for what is there.
            m_buffer += m_socket->read(chunk);
            m_requestBytes += chunk;
            m_lastActivity.restart();
        }
        if (m_bodyLength < 0) {
            const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                if (m_buffer.size() > maxHeadBytes)
                    fail(400, "request head too large");
                return;
            }
            // The head and its four terminator bytes are removed whether parsing succeeds or not.
            HttpHead head = parseHttpHead(QByteArrayView(m_buffer).first(headEnd),
                                          m_server->limits().maxBodyBytes);
            m_buffer.remove(0, headEnd + 4);
            if (head.errorStatus)
                return fail(head.errorStatus, head.error);
            m_request = std::move(head.request);
            m_bodyLength = head.bodyLength;
            m_closeAfter = head.closeAfter;
            // What came with the head counts as well.
            if (m_bodyLength > m_server->limits().smallBodyBytes) {
                if (!m_server->m_budget->reserve(m_buffer.size()))
                    return fail(503, "too many large requests at once, try again later");
                // Assignment is right here: the previous request's reservation was already
                // released, leaving m_reserved zero.
                m_reserved = m_buffer.size();
            } else {
                m_buffer.reserve(m_bodyLength);
            }
            const HttpLimits &limits = m_server->limits();
            // A 32 MiB body at 32 KiB/s gets 20 000 + 33 554 432 × 1000 / 32 768 = 1 044 000 ms;
            // qMax avoids division by zero and the result is capped to int.
            m_deadline->start(int(
                qMin<qint64>(limits.timeoutMs + m_bodyLength * 1000 /
                                                    qMax<qint64>(1, limits.minBodyBytesPerSecond),
                             std::numeric_limits<int>::max())));
            // curl asks before sending a larger body.
            if (head.expectContinue && m_buffer.size() < m_bodyLength)
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            // Loops back to read the body, or to hand over an empty body at once.
            continue;
        }
        if (m_buffer.size() < m_bodyLength)
            return;
        m_deadline->stop();
        m_busy = true;
        m_requestStarted.invalidate();
        m_progress->stop();
        HttpRequest request = std::move(m_request);
        m_request = {};
        // What follows the body is the next request (pipelined): it waits its turn.
        if (m_buffer.size() == m_bodyLength) {
            request.body = std::move(m_buffer);
            m_buffer = {};
        } else {
            request.body = m_buffer.left(m_bodyLength);
            m_buffer.remove(0, m_bodyLength);
        }
        m_bodyLength = -1;
        request.peer = m_peer.toString();
        // A handler answering inside this call clears m_busy and the loop goes on to a buffered
        // request; one answering later ends the loop here.
        m_server->m_handler(request, HttpExchange(this));
        request = {};
        // The body has left the connection, so its reservation is returned even with the answer
        // still pending; m_reserved is zeroed, so the call in finishExchange does nothing twice.
        releaseBody();
    }
}

void HttpConnection::releaseBody()
{
    if (m_reserved > 0)
        m_server->m_budget->release(m_reserved);
    m_reserved = 0;
}

// m_busy lets respond pass its guard; m_closeAfter makes this answer the last.
void HttpConnection::fail(int status, const QByteArray &why)
{
    m_closeAfter = true;
    m_busy = true;
    m_buffer.clear();
    respond(status, "application/json; charset=utf-8", m_server->m_errorBody(status, why));
}

// A second respond, or one after drop, stall or close, writes nothing.
void HttpConnection::respond(int status, const QByteArray &contentType, const QByteArray &body)
{
    if (!m_busy || m_stalled || m_closing)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (status == 503)
        head += "Retry-After: 5\r\n";
    // Photos are stored under names never used again: clients may keep them.
    if (status == 200 && contentType == "image/jpeg")
        head += "Cache-Control: public, max-age=31536000, immutable\r\n";
    head += m_closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    m_socket->write(head + body);
    finishExchange();
}

void HttpConnection::finishExchange()
{
    m_busy = false;
    releaseBody();
    if (m_closeAfter) {
        m_closing = true; // nothing after the last answer is read
        m_buffer.clear();
        m_deadline->start(m_server->limits().timeoutMs); // a peer that never reads is let go
        m_socket->disconnectFromHost();
        return;
    }
    startWaiting();
    // The next request is read on a zero-time timer, so the handler's respond call returns before
    // another handler runs.
    if (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::readMore);
}

void HttpConnection::drop()
{
    // Afterwards the deadline bounds the graceful disconnect before expire aborts it.
    if (!m_busy)
        return;
    m_busy = false;
    m_closing = true; // nothing more is answered on this connection
    m_buffer.clear();
    m_deadline->start(m_server->limits().timeoutMs);
    m_socket->disconnectFromHost();
}

void HttpConnection::stall()
{
    // Works in any state; readMore then discards whatever arrives and expire leaves the connection
    // open.
    m_stalled = true;
    m_buffer.clear();
}

} // namespace kova::gw
