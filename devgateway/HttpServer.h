#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <functional>

class QSslServer;
class QSslSocket;
class QTimer;

namespace kova::gw {

struct HttpRequest
{
    QByteArray method;
    QByteArray path;                       // without the query
    QByteArray query;                      // raw, without '?'
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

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

// A minimal HTTP/1.1 server over TLS, written for this gateway because the faults
// it must play (stall, drop, close after reading) need the socket in our hands.
// Keep-alive, Content-Length bodies, one request at a time per connection.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const HttpRequest &, HttpExchange)>;

    HttpServer(const QSslConfiguration &ssl, Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    QString errorString() const;

private:
    void acceptPending();

    QSslServer *m_server;
    Handler m_handler;
};

class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QSslSocket *socket, HttpServer::Handler handler, QObject *parent);

    void respond(int status, const QByteArray &contentType, const QByteArray &body);
    void drop();
    void stall();

private:
    void readMore();
    bool parseHead(qsizetype headEnd);
    void fail(int status, const QByteArray &message);
    void finishExchange();

    QSslSocket *m_socket;
    QTimer *m_idle;
    HttpServer::Handler m_handler;
    QByteArray m_buffer;
    HttpRequest m_request;
    qint64 m_bodyLength = -1; // -1: head not parsed yet
    bool m_busy = false;      // a request is being answered
    bool m_stalled = false;
    bool m_closeAfter = false;
};

} // namespace kova::gw
