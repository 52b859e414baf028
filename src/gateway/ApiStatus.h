#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace kova::gateway {

// Outcome of every request. Failures are values: screens show `message` unchanged
// when `isSuccess` is false, and read their data out of `returnJson` otherwise.
struct ApiStatus
{
    bool isSuccess = false;
    QString returnCode;
    QString message;
    std::optional<QJsonValue> returnJson;

    // The reply's top-level object, or an empty object when there is none.
    QJsonObject object() const;

    bool operator==(const ApiStatus &) const = default;
};

namespace codes {
inline constexpr char16_t clientFailure[] = u"9999";
inline constexpr char16_t orderTimeLimit[] = u"ORDER_TIME_LIMIT";
} // namespace codes

} // namespace kova::gateway
