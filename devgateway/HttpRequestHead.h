#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

namespace kova::gw {

struct HttpRequest
{
    QByteArray method;
    QByteArray path;                       // without the query
    QByteArray query;                      // raw, without '?'
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
    QString peer; // the client's address

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// What a request head says, or why it is refused. Kept apart from the sockets so
// that the parser can be fed anything (tests, the fuzzer).
struct HttpHead
{
    HttpRequest request;         // without body
    qint64 bodyLength = 0;       // from Content-Length
    bool closeAfter = false;     // the client asked to close after the answer
    bool expectContinue = false; // "Expect: 100-continue"
    int errorStatus = 0;         // 0: readable; else 400, 413, 501
    QByteArray error;            // why, for the refusal text
};

inline constexpr qsizetype maxHeadBytes = 64 * 1024;
inline constexpr int maxHeaderLines = 100;

// Reads the head up to (not including) its blank line. maxBody: larger bodies are 413.
HttpHead parseHttpHead(QByteArrayView head, qint64 maxBody);

} // namespace kova::gw
