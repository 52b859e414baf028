#pragma once

#include "ApiStatus.h"

namespace kova::platform {
class Clock;
}

namespace kova::gateway {

// Keeps an order submission from being repeated while an earlier one that did not
// come back as a success may still be running in SAP. Lives as long as the process
// (not reset by logout); main thread only.
class SubmissionGuard
{
public:
    // After a failed exchange, submissions are refused for this long.
    static constexpr double holdSeconds = 60.0;

    explicit SubmissionGuard(const platform::Clock &clock) : m_clock(clock) {}

    // Asked before anything is serialised or sent. False: refuse with refusal(),
    // leaving both values as they are, so a refusal never extends the wait.
    bool admit();
    // The request is about to go out.
    void markSent();
    // The reply has been interpreted.
    void markFinished(bool success);

    // A submission sent at `sentAt` (by an earlier run) never had its answer read: it
    // may still be running in SAP, so it holds like a failed one.
    void holdSince(double sentAt);

    // The last finished exchange was not a success.
    bool orderGuardArmed() const { return m_armed; }
    // Seconds since 1970 of the last send, overwritten by the moment its reply was read.
    double orderGuardTime() const { return m_time; }

    static ApiStatus refusal();

private:
    const platform::Clock &m_clock;
    bool m_armed = false;
    double m_time = 0;
};

} // namespace kova::gateway
