#pragma once

// The time from an input to the frame that shows it.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <functional>

namespace kova::bench {

// Runs `input`, then waits (sleeping in an event loop, as the app does) for the next
// frame `window` puts on screen: milliseconds from the input to the end of the swap,
// read on the render thread as it ends. -1 when no frame came within two seconds.
inline double untilNextFrame(QQuickWindow *window, const std::function<void()> &input)
{
    QEventLoop loop;
    QElapsedTimer timer;
    std::atomic<qint64> swappedAt{-1};
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            qint64 expected = -1;
            if (swappedAt.compare_exchange_strong(expected, timer.nsecsElapsed()))
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    timer.start();
    input();
    if (swappedAt.load() < 0)
        loop.exec();
    QObject::disconnect(connection);
    const qint64 ns = swappedAt.load();
    return ns < 0 ? -1 : double(ns) / 1e6;
}

} // namespace kova::bench
