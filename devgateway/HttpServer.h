#pragma once

#include "HttpRequestHead.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <functional>

class QSslSocket;
class QTcpServer;
class QTimer;

namespace kova::gw {

class HttpConnection;

// One request's answer channel. It stays valid when the handler answers later
// (delay faults); answering after the peer went away is a no-op.
class HttpExchange
{
public:
    HttpExchange() = default;
    explicit HttpExchange(HttpConnection *connection);

    void respond(int status, const QByteArray &contentType, const QByteArray &body);
    // Close the connection without writing an answer.
    void drop();
    // Leave the connection open and never answer; further requests on it are ignored.
    void stall();
    bool isOpen() const;

private:
    QPointer<HttpConnection> m_connection;
};

// Bytes of request bodies held in memory at once, shared by every connection of
// the process: many unfinished large uploads must not add up without bound.
class BodyBudget
{
public:
    explicit BodyBudget(qint64 limit) : m_limit(limit) {}
    bool reserve(qint64 bytes);
    void release(qint64 bytes) { m_used -= bytes; }
    qint64 used() const { return m_used; }

private:
    qint64 m_limit;
    qint64 m_used = 0;
};

struct HttpLimits
{
    int maxConnections = 256;
    int maxPerClient = 64; // per peer address
    // Bound on the TLS handshake, on waiting for a request and on keep-alive idling.
    int timeoutMs = 20000;
    // Bodies up to this size are not counted against the budget (logins, orders).
    qint64 smallBodyBytes = 64 * 1024;
    qint64 maxBodyBytes = 32 * 1024 * 1024;
    // Slowest accepted upload; a body must arrive within timeoutMs + length / rate.
    qint64 minBodyBytesPerSecond = 32 * 1024;
    // A request under way must keep coming at this average once its grace is over
    // (the grace is the shorter of this and timeoutMs), or it is dropped.
    int progressGraceMs = 5000;
    qint64 minRequestBytesPerSecond = 4 * 1024;
};

// A minimal HTTP/1.1 server over TLS, written for this gateway because the faults
// it must play (stall, drop, close after reading) need the socket in our hands.
// Keep-alive, Content-Length bodies, one request at a time per connection; pipelined
// requests are answered in order.
//
// Connections are taken from the listening socket as soon as they arrive and shaken
// hands with in parallel, so a peer that never completes its handshake holds up
// nobody. When the limits are reached, a new connection displaces the one of its
// client (or of anyone) that has been silent longest: handshaking, between requests,
// or in the middle of a request that stopped coming; one being answered stays. With
// nothing to displace, it is closed at once. A request must keep coming at a minimum
// rate after a grace period, and a large body takes from the shared memory budget
// as its bytes arrive, not as its head announces them.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const HttpRequest &, HttpExchange)>;
    // The body of a refusal at the HTTP level (malformed, too large, busy).
    using ErrorBody = std::function<QByteArray(int status, const QByteArray &why)>;

    HttpServer(const QSslConfiguration &ssl, Handler handler, ErrorBody errorBody,
               BodyBudget *budget, QObject *parent = nullptr);
    ~HttpServer() override;

    void setLimits(const HttpLimits &limits) { m_limits = limits; }
    const HttpLimits &limits() const { return m_limits; }
    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    QString errorString() const;
    int connectionCount() const { return int(m_connections.size()); }

private:
    friend class HttpConnection;
    void accept(qintptr descriptor);
    // Closes the connection silent longest, of the address when given; false when every
    // one is being answered.
    bool displace(const QHostAddress *address);
    void forget(HttpConnection *connection);

    QTcpServer *m_server;
    QSslConfiguration m_ssl;
    Handler m_handler;
    ErrorBody m_errorBody;
    BodyBudget *m_budget;
    HttpLimits m_limits;
    QList<HttpConnection *> m_connections; // oldest first
};

class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QSslSocket *socket, HttpServer *server);
    ~HttpConnection() override;

    void respond(int status, const QByteArray &contentType, const QByteArray &body);
    void drop();
    void stall();

    QHostAddress peer() const { return m_peer; }
    // Handshaking, or waiting for a request with nothing of it received.
    bool isIdle() const;
    qint64 idleSinceMs() const { return m_lastActivity.elapsed(); }
    // Not being answered, held on purpose or closing: a new client may take its place.
    bool isDisplaceable() const { return !m_busy && !m_stalled && !m_closing; }
    bool isClosing() const { return m_closing; }
    // Aborts the connection at once.
    void close();

private:
    void readMore();
    void startWaiting();
    void fail(int status, const QByteArray &why);
    void finishExchange();
    void releaseBody();
    void expire();
    void checkProgress();

    HttpServer *m_server;
    QSslSocket *m_socket;
    QTimer *m_deadline;
    QHostAddress m_peer;
    QElapsedTimer m_lastActivity;
    QTimer *m_progress;
    QElapsedTimer m_requestStarted; // invalid while no request is under way
    qint64 m_requestBytes = 0;
    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_bodyLength = -1; // -1: head not parsed yet
    qint64 m_reserved = 0;    // of the body budget
    bool m_encrypted = false;
    bool m_busy = false;    // a request is being answered
    bool m_stalled = false; // the stall fault: held open, never answered
    bool m_closing = false; // answered for the last time, dropped or closed
    bool m_closeAfter = false;
};

} // namespace kova::gw
