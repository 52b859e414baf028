// Any bytes as a request head (up to the first blank line): the parser answers with
// a refusal or a request whose parts keep their promises.
#include "HttpRequestHead.h"

#include <cstdint>
#include <cstdlib>

using namespace kova::gw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = input.indexOf("\r\n\r\n");
    if (end >= 0)
        input = input.first(end);
    constexpr qint64 maxBody = 1 << 20;
    const HttpHead head = parseHttpHead(input, maxBody);
    switch (head.errorStatus) {
    case 0:
        if (head.bodyLength < 0 || head.bodyLength > maxBody ||
            !head.request.path.startsWith('/') || head.request.method.isEmpty())
            std::abort();
        break;
    case 400:
    case 413:
    case 501:
        if (head.error.isEmpty() || !head.closeAfter)
            std::abort();
        break;
    default:
        std::abort();
    }
    return 0;
}
