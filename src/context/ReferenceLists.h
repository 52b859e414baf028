#pragma once

#include "model/Inco1.h"
#include "model/NoticeGroup.h"
#include "model/OrderType.h"
#include "model/Transport.h"
#include "model/Tvstz.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace kova::gateway {
class GatewayClient;
}

namespace kova::store {
class UserInfo;
}

namespace kova::context {

// The reference lists; each kind's name is its gateway operation.
enum class ReferenceListKind { Inco1, Inco2, Transport, OrderType, Tvstz, NoticeGroup };

QString referenceListName(ReferenceListKind kind);

// A list held in memory: used, or dropped so that it is fetched anew.
enum class Cache { Keep, Drop };

// The reply text of a list fetch, decoded by the charset the reply declares. ISO 8859-1
// when none is declared, except for a JSON media type, which is UTF-8 by definition.
// Nothing when the charset is unknown or the bytes are not valid in it.
std::optional<QString> decodeReplyText(const QByteArray &body, const QByteArray &contentType);

// Reference lists (delivery methods, transport modes, order types, shipping points,
// notice-group members): fetched on first use after a login, held in memory until
// the next login. Nothing here waits for the network. Main thread only.
class ReferenceLists : public QObject
{
    Q_OBJECT

public:
    using TextDone = std::function<void(const std::optional<QString> &)>;
    using Done = std::function<void()>;

    ReferenceLists(gateway::GatewayClient &client, store::UserInfo &userInfo,
                   QObject *parent = nullptr)
        : QObject(parent), m_client(client), m_userInfo(userInfo)
    {
    }

    // Asks the gateway for one list. `done` gets the reply text when its "returnCode" is
    // the string "00", nothing otherwise; it never runs once `receiver` is gone. Without
    // `done` the request only goes out.
    void fetchReferenceList(ReferenceListKind kind, const QObject *receiver, TextDone done);

    // Makes sure the list of `kind` is in memory, fetching it when there is none;
    // Cache::Drop forgets it first (Inco2 is never kept: nothing is fetched for it). `done` runs at
    // once when the list is in memory, else when the fetch ends, whether it brought the list or not
    // (a failed fetch leaves the list absent, and the next call asks again); never once `receiver`
    // is gone. A fetch of the list already under way is shared, not repeated.
    void loadList(ReferenceListKind kind, Cache cache, const QObject *receiver, Done done);
    // Whether the list of `kind` is being fetched.
    bool isFetching(ReferenceListKind kind) const;

    // The lists in memory; absent until a fetch brought them.
    const std::optional<QList<model::Inco1>> &inco1List() const { return m_inco1List; }
    const std::optional<QList<model::Transport>> &transportList() const { return m_transportList; }
    const std::optional<QList<model::OrderType>> &orderTypeList() const { return m_orderTypeList; }
    const std::optional<QList<model::Tvstz>> &tvstzList() const { return m_tvstzList; }
    const std::optional<QList<model::NoticeGroup>> &noticeGroupList() const
    {
        return m_noticeGroupList;
    }

    // After a login: forget every list and request each one again; the replies are kept,
    // so the first screen that needs a list usually finds the new user's in memory.
    void warmUpReferenceLists();

private:
    // A list's fetch under way, and who waits for it. A fetch whose generation is no
    // longer the list's (a later login forgot the list) keeps nothing it brings.
    struct Fetching
    {
        quint64 generation = 0;
        bool underWay = false;
        QList<Done> waiters;
    };

    Fetching &fetching(ReferenceListKind kind) { return m_fetching[size_t(kind)]; }
    bool hasList(ReferenceListKind kind) const;
    void forget(ReferenceListKind kind);
    void keep(ReferenceListKind kind, const QString &text);
    void finish(ReferenceListKind kind);

    gateway::GatewayClient &m_client;
    store::UserInfo &m_userInfo;
    std::optional<QList<model::Inco1>> m_inco1List;
    std::optional<QList<model::Transport>> m_transportList;
    std::optional<QList<model::OrderType>> m_orderTypeList;
    std::optional<QList<model::Tvstz>> m_tvstzList;
    std::optional<QList<model::NoticeGroup>> m_noticeGroupList;
    std::array<Fetching, 6> m_fetching;
};

} // namespace kova::context
