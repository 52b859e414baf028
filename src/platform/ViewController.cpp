#include "ViewController.h"

#include <QMetaClassInfo>

namespace kova::platform {

QString ViewController::viewFileOf(const QMetaObject *type)
{
    // Searches the class and then its bases, nearest first: a screen made from another
    // screen's class (a test's stand-in, say) is drawn by that class's view.
    const int index = type ? type->indexOfClassInfo("view") : -1;
    return index < 0 ? QString() : QString::fromUtf8(type->classInfo(index).value());
}

QString ViewController::viewName() const
{
    QString name = viewFileOf(metaObject());
    if (name.endsWith(QLatin1String(".qml")))
        name.chop(4);
    return name;
}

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
