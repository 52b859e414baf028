#include "UiHarness.h"

#include <ctime>

#include "TestPlatform.h"
#include "platform/FileSecureStore.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>
#include <algorithm>
#include <cstdlib>

namespace kova::test {

void prepareUiEnvironment()
{
    // The app runs in the time of the sales people's phones, in Taiwan, whose day the
    // gateway's business dates follow: on a machine in another zone "today" would
    // differ between them for part of every day (an order placed in those hours is
    // not in that day's history).
    qputenv("TZ", "Asia/Taipei");
    tzset();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

UiHarness::UiHarness(const QStringList &gatewayArguments)
    : m_gateway(std::make_unique<GatewayProcess>(gatewayArguments))
{
    failOnWarnings();
}

void UiHarness::failOnWarnings()
{
    // Any warning during a UI test is a fault of that test's screens: Qt's own (a
    // failed component load, "Unable to assign", a binding loop) and the app's.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

UiHarness::~UiHarness()
{
    m_runtime.reset();
    drainEvents();
}

bool UiHarness::start()
{
    if (!m_gateway->isRunning()) {
        m_error = m_gateway->errorString();
        return false;
    }
    return startApp();
}

bool UiHarness::restart()
{
    m_runtime.reset();
    drainEvents();
    return startApp();
}

bool UiHarness::startApp()
{
    app::AppRuntime::Options options;
    options.secureStore =
        std::make_unique<platform::FileSecureStore>(m_home.filePath("credentials"));
    options.settings = std::make_unique<MemorySettings>();
    // Kept across restart(), like the credentials.
    options.dataFolder = m_home.filePath(QStringLiteral("data"));
    // Pictures are cached in the test's home too: tests running side by side never share
    // a cache, and each starts empty as a first launch does.
    options.imageCacheDir = m_home.filePath(QStringLiteral("images"));
    options.config =
        gateway::GatewayConfig{m_gateway->gatewayUrl(), m_gateway->versionServiceUrl()};
    options.extraCa = m_gateway->caCertificates();
    // Notices only where the gateway was started with a push broker.
    options.pushBroker = m_gateway->pushBrokerUrl();
    options.pushCaFile = m_gateway->caCertificatePath();
    // A QML TypeError, ReferenceError or binding loop fails the test it happens in.
    options.qmlFault = [](const QQmlError &error) {
        QTest::qFail(qPrintable(QStringLiteral("QML: ") + error.toString()), __FILE__, __LINE__);
    };
    m_runtime = std::make_unique<app::AppRuntime>(std::move(options));
    if (!m_runtime->start()) {
        m_error = QStringLiteral("the QML views did not load");
        return false;
    }
    if (!QTest::qWaitForWindowExposed(window())) {
        m_error = QStringLiteral("the window was not shown");
        return false;
    }
    // As a desktop does for a program just started: its window has the keyboard.
    window()->requestActivate();
    if (!QTest::qWaitForWindowActive(window())) {
        m_error = QStringLiteral("the window did not become active");
        return false;
    }
    settle();
    return true;
}

QQuickWindow *UiHarness::window() const
{
    const auto roots = m_runtime->engine().rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

namespace {
bool reallyVisible(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0.01)
            return false;
    return item->width() > 0 && item->height() > 0;
}

// Waits (3 s at most) until the item is drawn where it was a moment before, or is gone.
void waitUntilStill(const QPointer<QQuickItem> &item)
{
    QPointF last(-1e9, -1e9);
    (void)QTest::qWaitFor(
        [&] {
            if (!item)
                return true;
            const QPointF now = item->mapToScene(QPointF(0, 0));
            const bool still = now == last;
            last = now;
            if (!still)
                QTest::qWait(40);
            return still;
        },
        3000);
}

bool anyStackBusy(const QQuickItem *root)
{
    if (root->isVisible() && root->property("busy").toBool() &&
        QByteArray(root->metaObject()->className()).contains("StackView"))
        return true;
    const auto children = root->childItems();
    return std::any_of(children.begin(), children.end(), anyStackBusy);
}

QQuickItem *search(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
{
    // Topmost first: later children are drawn above earlier ones.
    const auto children = root->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QQuickItem *found = search(*it, match))
            return found;
    return match(root) && reallyVisible(root) ? root : nullptr;
}
} // namespace

QQuickItem *UiHarness::find(const QString &objectName, int timeoutMs) const
{
    QQuickItem *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            found = window() ? search(window()->contentItem(),
                                      [&](QQuickItem *i) { return i->objectName() == objectName; })
                             : nullptr;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

QQuickItem *UiHarness::findText(const QString &text, int timeoutMs) const
{
    QQuickItem *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            found = window() ? search(window()->contentItem(),
                                      [&](QQuickItem *i) {
                                          const QVariant t = i->property("text");
                                          return t.isValid() && t.toString() == text;
                                      })
                             : nullptr;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

bool UiHarness::tap(QQuickItem *item)
{
    if (!item)
        return false;
    // Every wait runs events, and any of them may delete the item (a screen closing).
    const QPointer<QQuickItem> guard(item);
    // A person taps what has stopped moving: a stack still sliding takes no taps, and a
    // control that has just appeared sits where it is drawn only once it is polished.
    (void)QTest::qWaitFor([this] { return !anyStackBusy(window()->contentItem()); }, 3000);
    if (!guard)
        return false;
    (void)QQuickTest::qWaitForPolish(window());
    if (!guard)
        return false;
    // A sheet sliding in carries its controls with it: wait until the item stays put.
    waitUntilStill(guard);
    if (!guard)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    ++m_taps;
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool UiHarness::type(const QString &objectName, const QString &text)
{
    QQuickItem *field = find(objectName);
    if (!tap(field))
        return false;
    // Key events carrying the text, so any script types as it would from an input method.
    typeKeys(text);
    return true;
}

void UiHarness::typeKeys(const QString &text)
{
    for (const QChar c : text) {
        ++m_keys;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(window(), &press);
        QGuiApplication::sendEvent(window(), &release);
    }
}

void UiHarness::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ++m_keys;
    QTest::keyClick(window(), key, modifiers);
}

bool UiHarness::scroll(QQuickItem *item, int delta)
{
    if (!item)
        return false;
    const QPointer<QQuickItem> guard(item);
    (void)QQuickTest::qWaitForPolish(window());
    if (!guard)
        return false;
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // The pointer comes to the item first, as a hand on a mouse brings it there.
    QTest::mouseMove(window(), at.toPoint());
    QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    m_taps += std::max(1, std::abs(delta) / 120);
    QGuiApplication::sendEvent(window(), &wheel);
    return true;
}

bool UiHarness::drag(QQuickItem *item, int dy, const std::function<void()> &whileHeld)
{
    if (!item)
        return false;
    const QPointer<QQuickItem> guard(item);
    (void)QQuickTest::qWaitForPolish(window());
    if (!guard)
        return false;
    // From near the edge the finger moves away from, so a long pull stays in the item.
    const qreal startY = dy > 0 ? 20 : item->height() - 20;
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, startY)).toPoint();
    ++m_taps;
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 20;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window(), from + QPoint(0, dy * i / steps), 16);
    if (whileHeld)
        whileHeld();
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy), 16);
    return true;
}

namespace {
// The part of the window where the item can show: the window, cut by every clipping
// item around it.
QRectF sightFor(const QQuickItem *item, const QSizeF &window)
{
    QRectF sight(QPointF(0, 0), window);
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->clip())
            sight &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    return sight;
}

// The page or list a finger drags to move the item: the nearest one that takes drags.
QQuickItem *draggedBy(QQuickItem *item)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->property("contentY").isValid() && p->property("interactive").toBool())
            return p;
    return nullptr;
}
} // namespace

bool UiHarness::inSight(QQuickItem *item) const
{
    if (!item || !item->isVisible())
        return false;
    const QRectF sight = sightFor(item, window()->size());
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (rect.height() <= sight.height())
        return sight.contains(rect);
    return sight.contains(rect.center());
}

bool UiHarness::scrollIntoSight(QQuickItem *item)
{
    const QPointer<QQuickItem> guard(item);
    // A screen or sheet still sliding in is not where it will stay.
    (void)QTest::qWaitFor([this] { return !anyStackBusy(window()->contentItem()); }, 3000);
    waitUntilStill(guard);
    for (int attempt = 0; attempt < 12; ++attempt) {
        (void)QQuickTest::qWaitForPolish(window());
        if (!guard)
            return false;
        if (inSight(item))
            return true;
        QQuickItem *page = draggedBy(item);
        if (!page)
            return false;
        const QRectF sight = sightFor(item, window()->size());
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // The item's middle to the middle of what shows, a finger's stroke at a time,
        // inside what shows; held still before lifting, so that nothing flings on.
        const qreal most = std::max<qreal>(40, sight.height() - 60);
        const qreal dy = std::clamp(sight.center().y() - rect.center().y(), -most, most);
        const QPoint from =
            QPointF(sight.center().x(), dy > 0 ? sight.top() + 20 : sight.bottom() - 20).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
        constexpr int steps = 20;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window(), from + QPoint(0, int(dy * i / steps)), 16);
        QTest::mouseMove(window(), from + QPoint(0, int(dy)), 200);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, int(dy)),
                            16);
        (void)QTest::qWaitFor([&] { return !guard || !page->property("moving").toBool(); }, 3000);
    }
    return guard && inSight(item);
}

bool UiHarness::tapInSight(const QString &objectName)
{
    QQuickItem *item = find(objectName);
    return item && scrollIntoSight(item) && tap(item);
}

bool UiHarness::chooseInSheet(const QString &row, int steps, const QString &title)
{
    if (!tapInSight(row) || !find(QStringLiteral("pickerWheel")))
        return false;
    if (!title.isEmpty() && textOf(QStringLiteral("pickerTitle")) != title)
        return false;
    for (int i = 0; i < std::abs(steps); ++i)
        key(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    return tapInSight(QStringLiteral("pickerDoneButton")) &&
           waitGone(QStringLiteral("pickerSheet"));
}

bool UiHarness::answerTextAlert(const QString &row, const QString &text, const QString &button)
{
    if (!tapInSight(row) || !find(QStringLiteral("alertField")))
        return false;
    typeKeys(text);
    return tapInSight(QStringLiteral("alertButton_") + button) &&
           waitGone(QStringLiteral("alertBox"));
}

QQuickItem *UiHarness::findWithin(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = findWithin(child, objectName))
            return found;
    }
    return nullptr;
}

QString UiHarness::textOf(const QString &objectName, int timeoutMs) const
{
    const QQuickItem *item = find(objectName, timeoutMs);
    return item ? item->property("text").toString() : QString();
}

bool UiHarness::waitGone(const QString &objectName, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return find(objectName, 0) == nullptr; }, timeoutMs);
}

void UiHarness::settle(int ms)
{
    QTest::qWait(ms);
}

QString UiHarness::screenshot(const QString &name)
{
    settle(200);
    QDir().mkpath(QStringLiteral(KOVA_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KOVA_SCREENSHOT_DIR "/%1.png").arg(name);
    window()->grabWindow().save(path);
    return path;
}

bool UiHarness::fillOrderHeader(const QString &place)
{
    const auto takeWheel = [this](const char *row) {
        if (!tap(QString("orderRow_") + row) || !find(QStringLiteral("pickerWheel")))
            return false;
        key(Qt::Key_Return);
        return waitGone(QStringLiteral("pickerSheet"));
    };
    if (!takeWheel("transType"))
        return false;
    if (!tap(QStringLiteral("orderRow_ysdd")) || !find(QStringLiteral("alertField")))
        return false;
    typeKeys(place);
    key(Qt::Key_Return);
    if (!waitGone(QStringLiteral("alertBox")) || !takeWheel("inco1"))
        return false;
    // The row values are recomputed in the background.
    return QTest::qWaitFor([this] {
        const QQuickItem *row = find(QStringLiteral("orderRow_inco1"), 0);
        return row && !row->property("valueText").toString().isEmpty();
    });
}

bool UiHarness::login(const QString &user, const QString &password)
{
    if (!type(QStringLiteral("userNameTextField"), user) ||
        !type(QStringLiteral("passwordTextField"), password))
        return false;
    if (!tap(QStringLiteral("loginButton")))
        return false;
    const bool ok =
        QTest::qWaitFor([&] { return m_runtime->navigator().layerCount() == 2; }, 20'000);
    settle();
    return ok;
}

} // namespace kova::test
