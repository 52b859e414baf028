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

// A list that must be fetched first: the caller waits for it, or only sends the request.
enum class Fetch { Wait, Send };
// A list held in memory: used, or dropped so that it is fetched anew.
enum class Cache { Keep, Drop };

// The reply text of a list fetch, decoded by the charset the reply declares. ISO 8859-1
// when none is declared, except for a JSON media type, which is UTF-8 by definition.
// Nothing when the charset is unknown or the bytes are not valid in it.
std::optional<QString> decodeReplyText(const QByteArray &body, const QByteArray &contentType);

// Reference lists (delivery methods, transport modes, order types, shipping points,
// notice-group members): fetched on first use after a login, held in memory until
// the next login. Main thread only.
class Tool : public QObject
{
    Q_OBJECT

public:
    Tool(gateway::GatewayClient &client, store::UserInfo &userInfo, QObject *parent = nullptr)
        : QObject(parent), m_client(client), m_userInfo(userInfo)
    {
    }

    // Asks the gateway for one list. With Fetch::Send the request goes out and nothing is
    // returned. With Fetch::Wait the caller blocks until the reply is in or the transport
    // gives up; the reply text comes back only when its "returnCode" is the string "00".
    std::optional<QString> fetchReferenceList(ReferenceListKind kind, Fetch fetch);

    // The in-memory list, fetched first when there is none. Cache::Drop forgets the list
    // first; with Fetch::Send a request is only sent and nothing is returned.
    std::optional<QList<model::Inco1>> loadInco1List(Fetch fetch, Cache cache);
    std::optional<QList<model::Transport>> loadTransportList(Fetch fetch, Cache cache);
    std::optional<QList<model::OrderType>> loadOrderTypeList(Fetch fetch, Cache cache);
    std::optional<QList<model::Tvstz>> loadTvstzList(Fetch fetch, Cache cache);
    std::optional<QList<model::NoticeGroup>> loadNoticeGroupList(Fetch fetch, Cache cache);

    // After a login: forget every list and request each one again without waiting, so the
    // first screen that needs a list fetches the new user's.
    void warmUpReferenceLists();

private:
    template <typename Record>
    std::optional<QList<Record>> load(ReferenceListKind kind, std::optional<QList<Record>> &memory,
                                      Fetch fetch, Cache cache);

    gateway::GatewayClient &m_client;
    store::UserInfo &m_userInfo;
    std::optional<QList<model::Inco1>> m_inco1List;
    std::optional<QList<model::Transport>> m_transportList;
    std::optional<QList<model::OrderType>> m_orderTypeList;
    std::optional<QList<model::Tvstz>> m_tvstzList;
    std::optional<QList<model::NoticeGroup>> m_noticeGroupList;
};

} // namespace kova::context
