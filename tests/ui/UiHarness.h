#pragma once

#include "GatewayProcess.h"
#include "platform/AppRuntime.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace kova::test {

// The real app (QML views, real transport) against a fresh kova-gateway, with a
// private credential folder and in-memory settings. Taps and typing go through the
// window as a user's would.
class UiHarness
{
public:
    explicit UiHarness(const QStringList &gatewayArguments = {});
    ~UiHarness();

    bool start();
    // Quits the app and starts it again, with the same credential store and gateway.
    bool restart();
    QString error() const { return m_error; }
    // Every warning from here to the end of the test function fails it (the harness
    // does this when made; a test that shares one harness calls it in init()).
    static void failOnWarnings();

    GatewayProcess &gateway() { return *m_gateway; }
    app::AppRuntime &runtime() { return *m_runtime; }
    QQuickWindow *window() const;

    // The visible item with this objectName, waiting up to `timeoutMs` for it.
    QQuickItem *find(const QString &objectName, int timeoutMs = 5000) const;
    // The visible item showing exactly this text (Label, Button, ...).
    QQuickItem *findText(const QString &text, int timeoutMs = 5000) const;
    bool tap(QQuickItem *item);
    bool tap(const QString &objectName) { return tap(find(objectName)); }
    bool tapText(const QString &text) { return tap(findText(text)); }
    bool type(const QString &objectName, const QString &text);
    // Types into whatever has the keyboard now, without tapping anything first.
    void typeKeys(const QString &text);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // One mouse-wheel notch per 120 of `delta` over the item (negative scrolls down).
    bool scroll(QQuickItem *item, int delta);
    // A finger pressed near the item's top (near its bottom when `dy` is negative),
    // moved `dy` down at a hand's pace, then lifted: pulls a list past its edge.
    // `whileHeld` runs before the finger lifts (to look at what a pull shows).
    bool drag(QQuickItem *item, int dy, const std::function<void()> &whileHeld = {});
    // Whether the item shows whole (its middle, when it is taller than the place it
    // sits in): inside the window and inside every clipping list or page around it.
    bool inSight(QQuickItem *item) const;
    // Drags the page or list the item sits in, as a finger would, until the item is in
    // sight; false when no drag brings it there.
    bool scrollIntoSight(QQuickItem *item);
    // A tap on the item once it has been scrolled into sight; never a tap on what a
    // person cannot see.
    bool tapInSight(const QString &objectName);
    // A row that opens a choice sheet, as a person goes through it: the row tapped, the
    // wheel moved `steps` with Down (Up when negative), 完成 tapped, the sheet gone. With
    // a title, the sheet must carry it.
    bool chooseInSheet(const QString &row, int steps = 0, const QString &title = {});
    // A row that asks for a text: the row tapped, `text` typed into the alert's field, the
    // button tapped, the alert gone.
    bool answerTextAlert(const QString &row, const QString &text,
                         const QString &button = QStringLiteral("確定"));
    // The item with this objectName among those `root` draws, shown or not.
    static QQuickItem *findWithin(QQuickItem *root, const QString &objectName);
    // The text of the visible item with this objectName; empty when there is none.
    QString textOf(const QString &objectName, int timeoutMs = 5000) const;
    // Waits until no visible item has this objectName.
    bool waitGone(const QString &objectName, int timeoutMs = 5000) const;
    // The title in the bar of the stack a person sees.
    QString barTitle() const { return textOf(QStringLiteral("navigationTitle")); }
    // Lets animations finish and the scene settle.
    void settle(int ms = 400);
    // The screen on top once it is a T; null when it does not come within `timeoutMs`.
    template <typename T> T *topScreen(int timeoutMs = 10'000)
    {
        T *found = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (found = qobject_cast<T *>(m_runtime->navigator().top())) != nullptr; },
            timeoutMs);
        return found;
    }
    // Waits until no request holds the progress indicator.
    bool waitIdle()
    {
        return QTest::qWaitFor([this] { return !m_runtime->progress().isShown(); }, 20'000);
    }
    // What the test has done through the harness since it started or the last
    // resetCounts(): taps are mouse clicks, drags and wheel notches (each a touch of
    // the screen); keys are key presses and typed characters, counted apart.
    int tapCount() const { return m_taps; }
    int keyCount() const { return m_keys; }
    void resetCounts() { m_taps = m_keys = 0; }

    // Saves the window under build/screenshots/<name>.png; returns the path.
    QString screenshot(const QString &name);

    // On the order header: transport and delivery method as their wheels open, the
    // pre-delivery place typed into its alert, all by keyboard.
    bool fillOrderHeader(const QString &place);

    // Login as a demo user through the login screen.
    bool login(const QString &user = QStringLiteral("demo"),
               const QString &password = QStringLiteral("kova2026"));

private:
    bool startApp();

    std::unique_ptr<GatewayProcess> m_gateway;
    std::unique_ptr<app::AppRuntime> m_runtime;
    QTemporaryDir m_home;
    QString m_error;
    int m_taps = 0;
    int m_keys = 0;
};

// Without an X display the views still load, drawn off screen.
void prepareUiEnvironment();

} // namespace kova::test
