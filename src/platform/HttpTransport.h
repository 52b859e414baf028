#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

namespace kova::platform {

struct HttpRequest
{
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Order submissions must reach the server at most once: the transport may not
    // resend them by itself when a connection drops after the request was read.
    bool sendAtMostOnce = false;
};

struct HttpExchange
{
    // True when no usable HTTP answer arrived: no connection, time-out, TLS failure,
    // cancellation, or an empty body on a status other than 204/205.
    bool transportError = false;
    QString errorText; // diagnostic only, never shown to users
    int httpStatus = 0;
    QByteArray body;
    QByteArray contentType;
};

// One POST, completed exactly once. Completions of post() run on the thread that
// called it (the main thread); nothing here ever blocks that thread.
class HttpTransport
{
public:
    using Completion = std::function<void(const HttpExchange &)>;
    virtual ~HttpTransport() = default;
    virtual void post(const HttpRequest &request, Completion done) = 0;
};

} // namespace kova::platform
