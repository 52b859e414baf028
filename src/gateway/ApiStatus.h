#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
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

// The value of an operation whose status says all there is to know.
struct NoValue
{
    bool operator==(const NoValue &) const = default;
};

// What every operation completes with: the status, and the value its operation class
// read out of the reply. The value is the default one unless the status is a success.
template <typename T = NoValue> struct Reply
{
    ApiStatus status;
    T value{};

    bool operator==(const Reply &) const = default;
};

// The completion of an operation; runs once, on the main thread.
template <typename T = NoValue> using Done = std::function<void(const Reply<T> &)>;

namespace codes {
inline constexpr char16_t clientFailure[] = u"9999";
inline constexpr char16_t orderTimeLimit[] = u"ORDER_TIME_LIMIT";
// The gateway refused the call's session (expired, ended, another user's).
inline constexpr char16_t sessionRefused[] = u"05";
} // namespace codes

} // namespace kova::gateway
