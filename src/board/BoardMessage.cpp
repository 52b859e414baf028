#include "BoardMessage.h"

#include "model/JsonRead.h"

#include <QJsonValue>

#include <cmath>

namespace kova::board {

namespace {
constexpr double photoMargins = 32;
constexpr double maxPhotoAspect = 3; // height over width
} // namespace

QString textOf(const QJsonObject &message, QLatin1StringView name)
{
    const QJsonValue v = message.value(name);
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return {};
}

QString defaultPortrait(const QJsonObject &message)
{
    return model::stringOrEmpty(message, key::gender) == QLatin1String("F")
               ? QStringLiteral("user_female")
               : QStringLiteral("user_male");
}

double photoHeight(const QJsonObject &message, double cellWidth)
{
    const double w = model::numberOrZero(message, key::postWidth);
    const double h = model::numberOrZero(message, key::postHeight);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return 0;
    // A photo taller than three times its width is shown letterboxed at that height: a
    // size from the server must not make one row thousands of screens tall.
    const double width = std::max(0.0, cellWidth - photoMargins);
    return std::min(width * h / w, width * maxPhotoAspect);
}

QString replyIdOf(const QJsonObject &reply)
{
    const QString id = textOf(reply, key::remsgId);
    return id.isEmpty() ? textOf(reply, key::msgId) : id;
}

} // namespace kova::board
