#include "ViewController.h"

namespace kova::platform {

void ViewController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void ViewController::markLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    loaded();
}

void ViewController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

} // namespace kova::platform
