// What a screen reader finds, screen by screen, in a real window against kova-gateway:
// Qt's accessibility tree is walked from the window, and every control a person can
// act on (enabled, and focusable, pressable or a control by its role) must have a role
// and a name; every tap target drawn without a control must sit inside one that does.
// Alerts and the waiting card are announced as they open, with their texts.
#include "UiHarness.h"
#include "order/ContractItemsViewController.h"
#include "order/ContractViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderHeaderViewController.h"
#include "order/OrderItemsViewController.h"

#include <QAccessible>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

// The name a screen reader reads. Qt names a control after its text when assistive
// technology is on as the control is made; the test turns it on later, when Qt 6.4
// sets a made control's role but not that name, so the text stands in for it here.
QString nameOf(QAccessibleInterface *iface)
{
    const QString name = iface->text(QAccessible::Name).trimmed();
    if (!name.isEmpty() || !iface->object())
        return name;
    const QObject *object = iface->object();
    const bool button = object->metaObject()->indexOfProperty("autoExclusive") >= 0;
    return button ? object->property("text").toString().trimmed() : QString();
}

QString describe(QAccessibleInterface *iface)
{
    const QObject *object = iface->object();
    QString id = object ? object->objectName() : QString();
    for (const QObject *o = object; id.isEmpty() && o; o = o->parent())
        if (!o->objectName().isEmpty())
            id = "in " + o->objectName();
    return QStringLiteral("%1 [%2, role %3, name \"%4\", description \"%5\"]")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString("?"), id)
        .arg(int(iface->role()))
        .arg(nameOf(iface), iface->text(QAccessible::Description));
}

// The tree from `iface` down: each enabled control without a name or a role. Texts
// are read as they are, and a view's own scroll bar goes with the view it moves.
void walkTree(QAccessibleInterface *iface, QStringList &problems)
{
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    QAccessibleActionInterface *actions = iface->actionInterface();
    const bool acts = actions && !actions->actionNames().isEmpty();
    const QAccessible::Role role = iface->role();
    // Qt 6.4 reads no name for a password field; its description (the prompt in it)
    // says what it is.
    const QString name =
        state.passwordEdit ? iface->text(QAccessible::Description).trimmed() : nameOf(iface);
    const bool isText = role == QAccessible::StaticText || role == QAccessible::ScrollBar;
    if (!state.disabled && !isText && (state.focusable || acts || isControlRole(role)) &&
        (name.isEmpty() || role == QAccessible::NoRole || role == QAccessible::Client))
        problems << describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *child = iface->child(i))
            walkTree(child, problems);
}

// Tap targets drawn without a control (a TapHandler on a shape or a text) are found in
// the items, since the tree shows only what is accessible: each must lie inside an item
// the tree shows as a named control.
void walkTapTargets(QQuickItem *item, QStringList &problems)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0.01)
        return;
    for (QObject *child : item->children()) {
        if (!child->inherits("QQuickTapHandler") || !child->property("enabled").toBool())
            continue;
        QAccessibleInterface *owner = nullptr;
        for (QQuickItem *i = item; i && !owner; i = i->parentItem())
            owner = QAccessible::queryAccessibleInterface(i);
        // A list that takes the taps for all its rows is named; its rows are checked
        // as the tree's own items.
        const bool named = owner && !nameOf(owner).isEmpty();
        if (!named || !(isControlRole(owner->role()) || owner->role() == QAccessible::List))
            problems << QStringLiteral("tap target in %1 (%2)")
                            .arg(item->objectName(),
                                 owner ? describe(owner) : QStringLiteral("no accessible owner"));
    }
    for (QQuickItem *child : item->childItems())
        walkTapTargets(child, problems);
}
} // namespace

class TestUiAccess : public QObject
{
    Q_OBJECT

private slots:
    void init() { UiHarness::failOnWarnings(); }
    void everyScreenNamesItsControls();
    void alertsAndWaitingReadTheirTexts();

private:
    // Walks what shows now; problems are kept with the screen's name.
    void check(UiHarness &ui, const QString &screen)
    {
        // As a screen reader starting up tells every control: no desktop assistive bus
        // runs under the test display, so the platform would not.
        QAccessible::setActive(true);
        ui.settle(300);
        QStringList problems;
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(ui.window());
        QVERIFY(root);
        walkTree(root, problems);
        walkTapTargets(ui.window()->contentItem(), problems);
        problems.removeDuplicates();
        for (const QString &p : std::as_const(problems))
            m_problems << screen + ": " + p;
        ++m_screens;
    }

    QStringList m_problems;
    int m_screens = 0;
};

void TestUiAccess::everyScreenNamesItsControls()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    check(ui, "login");
    QVERIFY(ui.login());
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    QVERIFY(ui.find("pushNewsLabel", 10'000));
    check(ui, "home");

    // The board: boards, messages, replies, a new message.
    QVERIFY(ui.tap("tab_1"));
    QVERIFY(ui.find("boardRow_0", 20'000));
    check(ui, "boards");
    QVERIFY(ui.tap("boardRow_0"));
    QVERIFY(ui.find("boardCell_0", 20'000));
    QVERIFY(ui.waitIdle());
    check(ui, "messages");
    QVERIFY(ui.tap("replyButton"));
    QVERIFY(ui.find("replyMessageCell", 20'000));
    QVERIFY(ui.waitIdle());
    check(ui, "replies");
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.find("boardCell_0"));
    QVERIFY(ui.tap("rightBarButton"));
    QVERIFY(ui.find("newMessageTextView"));
    check(ui, "new message");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("newMessageTextView"));

    // Notices and More with its screens.
    QVERIFY(ui.tap("tab_2"));
    QVERIFY(ui.find("pushCell_0", 20'000));
    check(ui, "notices");
    QVERIFY(ui.tap("tab_3"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    check(ui, "more");
    for (const char *row : {"moreRow_修改密碼", "moreRow_關於科瓦", "moreRow_聯絡我們"}) {
        QVERIFY2(ui.tap(row), row);
        QVERIFY(ui.find("backButton"));
        check(ui, row);
        QVERIFY(ui.tap("backButton"));
        QTRY_COMPARE(ui.barTitle(), QString("更多"));
    }
    QVERIFY(ui.tap("tab_0"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));

    // The normal order: type, customer pick, header with its alert and wheel, items,
    // the material pick and price dialog, the confirmation before and after sending,
    // and the notice mail's screens.
    QVERIFY(ui.tapText("訂單創建"));
    QVERIFY(ui.waitIdle());
    check(ui, "order type");
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    check(ui, "customer pick");
    QVERIFY(ui.type("searchField", "0000100001"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("orderRow_tvstz", 10'000));
    check(ui, "header");
    QVERIFY(ui.tap("orderRow_transType"));
    QVERIFY(ui.find("pickerWheel"));
    check(ui, "wheel picker");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("orderRow_ysdd"));
    QVERIFY(ui.find("alertField"));
    check(ui, "text alert");
    ui.typeKeys("工地");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.tap("orderRow_inco1"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QTRY_VERIFY(!ui.find("orderRow_inco1")->property("valueText").toString().isEmpty());
    QVERIFY(ui.tap("nextButton"));
    QVERIFY(ui.topScreen<order::OrderItemsViewController>());
    QVERIFY(ui.waitIdle());
    check(ui, "items");
    QVERIFY(ui.tap("orderRow_itemNo"));
    QVERIFY(ui.find("selectRow_0"));
    check(ui, "material pick");
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_VERIFY(!ui.find("orderRow_itemNo")->property("valueText").toString().isEmpty());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("orderRow_itemPrice"));
    QVERIFY(ui.find("newAmountTextField"));
    check(ui, "price dialog");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("newAmountTextField"));
    QVERIFY(ui.tap("orderRow_orderNumber"));
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("1");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.tap("orderButton"));
    QVERIFY(ui.topScreen<order::OrderConfirmViewController>());
    QVERIFY(ui.find("confirmButton"));
    check(ui, "confirmation");
    QVERIFY(ui.tap("confirmButton"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("statusRow_0", 20'000));
    check(ui, "confirmation answered");
    QVERIFY(ui.tap("sendMailButton"));
    QTRY_COMPARE(ui.barTitle(), QString("發送通知"));
    check(ui, "send mail");
    QVERIFY(ui.tap("editButton_0"));
    QTRY_COMPARE(ui.barTitle(), QString("輸入發送資訊"));
    check(ui, "mail editor");
    QVERIFY(ui.tap("selectMailButton"));
    QTRY_COMPARE(ui.barTitle(), QString("選擇人員"));
    QVERIFY(ui.find("member_0"));
    check(ui, "recipients");
    QVERIFY(ui.tap("member_0"));
    QVERIFY(ui.tap("rightBarButton"));
    QTRY_COMPARE(ui.barTitle(), QString("輸入發送資訊"));
    QVERIFY(ui.find("recipient_0"));
    check(ui, "mail editor with recipients");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("發送通知"));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));

    // The history, opened from the confirmation, its date picker and an order.
    QVERIFY(ui.tap("orderQueryButton"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.barTitle(), QString("訂單查詢"), 10'000);
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("historyRow_0"));
    check(ui, "history");
    QVERIFY(ui.tap("startDateButton"));
    QVERIFY(ui.find("dayWheel"));
    check(ui, "date picker");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("historyRow_0"));
    QVERIFY(ui.find("modifyOrderButton"));
    QVERIFY(ui.waitIdle());
    check(ui, "history detail");
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.find("queryButton"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));

    // The contract order: contracts, items, the entry, the cart and an order in it.
    QVERIFY(ui.tapText("訂單創建"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("contractView"));
    QVERIFY(ui.type("searchField", "0000100001"));
    QVERIFY(ui.tap("selectRow_0"));
    QVERIFY(ui.topScreen<order::ContractViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("contractRow_0"));
    check(ui, "contracts");
    QVERIFY(ui.tap("contractRow_0"));
    QVERIFY(ui.topScreen<order::ContractItemsViewController>());
    QVERIFY(ui.waitIdle());
    check(ui, "contract items");
    QVERIFY(ui.tap("itemRow_0"));
    QVERIFY(ui.topScreen<order::EnterOrderInfoViewController>());
    check(ui, "contract entry");
    QVERIFY(ui.tap("orderTypeButton"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("itemAmtTextField"));
    ui.typeKeys("2");
    QVERIFY(ui.tap("preDeliveryLocation"));
    ui.typeKeys("工地");
    QVERIFY(ui.tap("addToCartButton"));
    QTRY_VERIFY(ui.runtime().navigator().isRightPanelOpen());
    QVERIFY(ui.find("cartCell_0"));
    check(ui, "cart");
    QVERIFY(ui.tap("deleteButton_0"));
    QVERIFY(ui.find("undoButton"));
    check(ui, "cart with undo");
    QVERIFY(ui.tap("undoButton"));
    QVERIFY(ui.tap("cartCell_0"));
    QVERIFY(ui.find("saveButton"));
    check(ui, "cart order");

    for (const QString &problem : std::as_const(m_problems))
        qInfo().noquote() << problem;
    QVERIFY2(m_problems.isEmpty(),
             qPrintable(QString("%1 unnamed controls").arg(m_problems.size())));
    QVERIFY(m_screens >= 30);
}

// An alert is an alert message whose name is its title and whose description its
// message, so that a reader told of it (the app announces it as it opens) says both;
// the waiting card is one that says what the app waits for.
void TestUiAccess::alertsAndWaitingReadTheirTexts()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    const auto readOut = [&](const QString &objectName) -> QAccessibleInterface * {
        QAccessible::setActive(true);
        QQuickItem *item = ui.find(objectName);
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    };
    QVERIFY(ui.type("userNameTextField", "demo"));
    QVERIFY(ui.type("passwordTextField", "wrong"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("alertBox", 20'000));
    QAccessibleInterface *alert = readOut("alertBox");
    QVERIFY(alert);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    QCOMPARE(alert->text(QAccessible::Name), ui.textOf("alertTitle"));
    QCOMPARE(alert->text(QAccessible::Description), ui.textOf("alertMessage"));
    QVERIFY(!alert->state().invisible);
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));

    QVERIFY(ui.gateway().setFault("delay", 3000, "login", 1));
    QVERIFY(ui.tap("passwordTextField"));
    QTest::keyClick(ui.window(), Qt::Key_A, Qt::ControlModifier);
    ui.typeKeys("kova2026");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("progressCard"));
    QAccessibleInterface *waiting = readOut("progressCard");
    QVERIFY(waiting);
    QCOMPARE(waiting->role(), QAccessible::AlertMessage);
    QVERIFY(!ui.textOf("progressMessage").isEmpty());
    QCOMPARE(waiting->text(QAccessible::Name), ui.textOf("progressMessage"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.runtime().navigator().layerCount(), 2, 20'000);
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiAccess test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_access.moc"
