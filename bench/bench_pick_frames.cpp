// The customer pick list with 50,000 customers in the running app, under Xvfb:
//  - scrolling: the list moved by a step until the next frame is on screen, p95 over
//    the scroll, against the same model drawn as one plain Text per row by a ListView
//    of the same size and place in a window of its own of the app window's size;
//  - typing as a person types, 150 ms between keys (the render loop falls idle between
//    them): key to frame, median and p95, absolute;
//  - typing keys back to back, against the same keys typed into a bare Material text
//    field in a window of its own (the render loop kept awake; the earlier measure).
// Rounds alternate app and references; medians and p95 over all rounds. Prints the
// figures and the goals; asserts nothing about time.

#include "BenchStats.h"
#include "NextFrame.h"
#include "UiHarness.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using kova::bench::percentile;
using kova::bench::untilNextFrame;
using kova::test::UiHarness;

namespace {

constexpr int rounds = 5;
constexpr int scrollSteps = 300;
constexpr int keyGapMs = 150;

void typeInto(QQuickWindow *window, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
}

void backspace(QQuickWindow *window)
{
    QTest::keyClick(window, Qt::Key_Backspace);
}

// Types `word` and erases it again, a key every `gapMs` (0: back to back).
void typeWord(QQuickWindow *window, const QString &word, int gapMs, std::vector<double> &out)
{
    const auto one = [&](const std::function<void()> &key) {
        if (gapMs > 0)
            QTest::qWait(gapMs);
        out.push_back(untilNextFrame(window, key));
    };
    for (const QChar c : word)
        one([&] { typeInto(window, c); });
    for (qsizetype i = 0; i < word.size(); ++i)
        one([&] { backspace(window); });
}

void scrollList(QQuickItem *list, std::vector<double> &out)
{
    list->setProperty("contentY", 0);
    QTest::qWait(50);
    for (int step = 0; step < scrollSteps; ++step)
        out.push_back(untilNextFrame(list->window(), [&] {
            list->setProperty("contentY", list->property("contentY").toReal() + 47);
        }));
}

void activate(QQuickWindow *window)
{
    window->raise();
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window, 2000))
        std::printf("(a window did not become active)\n");
    QTest::qWait(100);
}

std::unique_ptr<QObject> make(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!qobject_cast<QQuickWindow *>(object.get()))
        std::printf("a reference window failed: %s\n", qPrintable(component.errorString()));
    return object;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kova.*.debug=false\nqt.*.debug=false"));

    UiHarness ui({QStringLiteral("--generate-customers"), QStringLiteral("50000"),
                  QStringLiteral("--generate-for"), QStringLiteral("demo")});
    if (!ui.start() || !ui.login() || !ui.tapText(QStringLiteral("訂單創建"))) {
        std::printf("the app did not start: %s\n", qPrintable(ui.error()));
        return 1;
    }
    QTest::qWait(1000);
    if (!ui.tap(QStringLiteral("normalView")) || !ui.find(QStringLiteral("selectRow_0"), 30000)) {
        std::printf("the customer pick did not open\n");
        return 1;
    }
    ui.settle(800);
    QQuickWindow *appWindow = ui.window();
    QQuickItem *appList = ui.find(QStringLiteral("selectRow_0"))->parentItem()->parentItem();
    auto *model = appList->property("model").value<QAbstractItemModel *>();
    if (!model || model->rowCount() < 50000) {
        std::printf("the pick list does not hold the generated customers\n");
        return 1;
    }

    QQmlEngine engine;
    // Scrolling: the list's own size and place, one plain Text per row, nothing else.
    std::unique_ptr<QObject> plain = make(engine, R"(import QtQuick
Window {
    property alias list: list
    visible: true
    ListView {
        id: list
        // Qt Quick's default text, whatever the app chose for its own.
        delegate: Text {
            required property string title
            height: 66; text: title; renderType: Text.QtRendering
        }
    }
})");
    // Typing: a bare text field.
    std::unique_ptr<QObject> bare = make(engine, R"(import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    width: 390; height: 844; visible: true
    TextField { focus: true; width: parent.width; height: 60; renderType: Text.QtRendering }
})");
    auto *plainWindow = qobject_cast<QQuickWindow *>(plain.get());
    auto *bareWindow = qobject_cast<QQuickWindow *>(bare.get());
    if (!plainWindow || !bareWindow)
        return 1;
    plainWindow->resize(appWindow->size());
    plainWindow->setPosition(appWindow->position());
    bareWindow->setPosition(appWindow->position());
    auto *plainList = plain->property("list").value<QQuickItem *>();
    const QPointF at = appList->mapToScene(QPointF(0, 0));
    plainList->setPosition(at);
    plainList->setSize(appList->size());
    plainList->setProperty("model", QVariant::fromValue(model));

    const QString word = QStringLiteral("1000012");
    std::vector<double> appKeys, bareKeys, appPaused, appScroll, plainScroll;
    for (int round = 0; round < rounds; ++round) {
        activate(plainWindow);
        scrollList(plainList, plainScroll);
        activate(bareWindow);
        typeWord(bareWindow, word, 0, bareKeys);
        activate(appWindow);
        ui.find(QStringLiteral("searchField"))->forceActiveFocus();
        typeWord(appWindow, word, keyGapMs, appPaused);
        typeWord(appWindow, word, 0, appKeys);
        scrollList(appList, appScroll);
    }

    const double scroll95 = percentile(appScroll, 0.95), plain95 = percentile(plainScroll, 0.95);
    const double pausedMedian = percentile(appPaused, 0.5), paused95 = percentile(appPaused, 0.95);
    const double keyMedian = percentile(appKeys, 0.5), bareMedian = percentile(bareKeys, 0.5);
    std::printf("pick list over 50,000 customers, %d rounds\n", rounds);
    std::printf("scrolling, step to frame: p95 %.1f ms (p50 %.1f); plain Text rows p95 %.1f ms "
                "(p50 %.1f); ratio %.2f (goal <= 1.3: %s)\n",
                scroll95, percentile(appScroll, 0.5), plain95, percentile(plainScroll, 0.5),
                scroll95 / plain95, scroll95 / plain95 <= 1.3 ? "met" : "NOT met");
    std::printf("typing, %d ms between keys, key to frame: median %.1f ms, p95 %.1f ms, max "
                "%.1f ms (goal median <= 16 and p95 <= 25: %s)\n",
                keyGapMs, pausedMedian, paused95, percentile(appPaused, 1.0),
                pausedMedian <= 16 && paused95 <= 25 ? "met" : "NOT met");
    std::printf("typing back to back, key to frame: median %.1f ms; bare text field %.1f ms; "
                "ratio %.2f\n",
                keyMedian, bareMedian, keyMedian / bareMedian);
    return 0;
}
