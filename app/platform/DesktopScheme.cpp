/*
 * Keeps the appearance's system-dark flag in line with the desktop. The constructor subscribes to
 * changes and then calls update() once, so the flag is right from the start. update() reads the
 * style hints' colour scheme on Qt 6.5 and later, and the palette's window colour before that.
 */
#include "DesktopScheme.h"

#include "context/Appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace kova::app {

DesktopScheme::DesktopScheme(context::Appearance &appearance, QObject *parent)
    : QObject(parent), m_appearance(appearance)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &DesktopScheme::update);
#else
    // Before Qt 6.5 there is no scheme signal, so palette changes sent to the application object
    // are watched instead.
    qApp->installEventFilter(this);
#endif
    update();
}

bool DesktopScheme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void DesktopScheme::update()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    m_appearance.setSystemDark(QGuiApplication::styleHints()->colorScheme() ==
                               Qt::ColorScheme::Dark);
#else
    // Lightness runs from 0 to 255, so a window colour below the midpoint of 128 counts as dark.
    m_appearance.setSystemDark(QGuiApplication::palette().color(QPalette::Window).lightness() <
                               128);
#endif
}

} // namespace kova::app
