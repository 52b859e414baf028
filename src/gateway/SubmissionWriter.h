#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kova::model {
struct OrderConfirm;
}

namespace kova::gateway {

// The order submission's envelope as posted, written straight into one buffer:
// byte for byte what GatewayClient::envelope() makes of orderparams::createOrder()
// with a compact body, without building either document as a tree.
QByteArray submissionEnvelope(const QString &userId, const QString &userEmail,
                              const QList<model::OrderConfirm> &lines);

} // namespace kova::gateway
