// Any bytes as a reply body: no crash, no sanitizer report, and success only for a
// readable object whose "returnCode" is exactly "00".
#include "gateway/ReplyInterpreter.h"

#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

using namespace kova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::HttpExchange exchange;
    exchange.httpStatus = 200;
    exchange.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const gateway::ApiStatus status = gateway::interpretReply(exchange);
    if (status.isSuccess &&
        (status.returnCode != QLatin1String("00") || !status.returnJson ||
         status.object().value(QLatin1String("returnCode")).toString() != QLatin1String("00")))
        std::abort();
    if (!status.isSuccess && status.returnCode.isEmpty())
        std::abort();
    return 0;
}
