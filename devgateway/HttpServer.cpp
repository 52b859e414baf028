#include "HttpServer.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace kova::gw {

namespace {
constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qint64 maxBodyBytes = 64 * 1024 * 1024;
// An idle keep-alive connection is closed after this; a stalled one is kept.
constexpr int idleTimeoutMs = 120000;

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
    default:
        return "Status";
    }
}
} // namespace

HttpExchange::HttpExchange(HttpConnection *connection) : m_connection(connection) {}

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

HttpServer::HttpServer(const QSslConfiguration &ssl, Handler handler, QObject *parent)
    : QObject(parent), m_server(new QSslServer(this)), m_handler(std::move(handler))
{
    QSslConfiguration config = ssl;
    // Only HTTP/1.1: the client must not negotiate HTTP/2 with us.
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    m_server->setSslConfiguration(config);
    m_server->setHandshakeTimeout(10000);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpServer::acceptPending);
}

HttpServer::~HttpServer() = default;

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

void HttpServer::acceptPending()
{
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        new HttpConnection(socket, m_handler, this);
    }
}

HttpConnection::HttpConnection(QSslSocket *socket, HttpServer::Handler handler, QObject *parent)
    : QObject(parent), m_socket(socket), m_idle(new QTimer(this)), m_handler(std::move(handler))
{
    socket->setParent(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleTimeoutMs);
    connect(m_idle, &QTimer::timeout, this, [this] {
        if (!m_busy && !m_stalled)
            m_socket->disconnectFromHost();
    });
    m_idle->start();
    connect(socket, &QSslSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    // Data may have arrived together with the end of the handshake.
    QTimer::singleShot(0, this, &HttpConnection::readMore);
}

void HttpConnection::readMore()
{
    if (m_stalled) {
        m_socket->readAll(); // keep reading so the peer is not blocked, answer nothing
        return;
    }
    m_buffer += m_socket->readAll();
    m_idle->start();
    while (!m_busy && !m_stalled) {
        if (m_bodyLength < 0) {
            const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                if (m_buffer.size() > maxHeadBytes)
                    fail(400, "request head too large");
                return;
            }
            if (!parseHead(headEnd))
                return;
        }
        if (m_buffer.size() < m_bodyLength)
            return;
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        m_bodyLength = -1;
        m_busy = true;
        HttpRequest request = std::move(m_request);
        m_request = {};
        m_handler(request, HttpExchange(this));
    }
}

bool HttpConnection::parseHead(qsizetype headEnd)
{
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    m_buffer.remove(0, headEnd + 4);
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        fail(400, "malformed request line");
        return false;
    }
    m_request = {};
    m_request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype q = target.indexOf('?');
    m_request.path = q < 0 ? target : target.left(q);
    m_request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        m_request.headers.insert(line.left(colon).trimmed().toLower(),
                                 line.mid(colon + 1).trimmed());
    }
    const QByteArray connection = m_request.header("connection").toLower();
    m_closeAfter = requestLine[2] == "HTTP/1.0" ? !connection.contains("keep-alive")
                                                : connection.contains("close");
    if (m_request.header("transfer-encoding").size() > 0) {
        fail(501, "chunked bodies are not supported");
        return false;
    }
    bool ok = true;
    const QByteArray length = m_request.header("content-length");
    m_bodyLength = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyLength < 0) {
        fail(400, "bad Content-Length");
        return false;
    }
    if (m_bodyLength > maxBodyBytes) {
        fail(413, "body too large");
        return false;
    }
    // curl asks before sending a larger body.
    if (m_request.header("expect").toLower() == "100-continue" && m_buffer.size() < m_bodyLength)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

void HttpConnection::fail(int status, const QByteArray &message)
{
    m_closeAfter = true;
    m_busy = true;
    respond(status, "text/plain; charset=utf-8", message + '\n');
}

void HttpConnection::respond(int status, const QByteArray &contentType, const QByteArray &body)
{
    if (!m_busy || m_stalled)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += m_closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    m_socket->write(head + body);
    m_idle->start();
    finishExchange();
}

void HttpConnection::finishExchange()
{
    m_busy = false;
    if (m_closeAfter) {
        m_stalled = true; // nothing after the last answer is read
        m_buffer.clear();
        m_socket->disconnectFromHost();
        return;
    }
    if (!m_buffer.isEmpty())
        QTimer::singleShot(0, this, &HttpConnection::readMore);
}

void HttpConnection::drop()
{
    if (!m_busy)
        return;
    m_busy = false;
    m_stalled = true; // nothing more is answered on this connection
    m_buffer.clear();
    m_socket->disconnectFromHost();
}

void HttpConnection::stall()
{
    m_stalled = true;
    m_buffer.clear();
}

} // namespace kova::gw
