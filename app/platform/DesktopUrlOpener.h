#pragma once

#include "platform/UrlOpener.h"

namespace kova::app {

// Hands addresses to the desktop's programs. A desktop often has nothing for "tel:"
// and the like: then open() says so instead of pretending the number was dialled.
class DesktopUrlOpener final : public platform::UrlOpener
{
public:
    bool open(const QUrl &url) override;
};

} // namespace kova::app
