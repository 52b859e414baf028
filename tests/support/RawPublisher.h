#pragma once

#include <QByteArray>
#include <QString>

namespace kova::test {

class GatewayProcess;

// Sends any bytes to a device's topic with the gateway's own broker account, as a
// misbehaving server would: not JSON, no "aps", oversized; or, with `anonymous`,
// without it, as any other program on the machine could try. Blocks until the broker
// has acknowledged the message (QoS 1; a refused one is acknowledged and dropped);
// false with *error otherwise.
bool publishAsGateway(const GatewayProcess &gateway, const QString &topic,
                      const QByteArray &payload, QString *error, bool anonymous = false);

} // namespace kova::test
