#pragma once

#include <QUrl>

namespace kova::platform {

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when nothing on this device handles the address (a desktop without a
    // telephone program for "tel:", say); the caller then tells the user.
    virtual bool open(const QUrl &url) = 0;
};

} // namespace kova::platform
