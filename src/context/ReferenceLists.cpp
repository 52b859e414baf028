/*
 * Fetches the reference lists the order screens pick from, decodes and checks each reply, and
 * keeps the parsed entries of each kind in memory. loadList() serves a kept list at once, or else
 * queues the caller and starts a fetch unless one is already under way; a reply whose generation
 * is still current is kept, and every waiter is then called through finish(). forget() bumps the
 * generation so that a reply requested earlier is ignored. warmUpReferenceLists() requests each
 * kind again, NoticeGroup only when the user has a sales organisation. Inco2 is only ever
 * requested, never kept.
 */
#include "ReferenceLists.h"

#include "gateway/GatewayClient.h"
#include "gateway/ReplyInterpreter.h"
#include "store/UserInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcLists, "kova.lists")

namespace kova::context {

using GatewayExchange = gateway::GatewayClient::Exchange;

// The gateway call name for each kind; a value outside the enum gives an empty name.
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
    return {};
}

namespace {

// Where the entries stand in the reply.
QLatin1StringView replyKey(ReferenceListKind kind)
{
    // Tvstz and NoticeGroup replies put their entries under "list"; the others put them under the
    // list's own name.
    switch (kind) {
    case ReferenceListKind::Inco1:
        return QLatin1StringView("inco1List");
    case ReferenceListKind::Inco2:
        return QLatin1StringView("inco2List");
    case ReferenceListKind::Transport:
        return QLatin1StringView("transportList");
    case ReferenceListKind::OrderType:
        return QLatin1StringView("orderTypeList");
    case ReferenceListKind::Tvstz:
    case ReferenceListKind::NoticeGroup:
        return QLatin1StringView("list");
    }
    return {};
}

QByteArray charsetOf(const QByteArray &contentType, bool *isJson)
{
    // For example, `application/json; charset="utf-8"` splits into the media type, which sets
    // isJson, and a parameter whose quoted value becomes utf-8; the first charset parameter wins,
    // and none gives an empty result.
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    *isJson = mediaType == "application/json" || mediaType.endsWith("+json");
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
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
    // The charset is empty here only for JSON, which is read as UTF-8; Stateless decodes the whole
    // body in one piece with no state carried over.
    QStringDecoder decoder(charset.isEmpty() ? QByteArray("UTF-8") : charset,
                           QStringDecoder::Flag::Stateless);
    // An unknown charset name, or bytes invalid in that charset, give nullopt rather than a partly
    // decoded text.
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

namespace {

// The reply text when the list can be used: decoded, and its "returnCode" the string "00".
std::optional<QString> usableText(const QString &name, const GatewayExchange &exchange)
{
    if (!exchange || exchange->transportError || exchange->body.isEmpty())
        return std::nullopt;
    const std::optional<QString> text = decodeReplyText(exchange->body, exchange->contentType);
    if (!text || text->isEmpty()) {
        qCDebug(lcLists) << name << "reply could not be read as" << exchange->contentType;
        return std::nullopt;
    }
    // The text is turned back into UTF-8 for the parser; a reply that is not a JSON object, or
    // whose returnCode is missing, a number, or any string but "00", is refused.
    const std::optional<QJsonValue> json = gateway::parseJson(text->toUtf8());
    const QJsonValue code =
        json ? json->toObject().value(QLatin1String("returnCode")) : QJsonValue();
    if (!code.isString() || code.toString() != QLatin1String("00")) {
        qCDebug(lcLists) << name << "not used, return code" << code;
        return std::nullopt;
    }
    return text;
}

template <typename Record>
void keepList(std::optional<QList<Record>> &memory, ReferenceListKind kind, const QString &text)
{
    const std::optional<QJsonValue> json = gateway::parseJson(text.toUtf8());
    // Unparseable text leaves the kept list as it was.
    if (!json)
        return;
    // A missing or non-array key yields an empty list, which is still kept, so hasList() then
    // reports true.
    const QJsonArray entries = json->toObject().value(replyKey(kind)).toArray();
    QList<Record> list;
    list.reserve(entries.size());
    for (const QJsonValue &entry : entries)
        list.append(Record::fromJson(entry));
    memory = std::move(list);
}

} // namespace

void ReferenceLists::fetchReferenceList(ReferenceListKind kind, const QObject *receiver,
                                        TextDone done)
{
    // Tvstz sends the sales organisation as vkorg and NoticeGroup sends it as ngrName; a user
    // without one sends an empty string.
    QJsonObject params{{QStringLiteral("userID"), m_userInfo.userIdOrEmpty()}};
    const QString vkorg = m_userInfo.vkorg.value_or(QString());
    if (kind == ReferenceListKind::Tvstz)
        params.insert(QStringLiteral("vkorg"), vkorg);
    else if (kind == ReferenceListKind::NoticeGroup)
        params.insert(QStringLiteral("ngrName"), vkorg);

    const QString name = referenceListName(kind);
    // Without a callback the request goes out with no handler, so its reply is neither decoded nor
    // kept here.
    if (!done) {
        m_client.call(name, params, nullptr, {});
        return;
    }
    m_client.call(name, params, receiver,
                  [name, done = std::move(done)](const gateway::Reply<GatewayExchange> &reply) {
                      // done receives nullopt for any unusable reply, so callers see a single
                      // outcome for transport, charset and return-code failures.
                      done(usableText(name, reply.value));
                  });
}

bool ReferenceLists::hasList(ReferenceListKind kind) const
{
    switch (kind) {
    case ReferenceListKind::Inco1:
        return m_inco1List.has_value();
    case ReferenceListKind::Transport:
        return m_transportList.has_value();
    case ReferenceListKind::OrderType:
        return m_orderTypeList.has_value();
    case ReferenceListKind::Tvstz:
        return m_tvstzList.has_value();
    case ReferenceListKind::NoticeGroup:
        return m_noticeGroupList.has_value();
    case ReferenceListKind::Inco2:
        break;
    }
    return false;
}

void ReferenceLists::keep(ReferenceListKind kind, const QString &text)
{
    switch (kind) {
    case ReferenceListKind::Inco1:
        return keepList(m_inco1List, kind, text);
    case ReferenceListKind::Transport:
        return keepList(m_transportList, kind, text);
    case ReferenceListKind::OrderType:
        return keepList(m_orderTypeList, kind, text);
    case ReferenceListKind::Tvstz:
        return keepList(m_tvstzList, kind, text);
    case ReferenceListKind::NoticeGroup:
        return keepList(m_noticeGroupList, kind, text);
    case ReferenceListKind::Inco2:
        break;
    }
}

void ReferenceLists::forget(ReferenceListKind kind)
{
    switch (kind) {
    case ReferenceListKind::Inco1:
        m_inco1List.reset();
        break;
    case ReferenceListKind::Transport:
        m_transportList.reset();
        break;
    case ReferenceListKind::OrderType:
        m_orderTypeList.reset();
        break;
    case ReferenceListKind::Tvstz:
        m_tvstzList.reset();
        break;
    case ReferenceListKind::NoticeGroup:
        m_noticeGroupList.reset();
        break;
    case ReferenceListKind::Inco2:
        break;
    }
    // A reply still to come answers a request made for the last user: it is not kept.
    // Whoever waits for it is served by the next fetch instead.
    Fetching &f = fetching(kind);
    // Waiters stay queued; clearing underWay lets the next loadList() start a fresh fetch that
    // will call them.
    ++f.generation;
    f.underWay = false;
}

void ReferenceLists::finish(ReferenceListKind kind)
{
    // Taken out first: a waiter may ask for the list again.
    const QList<Done> waiters = std::exchange(fetching(kind).waiters, {});
    for (const Done &waiter : waiters)
        waiter();
}

bool ReferenceLists::isFetching(ReferenceListKind kind) const
{
    return m_fetching[size_t(kind)].underWay;
}

void ReferenceLists::loadList(ReferenceListKind kind, Cache cache, const QObject *receiver,
                              Done done)
{
    if (kind == ReferenceListKind::Inco2) {
        if (done)
            done(); // never kept: there is nothing to wait for
        return;
    }
    // Drop forgets first, so a kept list is fetched again and any fetch already under way is
    // superseded.
    if (cache == Cache::Drop)
        forget(kind);
    if (hasList(kind)) {
        if (done)
            done();
        return;
    }
    Fetching &f = fetching(kind);
    if (done) {
        QPointer<const QObject> guard(receiver);
        const bool hasReceiver = receiver != nullptr;
        // A waiter whose receiver was destroyed is skipped; one given no receiver is always
        // called.
        f.waiters.append([guard, hasReceiver, done = std::move(done)] {
            if (!hasReceiver || guard)
                done();
        });
    }
    // A fetch that is already running will call this waiter too, so no second request is sent.
    if (f.underWay)
        return;
    f.underWay = true;
    const quint64 generation = f.generation;
    fetchReferenceList(kind, this, [this, kind, generation](const std::optional<QString> &text) {
        Fetching &now = fetching(kind);
        // Stale: forget() ran after this fetch started, and its waiters wait for the newer fetch.
        if (now.generation != generation)
            return;
        now.underWay = false;
        // A failed reply keeps nothing, yet the waiters are still called, so they must check
        // hasList() themselves.
        if (text)
            keep(kind, *text);
        finish(kind);
    });
}

void ReferenceLists::warmUpReferenceLists()
{
    // The group belongs to the sales organisation; without one there is nothing to ask
    // for, but the last user's group must not be kept either.
    if (m_userInfo.vkorg) {
        loadList(ReferenceListKind::NoticeGroup, Cache::Drop, nullptr, {});
    } else {
        forget(ReferenceListKind::NoticeGroup);
        // Called right away so that anyone queued for the group is not left waiting for a fetch
        // that never comes.
        finish(ReferenceListKind::NoticeGroup);
    }
    loadList(ReferenceListKind::Inco1, Cache::Drop, nullptr, {});
    // Inco2 is requested with no callback, so nothing of its reply is kept.
    fetchReferenceList(ReferenceListKind::Inco2, nullptr, {});
    loadList(ReferenceListKind::Transport, Cache::Drop, nullptr, {});
    loadList(ReferenceListKind::OrderType, Cache::Drop, nullptr, {});
    loadList(ReferenceListKind::Tvstz, Cache::Drop, nullptr, {});
}

} // namespace kova::context
