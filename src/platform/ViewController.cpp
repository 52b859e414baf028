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

} // namespace kova::platform
