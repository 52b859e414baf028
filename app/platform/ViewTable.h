#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kova::app {

// The view that draws each screen controller: the file its class declares with
// KOVA_SCREEN. A controller type that declares none is a fault: the views log it as a
// critical message (which fails a UI test), and tst_view_table checks every feature's
// screens at start-up.
class ViewTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Views)
    QML_SINGLETON

public:
    explicit ViewTable(QObject *parent = nullptr) : QObject(parent) {}

    // The view of `type`, or of its nearest base that has one; empty when none has.
    static QUrl viewFor(const QMetaObject *type);

    // The view of `controller`'s type as the views load it; empty, and logged, when
    // there is none.
    Q_INVOKABLE QString urlFor(QObject *controller) const;
};

} // namespace kova::app
