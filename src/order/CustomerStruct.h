#pragma once

#include <QObject>

namespace kova::gateway {
class GatewayClient;
}
namespace kova::store {
class UserInfo;
}

namespace kova::order {

// Owns the shared customer list of the logged-in user and runs the customer credit query.
class CustomerStruct : public QObject
{
    Q_OBJECT

public:
    CustomerStruct(gateway::GatewayClient &client, store::UserInfo &userInfo, QObject *parent = nullptr)
        : QObject(parent), m_client(client), m_userInfo(userInfo)
    {
    }

private:
    gateway::GatewayClient &m_client;
    store::UserInfo &m_userInfo;
};

} // namespace kova::order
