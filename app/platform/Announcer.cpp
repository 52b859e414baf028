#include "Announcer.h"

#include <QAccessible>
#include <QQuickItem>

namespace kova::app {

void Announcer::announce(QQuickItem *item)
{
    // The platform's bridge passes it on only while assistive technology listens.
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace kova::app
