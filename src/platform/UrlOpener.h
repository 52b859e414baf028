#pragma once

#include <QUrl>

namespace kova::platform {

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

} // namespace kova::platform
