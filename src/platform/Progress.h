#pragma once

#include <QString>

namespace kova::platform {

// The one shared busy indicator. While it shows, touches on the screens beneath are
// swallowed, which is what keeps a second tap from starting a second request.
class Progress
{
public:
    // Whether Back stays usable while the indicator shows: a wait that only reads (a
    // list a screen needs) may be left, while one that changes something may not.
    enum class Back { Blocked, Allowed };

    virtual ~Progress() = default;
    // `message` says what is being waited for ("登入中…"); empty shows the indicator alone.
    virtual void show(const QString &message = QString(), Back back = Back::Blocked) = 0;
    virtual void dismiss() = 0;
    virtual bool isShown() const = 0;
};

} // namespace kova::platform
