// The customer pick list with 50,000 customers in the running app, under Xvfb, against
// the least a Qt Quick window does for the same input in the same run:
//  - key to frame: a key typed into the search field until the next frame is on screen,
//    against the same key typed into a bare Material text field;
//  - scrolling: the list moved by a step until the next frame, p95 over the scroll,
//    against the same model drawn by a ListView of one plain Text per row.
// Rounds alternate app and reference; medians and p95 over all rounds. Prints the
// ratios and the goals; asserts nothing about time.

#include "UiHarness.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using kova::test::UiHarness;

namespace {

constexpr int rounds = 4;
constexpr int scrollSteps = 300;

// Runs `input` and waits for the next frame `window` puts on screen; milliseconds.
double untilNextFrame(QQuickWindow *window, const std::function<void()> &input)
{
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                             [&swapped] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    input();
    while (!swapped && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ms;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void typeInto(QQuickWindow *window, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QGuiApplication::sendEvent(window, &press);
    QGuiApplication::sendEvent(window, &release);
}

std::vector<double> typeWord(QQuickWindow *window, const QString &word)
{
    std::vector<double> times;
    for (const QChar c : word)
        times.push_back(untilNextFrame(window, [&] { typeInto(window, c); }));
    for (qsizetype i = 0; i < word.size(); ++i)
        times.push_back(
            untilNextFrame(window, [&] { QTest::keyClick(window, Qt::Key_Backspace); }));
    return times;
}

std::vector<double> scrollList(QQuickItem *list)
{
    std::vector<double> times;
    list->setProperty("contentY", 0);
    for (int step = 0; step < scrollSteps; ++step) {
        times.push_back(untilNextFrame(list->window(), [&] {
            list->setProperty("contentY", list->property("contentY").toReal() + 47);
        }));
    }
    return times;
}

void activate(QQuickWindow *window)
{
    window->raise();
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window, 2000))
        std::printf("(a window did not become active)\n");
    QTest::qWait(100);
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

    // The reference: a bare text field above a plain list over the same model.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
ApplicationWindow {
    property alias list: list
    width: 390; height: 844; visible: true
    TextField { id: field; focus: true; width: parent.width; height: 60 }
    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: field.bottom; bottom: parent.bottom }
        delegate: Text { required property string title; height: 66; text: title }
    }
})",
                      QUrl());
    std::unique_ptr<QObject> reference(component.createWithInitialProperties({}));
    auto *refWindow = qobject_cast<QQuickWindow *>(reference.get());
    if (!refWindow) {
        std::printf("the reference window failed: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *refList = reference->property("list").value<QQuickItem *>();
    refList->setProperty("model", QVariant::fromValue(model));
    refWindow->setPosition(appWindow->position());

    const QString word = QStringLiteral("1000012");
    std::vector<double> appKeys, refKeys, appScroll, refScroll;
    for (int round = 0; round < rounds; ++round) {
        activate(refWindow);
        for (double t : typeWord(refWindow, word))
            refKeys.push_back(t);
        for (double t : scrollList(refList))
            refScroll.push_back(t);
        activate(appWindow);
        ui.find(QStringLiteral("searchField"))->forceActiveFocus();
        for (double t : typeWord(appWindow, word))
            appKeys.push_back(t);
        for (double t : scrollList(appList))
            appScroll.push_back(t);
    }

    const double appKeyMedian = percentile(appKeys, 0.5), refKeyMedian = percentile(refKeys, 0.5);
    const double appScroll95 = percentile(appScroll, 0.95),
                 refScroll95 = percentile(refScroll, 0.95);
    std::printf("key to frame over 50,000 customers: median %.1f ms, max %.1f ms; bare text field "
                "%.1f ms; ratio %.2f (goal median <= 16 ms: %s)\n",
                appKeyMedian, percentile(appKeys, 1.0), refKeyMedian, appKeyMedian / refKeyMedian,
                appKeyMedian <= 16 ? "met" : "NOT met");
    std::printf("scrolling, p95 step to frame: %.1f ms; plain Text rows %.1f ms; ratio %.2f "
                "(goal <= 1.3: %s)\n",
                appScroll95, refScroll95, appScroll95 / refScroll95,
                appScroll95 / refScroll95 <= 1.3 ? "met" : "NOT met");
    return 0;
}
