/*
 * Tests the stack navigator and the row model from the platform layer, using Qt Test slots that
 * run without a GUI. Each navigation case builds a fresh TestApp and fills app.navigator with
 * Screen controllers whose titles name them. It then drives pushes, pops and right-panel calls,
 * and compares either the visible stack titles or the log that a Panel records from its delegate
 * callbacks. Panel lifetime is checked through QPointer after drainEvents. The last case checks,
 * under QAbstractItemModelTester, that Rows answers a same-count update with dataChanged instead
 * of a second reset.
 */
#include "TestPlatform.h"
#include "platform/RowsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {
// Minimal controller identified only by its title, which is what titles() later compares.
class Screen : public platform::ViewController
{
public:
    explicit Screen(const QString &name) { setTitle(name); }
    QString viewName() const override { return QStringLiteral("EmptyTabView"); }
};

// Is both a screen and the right-panel delegate, appending each callback name to the test's log so
// the order of open and close calls can be compared as one list.
class Panel : public Screen, public platform::RightPanelDelegate
{
public:
    explicit Panel(QStringList &log) : Screen("panel"), m_log(log) {}
    void rightWillOpen() override { m_log << "willOpen"; }
    void rightDidOpen() override { m_log << "didOpen"; }
    void rightWillClose() override { m_log << "willClose"; }
    void rightDidClose() override { m_log << "didClose"; }

private:
    // Refers to a list owned by the test, so each test declares its log before creating a Panel.
    QStringList &m_log;
};

// Lists the stack titles in the navigator's order, root first, as the expected lists show: popping
// to index 1 leaves {"a", "b"}.
QStringList titles(const QList<platform::ViewController *> &stack)
{
    QStringList out;
    for (auto *vc : stack)
        out << vc->title();
    return out;
}
} // namespace

class TestNavigationPanel : public QObject
{
    Q_OBJECT

private slots:
    void popToKeepsScreensBelow_data();
    void popToKeepsScreensBelow();
    void rightPanelCallbacksInOrder();
    void rightPanelBelongsToItsHost();
    void rightPanelSharedWithScreensAbove();
    void rowsModelKeepsRowsOnSameCount();
};

void TestNavigationPanel::popToKeepsScreensBelow_data()
{
    QTest::addColumn<int>("target"); // index in the stack, -1: a screen not in it
    QTest::addColumn<QStringList>("left");
    // Popping to "b" removes everything above it but keeps "b" itself.
    QTest::newRow("second screen") << 1 << QStringList{"a", "b"};
    QTest::newRow("root") << 0 << QStringList{"a"};
    // Popping to the screen already on top changes nothing.
    QTest::newRow("top itself") << 3 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("not in the stack") << -1 << QStringList{"a", "b", "c", "d"};
}

void TestNavigationPanel::popToKeepsScreensBelow()
{
    QFETCH(int, target);
    QFETCH(QStringList, left);
    TestApp app;
    app.navigator.setRoot(std::make_unique<Screen>("a"));
    for (const char *name : {"b", "c", "d"})
        app.navigator.push(std::make_unique<Screen>(name));
    // Never pushed, so popTo must find it absent and leave all four screens in place.
    Screen outsider("x");
    // The target is looked up before the pop, while every screen is still alive.
    platform::ViewController *to = target < 0 ? &outsider : app.navigator.visibleStack().at(target);
    app.navigator.popTo(to);
    QCOMPARE(titles(app.navigator.visibleStack()), left);
}

void TestNavigationPanel::rightPanelCallbacksInOrder()
{
    TestApp app;
    QStringList log;
    app.navigator.setRoot(std::make_unique<Screen>("a"));
    auto host = std::make_unique<Screen>("contracts");
    platform::ViewController *hostPtr = host.get();
    app.navigator.push(std::move(host));
    QSignalSpy opening(&app.navigator, &platform::StackNavigator::rightPanelOpening);
    // The host is the pushed screen, not the root; the width 300 comes back as the second argument
    // of rightPanelOpening.
    app.navigator.setRightPanel(hostPtr, std::make_unique<Panel>(log), 300);
    app.navigator.openRightPanel();
    QVERIFY(app.navigator.isRightPanelOpen());
    QCOMPARE(opening.size(), 1);
    QCOMPARE(opening[0][1].toInt(), 300);
    app.navigator.openRightPanel(); // already open
    app.navigator.closeRightPanel();
    app.navigator.closeRightPanel(); // already closed
    QVERIFY(!app.navigator.isRightPanelOpen());
    // Each repeated open or close call added nothing, so the log holds exactly one open pair and
    // one close pair.
    QCOMPARE(log, (QStringList{"willOpen", "didOpen", "willClose", "didClose"}));

    // Covering the host closes its panel.
    log.clear();
    app.navigator.openRightPanel();
    // Pushing over the host runs the full close sequence, not just a hide.
    app.navigator.push(std::make_unique<Screen>("confirm"));
    QVERIFY(!app.navigator.isRightPanelOpen());
    QCOMPARE(log, (QStringList{"willOpen", "didOpen", "willClose", "didClose"}));
    log.clear();
    app.navigator.openRightPanel(); // the screen on top has no panel
    QVERIFY(log.isEmpty());
    // Popping "confirm" makes the host the top screen again, so its panel can reopen.
    app.navigator.pop();
    app.navigator.openRightPanel();
    QCOMPARE(log, (QStringList{"willOpen", "didOpen"}));
}

void TestNavigationPanel::rightPanelBelongsToItsHost()
{
    TestApp app;
    QStringList log;
    app.navigator.setRoot(std::make_unique<Screen>("a"));
    auto host = std::make_unique<Screen>("contracts");
    platform::ViewController *hostPtr = host.get();
    app.navigator.push(std::move(host));
    auto panel = std::make_unique<Panel>(log);
    // QPointer becomes null when the panel is deleted, which is how ownership by the host is
    // observed.
    QPointer<platform::ViewController> panelPtr = panel.get();
    app.navigator.setRightPanel(hostPtr, std::move(panel), 300);
    app.navigator.openRightPanel();
    app.navigator.pop();
    drainEvents();
    QVERIFY(!panelPtr); // gone with its host
    QVERIFY(!app.navigator.isRightPanelOpen());
    // The pop closed the open panel through its delegate before the panel went away.
    QCOMPARE(log.last(), QString("didClose"));
}

void TestNavigationPanel::rightPanelSharedWithScreensAbove()
{
    TestApp app;
    QStringList log;
    app.navigator.setRoot(std::make_unique<Screen>("a"));
    auto host = std::make_unique<Screen>("contracts");
    platform::ViewController *hostPtr = host.get();
    app.navigator.push(std::move(host));
    // No panel has been attached yet, so nothing is available for this host.
    QVERIFY(!app.navigator.rightPanelAvailable());
    QSignalSpy available(&app.navigator, &platform::StackNavigator::rightPanelAvailableChanged);
    auto panel = std::make_unique<Panel>(log);
    QPointer<platform::ViewController> panelPtr = panel.get();
    app.navigator.setRightPanel(hostPtr, std::move(panel), 300);
    QVERIFY(app.navigator.rightPanelAvailable());
    QVERIFY(!available.isEmpty());

    // A screen pushed over the owner has no panel until it is given the owner's.
    auto items = std::make_unique<Screen>("items");
    platform::ViewController *itemsPtr = items.get();
    app.navigator.push(std::move(items));
    // The panel belongs to the host only; the new top screen starts without one.
    QVERIFY(!app.navigator.rightPanelAvailable());
    app.navigator.openRightPanel();
    QVERIFY(log.isEmpty());
    // Attaches the same panel object that the host owns rather than a new one, so later callbacks
    // come from the same log.
    app.navigator.shareRightPanel(itemsPtr, panelPtr, 300);
    QVERIFY(app.navigator.rightPanelAvailable());
    app.navigator.openRightPanel();
    QCOMPARE(log, (QStringList{"willOpen", "didOpen"}));
    // Leaving the screen closes the panel; the owner keeps it.
    app.navigator.pop();
    QCOMPARE(log, (QStringList{"willOpen", "didOpen", "willClose", "didClose"}));
    drainEvents();
    // The panel is still alive because its owner remains on the stack.
    QVERIFY(panelPtr);
    QVERIFY(app.navigator.rightPanelAvailable());
    app.navigator.pop();
    drainEvents();
    QVERIFY(!panelPtr);
    QVERIFY(!app.navigator.rightPanelAvailable());
}

namespace {
// Roles of a list as a screen declares them.
struct TitledRows
{
    // Q_GADGET together with Q_ENUM gives Rows the enumerator names through the meta-object, which
    // it uses as role names.
    Q_GADGET
public:
    enum class Role { Title, Detail };
    Q_ENUM(Role)
};
} // namespace

void TestNavigationPanel::rowsModelKeepsRowsOnSameCount()
{
    using Role = TitledRows::Role;
    platform::Rows<Role> model;
    // Detail, the second enumerator, is expected at Qt::UserRole + 1 under the name "detail".
    QCOMPARE(model.roleNames().value(Qt::UserRole + 1), QByteArray("detail"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Going from no rows to two rows is a change of count, so the model resets once.
    model.setRows({{{Role::Title, "a"}, {Role::Detail, "1"}}, {{Role::Title, "b"}}});
    QCOMPARE(resets.size(), 1);
    // Still two rows, so no second reset; a single dataChanged covers both rows.
    model.setRows({{{Role::Title, "c"}}, {{Role::Title, "d"}}});
    QCOMPARE(resets.size(), 1);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(model.data(model.index(1), Qt::UserRole).toString(), QString("d"));
    // Row 0 now holds only Title, so asking for Detail yields an invalid QVariant.
    QCOMPARE(model.data(model.index(0), Qt::UserRole + 1), QVariant()); // missing key
    QCOMPARE(model.data(model.index(0), Qt::UserRole + 7), QVariant());
    // Row 5 is out of range and gives an empty map instead of failing.
    QCOMPARE(model.row(5), QVariantMap());
    model.setRows({});
    QCOMPARE(model.count(), 0);
}

QTEST_GUILESS_MAIN(TestNavigationPanel)
#include "tst_navigation_panel.moc"
