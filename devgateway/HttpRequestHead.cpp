/*
 * Parses and validates the head of an HTTP/1.x request into an HttpHead, refusing anything
 * malformed with a status, a reason and closeAfter set. The text is split into lines, and the
 * request line must carry a token method, a target starting with "/", and version 1.0 or 1.1. Each
 * header line is then checked and stored under its lowercased name. Finally, the Connection,
 * Transfer-Encoding, Content-Length and Expect headers set closeAfter, bodyLength and
 * expectContinue.
 */
#include "HttpRequestHead.h"

namespace kova::gw {

namespace {

// RFC 9110 token characters (method, header names).
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Besides letters and digits, only these fifteen symbols are allowed, so a space or a
        // colon makes the text no token.
        if (!alnum && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c))
            return false;
    }
    return true;
}

// Visible ASCII only: no spaces, controls or bytes above 0x7E in the target.
bool isTarget(QByteArrayView text)
{
    if (text.isEmpty() || text.front() != '/')
        return false;
    for (char c : text) {
        // Where char is signed, bytes above 0x7F read as negative and fail the first test; either
        // way they are refused.
        if (c <= ' ' || c >= 0x7F)
            return false;
    }
    return true;
}

bool hasControl(QByteArrayView text)
{
    for (char c : text) {
        // A tab is allowed inside a value, while other C0 controls and DEL are not; bytes above
        // 0x7F are allowed.
        if ((c >= 0 && c < ' ' && c != '\t') || c == 0x7F)
            return true;
    }
    return false;
}

HttpHead refused(int status, const char *why)
{
    HttpHead head;
    head.errorStatus = status;
    head.error = why;
    head.closeAfter = true;
    return head;
}

} // namespace

HttpHead parseHttpHead(QByteArrayView text, qint64 maxBody)
{
    if (text.size() > maxHeadBytes)
        return refused(400, "request head too large");
    QList<QByteArrayView> lines;
    // Lines are split on LF, and a CR just before it is dropped, so both CRLF and bare-LF heads
    // parse.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    if (lines.size() > maxHeaderLines + 1)
        return refused(400, "too many header lines");

    const QByteArrayView requestLine = lines.value(0);
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    // The method runs up to the first space and the version follows the last one, so the target is
    // everything between them: "GET / HTTP/1.1" gives firstSpace 3 and lastSpace 5, a one-byte
    // target.
    if (firstSpace <= 0 || lastSpace <= firstSpace + 1)
        return refused(400, "malformed request line");
    const QByteArrayView method = requestLine.first(firstSpace);
    const QByteArrayView target = requestLine.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = requestLine.sliced(lastSpace + 1);
    if (!isToken(method) || !isTarget(target))
        return refused(400, "malformed request line");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return refused(400, "unsupported HTTP version");

    HttpHead head;
    head.request.method = method.toByteArray();
    const qsizetype q = target.indexOf('?');
    head.request.path = (q < 0 ? target : target.first(q)).toByteArray();
    head.request.query = q < 0 ? QByteArray() : target.sliced(q + 1).toByteArray();

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no space before the colon (request smuggling).
        if (colon <= 0 || !isToken(line.first(colon)))
            return refused(400, "malformed header line");
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (hasControl(value))
            return refused(400, "control character in a header");
        const QByteArray name = line.first(colon).toByteArray().toLower();
        // Repeated headers are joined with ", ". The exceptions are Content-Length, which must
        // repeat the same value, and Host, where the first one wins.
        if (head.request.headers.contains(name)) {
            if (name == "content-length" && head.request.headers.value(name) != value)
                return refused(400, "conflicting Content-Length");
            if (name == "content-length" || name == "host")
                continue;
            head.request.headers[name] += ", " + value.toByteArray();
            continue;
        }
        head.request.headers.insert(name, value.toByteArray());
    }

    const QByteArray connection = head.request.header("connection").toLower();
    head.closeAfter =
        version == "HTTP/1.0" ? !connection.contains("keep-alive") : connection.contains("close");
    // Any Transfer-Encoding is refused with 501, so the body length always comes from
    // Content-Length alone.
    if (!head.request.header("transfer-encoding").isEmpty())
        return refused(501, "chunked bodies are not supported");
    const QByteArray length = head.request.header("content-length");
    if (!length.isEmpty()) {
        // At most 18 digits keeps toLongLong within qint64, and signs, spaces and other characters
        // are refused.
        bool digits = length.size() <= 18;
        for (char c : length)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            return refused(400, "bad Content-Length");
        head.bodyLength = length.toLongLong();
    }
    if (head.bodyLength > maxBody)
        return refused(413, "body too large");
    head.expectContinue = head.request.header("expect").toLower() == "100-continue";
    return head;
}

} // namespace kova::gw
