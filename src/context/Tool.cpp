/*
 * Fetches reference lists from the gateway and keeps the parsed lists in memory, one optional per
 * kind. A fetch either only sends the request or blocks on callAndWait. A waited reply must decode
 * by its declared charset and carry the returnCode string "00". load then parses the reply again,
 * takes the array under the kind's reply key and turns each entry into a record through
 * Record::fromJson. warmUpReferenceLists drops every kept list and sends each request without
 * waiting.
 */
#include "Tool.h"

#include "gateway/GatewayClient.h"
#include "gateway/ReplyInterpreter.h"
#include "store/UserInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcTool, "kova.tool")

namespace kova::context {

// These are the gateway operation names. For Tvstz and NoticeGroup they differ from the key their
// entries come under, which replyKey gives.
QString referenceListName(ReferenceListKind kind)
{
    switch (kind) {
    case ReferenceListKind::Inco1:
        return QStringLiteral("inco1List");
    case ReferenceListKind::Inco2:
        return QStringLiteral("inco2List");
    case ReferenceListKind::Transport:
        return QStringLiteral("transportList");
    case ReferenceListKind::OrderType:
        return QStringLiteral("orderTypeList");
    case ReferenceListKind::Tvstz:
        return QStringLiteral("getTvstzList");
    case ReferenceListKind::NoticeGroup:
        return QStringLiteral("getNoticeGroupUserList");
    }
    // Reached only for a value outside the enum.
    return {};
}

namespace {

// Where the entries stand in the reply.
QLatin1StringView replyKey(ReferenceListKind kind)
{
    switch (kind) {
    case ReferenceListKind::Inco1:
        return QLatin1StringView("inco1List");
    case ReferenceListKind::Inco2:
        return QLatin1StringView("inco2List");
    case ReferenceListKind::Transport:
        return QLatin1StringView("transportList");
    case ReferenceListKind::OrderType:
        return QLatin1StringView("orderTypeList");
    // Both answer with their entries under the generic key "list", not under their operation name.
    case ReferenceListKind::Tvstz:
    case ReferenceListKind::NoticeGroup:
        return QLatin1StringView("list");
    }
    return {};
}

// Splits a Content-Type into its media type and parameters. For example, "Application/JSON;
// Charset=\"utf-8\"" sets isJson and returns utf-8, while "text/plain" returns nothing and leaves
// isJson false.
QByteArray charsetOf(const QByteArray &contentType, bool *isJson)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    *isJson = mediaType == "application/json" || mediaType.endsWith("+json");
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        // Parameter names compare without regard to case, parameters without "=" are skipped, and
        // the first charset found wins.
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        // A quoted value loses its quotes; a lone quote character (size 1) is kept as it is.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

std::optional<QString> decodeReplyText(const QByteArray &body, const QByteArray &contentType)
{
    bool isJson = false;
    const QByteArray charset = charsetOf(contentType, &isJson);
    if (charset.isEmpty()) {
        // JSON has no charset parameter: it is UTF-8. Reading it as Latin-1 would garble
        // every Chinese name in the lists.
        if (!isJson)
            return QString::fromLatin1(body);
    }
    // Reached with a declared charset, or with none on a JSON reply, which then reads as UTF-8.
    // The stateless decoder treats the body as one complete piece.
    QStringDecoder decoder(charset.isEmpty() ? QByteArray("UTF-8") : charset,
                           QStringDecoder::Flag::Stateless);
    // A charset name that QStringDecoder does not know gives nothing rather than a guess.
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(body);
    // A single byte sequence that is invalid in the charset rejects the whole reply.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> Tool::fetchReferenceList(ReferenceListKind kind, Fetch fetch)
{
    // Every request carries the user id. Tvstz sends the sales organisation as vkorg and
    // NoticeGroup sends it as ngrName; both are empty when the user has none.
    QJsonObject params{{QStringLiteral("userID"), m_userInfo.userIdOrEmpty()}};
    const QString vkorg = m_userInfo.vkorg.value_or(QString());
    if (kind == ReferenceListKind::Tvstz)
        params.insert(QStringLiteral("vkorg"), vkorg);
    else if (kind == ReferenceListKind::NoticeGroup)
        params.insert(QStringLiteral("ngrName"), vkorg);

    const QString name = referenceListName(kind);
    if (fetch == Fetch::Send) {
        // With no receiver and no callback the reply is dropped, so nothing is returned or kept.
        m_client.call(name, params, nullptr, {});
        return std::nullopt;
    }

    const platform::HttpExchange exchange = m_client.callAndWait(name, params);
    // A transport error or an empty body ends the fetch with nothing.
    if (exchange.transportError || exchange.body.isEmpty())
        return std::nullopt;
    const std::optional<QString> text = decodeReplyText(exchange.body, exchange.contentType);
    if (!text || text->isEmpty()) {
        qCDebug(lcTool) << name << "reply could not be read as" << exchange.contentType;
        return std::nullopt;
    }
    // The decoded text is encoded again as UTF-8 for the parser; text that is not JSON leaves no
    // object and so no returnCode.
    const std::optional<QJsonValue> json = gateway::parseJson(text->toUtf8());
    const QJsonValue code =
        json ? json->toObject().value(QLatin1String("returnCode")) : QJsonValue();
    // A missing returnCode, a numeric one, or any string but "00" yields nothing.
    if (!code.isString() || code.toString() != QLatin1String("00")) {
        qCDebug(lcTool) << name << "not used, return code" << code;
        return std::nullopt;
    }
    return text;
}

template <typename Record>
std::optional<QList<Record>>
Tool::load(ReferenceListKind kind, std::optional<QList<Record>> &memory, Fetch fetch, Cache cache)
{
    // Drop clears the memory first, so a failed fetch leaves the list absent rather than stale.
    if (cache == Cache::Drop)
        memory.reset();
    // A kept list is returned as it is, without any request.
    if (memory)
        return memory;
    // With Fetch::Send this is always nothing, so the memory stays empty and the caller gets
    // nothing.
    const std::optional<QString> text = fetchReferenceList(kind, fetch);
    if (!text || text->isEmpty())
        return std::nullopt;
    const std::optional<QJsonValue> json = gateway::parseJson(text->toUtf8());
    if (!json)
        return std::nullopt;
    // A missing or non-array key gives an empty array, which is kept as an empty list; a failed
    // fetch, by contrast, keeps nothing.
    const QJsonArray entries = json->toObject().value(replyKey(kind)).toArray();
    QList<Record> list;
    list.reserve(entries.size());
    for (const QJsonValue &entry : entries)
        list.append(Record::fromJson(entry));
    memory = list;
    return list;
}

std::optional<QList<model::Inco1>> Tool::loadInco1List(Fetch fetch, Cache cache)
{
    return load(ReferenceListKind::Inco1, m_inco1List, fetch, cache);
}

std::optional<QList<model::Transport>> Tool::loadTransportList(Fetch fetch, Cache cache)
{
    return load(ReferenceListKind::Transport, m_transportList, fetch, cache);
}

std::optional<QList<model::OrderType>> Tool::loadOrderTypeList(Fetch fetch, Cache cache)
{
    return load(ReferenceListKind::OrderType, m_orderTypeList, fetch, cache);
}

std::optional<QList<model::Tvstz>> Tool::loadTvstzList(Fetch fetch, Cache cache)
{
    return load(ReferenceListKind::Tvstz, m_tvstzList, fetch, cache);
}

std::optional<QList<model::NoticeGroup>> Tool::loadNoticeGroupList(Fetch fetch, Cache cache)
{
    return load(ReferenceListKind::NoticeGroup, m_noticeGroupList, fetch, cache);
}

void Tool::warmUpReferenceLists()
{
    // The group belongs to the sales organisation; without one there is nothing to ask
    // for, but the last user's group must not be kept either.
    if (m_userInfo.vkorg)
        loadNoticeGroupList(Fetch::Send, Cache::Drop);
    else
        m_noticeGroupList.reset();
    loadInco1List(Fetch::Send, Cache::Drop);
    // Inco2 has no list in memory; its request is only sent.
    fetchReferenceList(ReferenceListKind::Inco2, Fetch::Send);
    loadTransportList(Fetch::Send, Cache::Drop);
    loadOrderTypeList(Fetch::Send, Cache::Drop);
    loadTvstzList(Fetch::Send, Cache::Drop);
}

} // namespace kova::context
