#pragma once

#include <QString>

namespace kova::platform {
class Alerts;
class BuildInfo;
class Clock;
class HttpTransport;
class Navigator;
class PhotoEncoder;
class PhotoSource;
class Pickers;
class Progress;
class PushService;
class ResourceFiles;
class SecureStore;
class SettingsStore;
class UrlOpener;
} // namespace kova::platform

namespace kova::context {

// The device and toolkit services the controllers use; main() passes the real
// ones, tests their recording fakes.
struct Platform
{
    platform::Navigator &navigator;
    platform::Alerts &alerts;
    platform::Progress &progress;
    platform::Clock &clock;
    platform::HttpTransport &transport;
    platform::UrlOpener &urls;
    platform::SecureStore &secureStore;
    platform::SettingsStore &settings;
    const platform::BuildInfo &build;
    platform::Pickers &pickers;
    const platform::ResourceFiles &resources;
    // Photos for the message board; without them posting a photo says it cannot.
    platform::PhotoSource *photos = nullptr;
    platform::PhotoEncoder *photoEncoder = nullptr;
    // The device's push service; none where the device has none (notices are off).
    platform::PushService *push = nullptr;
    // Where the user's cart is kept between runs; empty: in memory only (tests that
    // keep nothing).
    QString dataFolder = {};
};

} // namespace kova::context
