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

// The reference lists; each kind's name is its gateway operation.
enum class ReferenceListKind { Inco1, Inco2, Transport, OrderType, Tvstz, NoticeGroup };

QString referenceListName(ReferenceListKind kind);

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
    Tool(gateway::GatewayClient &client, UserInfo &userInfo, QObject *parent = nullptr)
        : QObject(parent), m_client(client), m_userInfo(userInfo)
    {
    }

    // Asks the gateway for one list. Without `wait` the request goes out and nothing is
    // returned. With `wait` the caller blocks until the reply is in or the transport gives
    // up; the reply text comes back only when its "returnCode" is the string "00".
    std::optional<QString> fetchReferenceList(ReferenceListKind kind, bool wait);

    // The in-memory list, fetched first when there is none. `reset` forgets the list
    // first; without `wait` a request is only sent and nothing is returned.
    std::optional<QList<model::Inco1>> loadInco1List(bool wait, bool reset);
    std::optional<QList<model::Transport>> loadTransportList(bool wait, bool reset);
    std::optional<QList<model::OrderType>> loadOrderTypeList(bool wait, bool reset);
    std::optional<QList<model::Tvstz>> loadTvstzList(bool wait, bool reset);
    std::optional<QList<model::NoticeGroup>> loadNoticeGroupList(bool wait, bool reset);

    // After a login: forget every list and request each one again without waiting, so the
    // first screen that needs a list fetches the new user's.
    void warmUpReferenceLists();

private:
    template <typename Record>
    std::optional<QList<Record>> load(ReferenceListKind kind, std::optional<QList<Record>> &memory,
                                      bool wait, bool reset);

    gateway::GatewayClient &m_client;
    UserInfo &m_userInfo;
    std::optional<QList<model::Inco1>> m_inco1List;
    std::optional<QList<model::Transport>> m_transportList;
    std::optional<QList<model::OrderType>> m_orderTypeList;
    std::optional<QList<model::Tvstz>> m_tvstzList;
    std::optional<QList<model::NoticeGroup>> m_noticeGroupList;
};

} // namespace kova::store
