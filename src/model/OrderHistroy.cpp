#include "model/OrderHistroy.h"

#include <QDateTime>

#include <cmath>

#include "model/JsonKeys.h"
#include "model/JsonRead.h"
#include "model/Numbers.h"

namespace kova::model {

namespace {

// The order time is shown as the reported instant plus eight hours (UTC+8,
// where the orders are placed).
constexpr double eightHoursMs = 28800.0 * 1000.0;
// Far beyond any order date, well inside what QDateTime and qint64 hold.
constexpr double latestMs = 1e15;

QString orderTimeText(const QJsonValue &date, const QJsonValue &time, const QTimeZone &zone)
{
    if (!date.isDouble() || !time.isDouble())
        return QString();
    const double ms = date.toDouble() + time.toDouble() + eightHoursMs;
    if (!std::isfinite(ms) || std::fabs(ms) > latestMs)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(ms)), zone)
        .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

} // namespace

OrderHistroy OrderHistroy::fromJson(const QJsonValue &value, const QTimeZone &zone)
{
    const QJsonObject o = value.toObject();
    OrderHistroy h;
    h.bukrs = stringOrEmpty(o, keys::bukrs);
    h.name1 = stringOrEmpty(o, keys::name1);
    h.werks = stringOrEmpty(o, keys::werks);
    h.name2 = stringOrEmpty(o, keys::name2);
    h.kunnr = stringOrEmpty(o, keys::kunnr);
    h.name3 = stringOrEmpty(o, keys::name3);
    h.vbeln = stringOrEmpty(o, keys::vbeln);
    h.audat = orderTimeText(o.value(keys::audat), o.value(keys::erzet), zone);
    h.arktx = stringOrEmpty(o, keys::arktx);
    h.cmpre = toFloat(numberOrZero(o, keys::cmpre));
    h.kwmeng = toFloat(numberOrZero(o, keys::kwmeng));
    h.fkimg = toFloat(numberOrZero(o, keys::fkimg));
    h.fkimg1 = toFloat(numberOrZero(o, keys::fkimg1));
    return h;
}

} // namespace kova::model
