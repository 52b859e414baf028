#pragma once

namespace kova::platform {

// The one shared busy indicator. While it shows, touches on the screens beneath are
// swallowed, which is what keeps a second tap from starting a second request.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void show() = 0;
    virtual void dismiss() = 0;
    virtual bool isShown() const = 0;
};

} // namespace kova::platform
