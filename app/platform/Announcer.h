#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kova::app {

// What a screen reader reads without the keyboard going there: an alert as it opens,
// the waiting card's text. As a desktop message box does, the item is announced as an
// alert; the reader says its accessible name and description.
class Announcer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Announcer(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void announce(QQuickItem *item);
};

} // namespace kova::app
