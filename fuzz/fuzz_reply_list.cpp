// The one-pass list reading against the full reader, on any bytes as a reply body and
// as the entries of a customer list: the same status, the same rest of the reply and
// the same entries, or abort.
#include "gateway/ReplyInterpreter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace kova;

namespace {

// An entry as a reader of the list sees it: the last of repeated members counts, and
// a member that is not a string has no text.
using Entry = QMap<QByteArray, std::optional<QByteArray>>;

constexpr std::string_view listKey = "custList";

QList<Entry> entriesOf(const gateway::ApiStatus &status)
{
    QList<Entry> entries;
    const QJsonArray list = status.object().value(QLatin1String(listKey)).toArray();
    for (const QJsonValue &value : list) {
        Entry entry;
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            entry.insert(it.key().toUtf8(),
                         it->isString() ? std::optional(it->toString().toUtf8()) : std::nullopt);
        entries.append(entry);
    }
    return entries;
}

void compareBothWays(const QByteArray &body)
{
    platform::HttpExchange exchange;
    exchange.httpStatus = 200;
    exchange.body = body;

    const gateway::ApiStatus full = gateway::interpretReply(exchange);

    QList<Entry> passed;
    gateway::ReplyListReading reading;
    reading.key = listKey;
    reading.restart = [&] { passed.clear(); };
    reading.entry = [&](std::span<const gateway::ReplyField> fields) {
        Entry entry;
        for (const gateway::ReplyField &field : fields)
            entry.insert(QByteArray(field.key.data(), qsizetype(field.key.size())),
                         field.text ? std::optional(QByteArray(field.text->data(),
                                                               qsizetype(field.text->size())))
                                    : std::nullopt);
        passed.append(entry);
    };
    const gateway::ApiStatus pass = gateway::interpretReply(exchange, reading);

    if (pass.isSuccess != full.isSuccess || pass.returnCode != full.returnCode ||
        pass.message != full.message || pass.returnJson.has_value() != full.returnJson.has_value())
        std::abort();
    if (!full.returnJson || !full.returnJson->isObject())
        return;
    QJsonObject rest = full.object();
    rest.remove(QLatin1String(listKey));
    if (pass.object() != rest)
        std::abort();
    if (passed != entriesOf(full))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    compareBothWays(input);
    // Most of the one pass is spent on entries: the same bytes as the list's contents.
    compareBothWays(R"({"returnCode":"00","returnMsg":"OK","custList":[)" + input + "]}");
    return 0;
}
