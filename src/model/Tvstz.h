// A shipping point from the cached shipping-point list (entries under "list").
// `tvstzId` is matched against the `vstel` of the order's material line.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct Tvstz
{
    QString vkorg;
    QString tvstzId;
    QString tvstzName;

    static Tvstz fromJson(const QJsonValue &value);

    friend bool operator==(const Tvstz &, const Tvstz &) = default;
};

} // namespace kova::model
