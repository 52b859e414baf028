#pragma once

// For the start-up benchmarks: a program prints "first frame" as its window's first
// frame has been swapped (on the render thread, as the swap ends) and ends; with a hold
// it stays that long more and prints its resident memory first (ResidentMemory.h).

#include "ResidentMemory.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace kova::bench {

inline void reportFirstFrame(QQuickWindow *window, int holdMs = -1)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [holdMs] {
            std::puts("first frame");
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp,
                [holdMs] {
                    if (holdMs < 0)
                        return QCoreApplication::exit(0);
                    QTimer::singleShot(holdMs, qApp, [] {
                        printResident();
                        QCoreApplication::exit(0);
                    });
                },
                Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
}

} // namespace kova::bench
