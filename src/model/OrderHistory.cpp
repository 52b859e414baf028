#include "model/OrderHistory.h"

#include <QDateTime>

#include <cmath>

#include "model/JsonKeys.h"
#include "model/JsonRead.h"
#include "model/Numbers.h"

namespace kova::model {

namespace {

// Orders are placed in UTC+8: their time shows as the wall clock there, whatever zone
// the phone is set to. ("audat" + "erzet" is the instant; adding eight hours and then
// reading it in the phone's zone would show it eight hours late on a phone in Taiwan.)
const QTimeZone salesZone(8 * 3600);
// Far beyond any order date, well inside what QDateTime and qint64 hold.
constexpr double latestMs = 1e15;

QString orderTimeText(const QJsonValue &date, const QJsonValue &time)
{
    if (!date.isDouble() || !time.isDouble())
        return QString();
    const double ms = date.toDouble() + time.toDouble();
    if (!std::isfinite(ms) || std::fabs(ms) > latestMs)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(ms)), salesZone)
        .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

} // namespace

OrderHistory OrderHistory::fromJson(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    OrderHistory h;
    h.bukrs = stringOrEmpty(o, keys::bukrs);
    h.name1 = stringOrEmpty(o, keys::name1);
    h.werks = stringOrEmpty(o, keys::werks);
    h.name2 = stringOrEmpty(o, keys::name2);
    h.kunnr = stringOrEmpty(o, keys::kunnr);
    h.name3 = stringOrEmpty(o, keys::name3);
    h.vbeln = stringOrEmpty(o, keys::vbeln);
    h.audat = orderTimeText(o.value(keys::audat), o.value(keys::erzet));
    h.arktx = stringOrEmpty(o, keys::arktx);
    h.cmpre = toFloat(numberOrZero(o, keys::cmpre));
    h.kwmeng = toFloat(numberOrZero(o, keys::kwmeng));
    h.fkimg = toFloat(numberOrZero(o, keys::fkimg));
    h.fkimg1 = toFloat(numberOrZero(o, keys::fkimg1));
    return h;
}

} // namespace kova::model
