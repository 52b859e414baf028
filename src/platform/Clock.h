#pragma once

#include <QDateTime>

namespace kova::platform {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Seconds since 1970 with fraction, as the guards and throttles count them.
    double secondsSinceEpoch() const { return now().toMSecsSinceEpoch() / 1000.0; }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace kova::platform
