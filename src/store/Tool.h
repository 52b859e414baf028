#pragma once

#include <QObject>

namespace kova::gateway {
class GatewayClient;
}

namespace kova::store {

class UserInfo;

// Reference lists (delivery methods, transport modes, order types, shipping points,
// notice-group members): fetched on first use after a login, held in memory until
// the next login.
class Tool : public QObject
{
    Q_OBJECT

public:
    Tool(gateway::GatewayClient &client, UserInfo &userInfo, QObject *parent = nullptr)
        : QObject(parent), m_client(client), m_userInfo(userInfo)
    {
    }

private:
    gateway::GatewayClient &m_client;
    UserInfo &m_userInfo;
};

} // namespace kova::store
