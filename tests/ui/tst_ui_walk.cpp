// A newcomer's walk through the app, with the mouse and the keyboard only: every tab,
// every home row, into order creation and back out with the back button at every depth
// of the normal-order road, then a restart and a second login. Each step is saved
// under screenshots/walk-*.png for a person to look at.
#include "UiHarness.h"
#include "context/Appearance.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace kova::test;

class TestUiWalk : public QObject
{
    Q_OBJECT

private slots:
    void walkEveryTabRowAndDepth();
    void smallPhone();
    void everyScreen_data();
    void everyScreen();
    // One contact sheet per theme of what everyScreen saved, where ImageMagick is there.
    void cleanupTestCase();

private:
    // The screenshots everyScreen saved, by theme.
    QHash<QString, QStringList> m_shots;
    static bool waitIdle(UiHarness &ui)
    {
        const bool ok = ui.waitGone(QStringLiteral("progressCard"), 20'000);
        ui.settle();
        return ok;
    }
    // Answers the "coming soon" alert that an unfinished entry shows, by keyboard.
    static bool comingSoonSaysSo(UiHarness &ui, const QString &feature, const QString &shot)
    {
        if (ui.textOf(QStringLiteral("alertTitle")) != QStringLiteral("即將推出") ||
            !ui.textOf(QStringLiteral("alertMessage")).contains(feature))
            return false;
        ui.screenshot(shot);
        ui.key(Qt::Key_Return);
        return ui.waitGone(QStringLiteral("alertBox"));
    }
};

void TestUiWalk::walkEveryTabRowAndDepth()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    ui.screenshot("walk-00-login");
    QVERIFY(ui.login());
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("王小明"), 10'000);
    QCOMPARE(ui.barTitle(), QString("科瓦"));
    ui.screenshot("walk-01-home");

    // The board tab lists the boards.
    QVERIFY(ui.tap("tab_1"));
    QTRY_COMPARE(ui.barTitle(), QString("留言版"));
    QVERIFY(ui.find("boardRow_0", 20'000));
    ui.screenshot("walk-03-tab_1");

    // The notices, and the More menu with a screen of its own and back, by the
    // back button and by Escape.
    QVERIFY(ui.tap("tab_2"));
    QTRY_COMPARE(ui.barTitle(), QString("通知"));
    QVERIFY(ui.find("pushCell_0", 20'000));
    ui.screenshot("walk-03-tab_2");
    QVERIFY(ui.tap("tab_3"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    ui.screenshot("walk-03-tab_3");
    QVERIFY(ui.tap("moreRow_關於科瓦"));
    QTRY_COMPARE(ui.barTitle(), QString("關於科瓦"));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    QVERIFY(ui.tap("moreRow_修改密碼"));
    QTRY_COMPARE(ui.barTitle(), QString("修改密碼"));
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    QVERIFY(!ui.find("backButton", 200));
    QVERIFY(ui.tap("tab_0"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));

    // Home rows: the order query and back; the two rows without a screen do nothing
    // and show no disclosure mark.
    QVERIFY(ui.tap("functionRow_訂單查詢"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單查詢"));
    QVERIFY(waitIdle(ui));
    ui.screenshot("walk-04-order-query");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    const auto disclosed = [&](const QString &row) {
        const auto *mark = ui.find(row)->findChild<QQuickItem *>("disclosure");
        return mark && mark->isVisible();
    };
    QVERIFY(disclosed("functionRow_訂單創建"));
    for (const char *row : {"functionRow_簽核系統", "functionRow_集團資訊"}) {
        QVERIFY2(!disclosed(row), row);
        QVERIFY(ui.tap(row));
        ui.settle();
        QVERIFY2(!ui.find("alertBox", 200), row);
        QCOMPARE(ui.barTitle(), QString("科瓦"));
    }

    // Depth 1: order type, and back.
    QVERIFY(ui.tap("functionRow_訂單創建"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(waitIdle(ui));
    ui.screenshot("walk-05-order-type");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));

    // The order-type screen keeps its place while another tab shows.
    QVERIFY(ui.tap("functionRow_訂單創建"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.tap("tab_3"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    ui.screenshot("walk-06-more-over-order");
    QVERIFY(ui.tap("tab_0"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));

    // Contract orders start with the same customer pick.
    QVERIFY(ui.tap("contractView"));
    QVERIFY(ui.find("selectRow_0"));
    ui.screenshot("walk-07-contract-customer-pick");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("searchField"));

    // The customer pick closes with Escape and with its close button.
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    ui.screenshot("walk-08-customer-pick");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("searchField"));
    QCOMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    QVERIFY(ui.tap("leftBarButton"));
    QVERIFY(ui.waitGone("searchField"));

    // Depth 2: the header, and back with the button.
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(waitIdle(ui));
    ui.screenshot("walk-09-header");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));

    // Depth 3: the items, back to the header, back to the order type, back home —
    // with the bar's button, Escape and Alt+Left.
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.fillOrderHeader("台中港"));
    QVERIFY(ui.tap("nextButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂購品項"));
    QVERIFY(waitIdle(ui));
    ui.screenshot("walk-10-items");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    // The header kept what was entered.
    QCOMPARE(ui.find("orderRow_ysdd")->property("valueText").toString(), QString("台中港"));
    ui.screenshot("walk-11-back-at-header");
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    ui.key(Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    QVERIFY(!ui.find("backButton", 200)); // nothing further back on the home tab
    ui.key(Qt::Key_Escape);
    ui.settle();
    QCOMPARE(ui.barTitle(), QString("科瓦"));
    ui.screenshot("walk-12-home-again");

    // A restart begins at the login screen; the same user logs in again.
    QVERIFY2(ui.restart(), qPrintable(ui.error()));
    QVERIFY(ui.find("userNameTextField"));
    QCOMPARE(ui.textOf("userNameTextField"), QString());
    ui.screenshot("walk-13-login-after-restart");
    QVERIFY(ui.login());
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("王小明"), 10'000);
    ui.screenshot("walk-14-home-after-restart");
}

// The smallest phone the app is meant for: the order road's screens at 320×568, saved
// for a person to look at (long names shrink or end in an ellipsis, never break
// inside a word).
void TestUiWalk::smallPhone()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    ui.window()->resize(320, 568);
    ui.settle();
    ui.screenshot("small-00-login");
    QVERIFY(ui.login());
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("王小明"), 10'000);
    ui.screenshot("small-01-home");
    QVERIFY(ui.tap("functionRow_訂單創建"));
    QVERIFY(waitIdle(ui));
    ui.screenshot("small-02-order-type");
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    ui.screenshot("small-03-customer-pick");
    QVERIFY(ui.tap("selectRow_3"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(waitIdle(ui));
    ui.screenshot("small-04-header");
    const QQuickItem *seller = ui.find("orderRow_seller");
    QVERIFY(seller);
    QCOMPARE(seller->property("valueText").toString(), QString("科瓦水泥股份有限公司"));
    // The last rows lie below the fold: a drag brings them up above 下一步, which stays
    // on screen, and there they answer a tap.
    QVERIFY(ui.drag(ui.find("orderRow_seller"), -300));
    const QQuickItem *next = ui.find("nextButton");
    QVERIFY(next);
    for (const char *key : {"inco1", "tvstz"}) {
        QQuickItem *row = ui.find(QString("orderRow_") + key);
        QVERIFY2(row, key);
        QTRY_VERIFY2(row->mapToScene(QPointF(0, row->height())).y() <=
                         next->mapToScene(QPointF(0, 0)).y(),
                     key);
    }
    ui.screenshot("small-04a-header-scrolled");
    QVERIFY(ui.tap("orderRow_inco1"));
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("nextButton"));
    QVERIFY(ui.find("alertBox"));
    ui.screenshot("small-05-header-alert");

    // The rest of the header by taps on rows in sight, back at the top of the list.
    QVERIFY(ui.tap("alertButton_確定"));
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.drag(ui.find("orderRow_transType"), 250));
    QVERIFY(ui.tap("orderRow_transType"));
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("orderRow_ysdd"));
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("新北市板橋區工地");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.tap("nextButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂購品項"));
    ui.screenshot("small-06-items");

    // 複製訂單 and 通知相關人員 are scrolled to above 下單, then answer a tap.
    QVERIFY(ui.drag(ui.find("orderRow_itemPrice"), -250));
    const QQuickItem *order = ui.find("orderButton");
    QVERIFY(order);
    for (const char *name : {"copyOrderRow", "noticeSwitch"}) {
        const QQuickItem *item = ui.find(name);
        QVERIFY2(item, name);
        QTRY_VERIFY2(item->mapToScene(QPointF(0, item->height())).y() <=
                         order->mapToScene(QPointF(0, 0)).y(),
                     name);
    }
    ui.screenshot("small-07-items-scrolled");
    const bool noticeWas = ui.find("noticeSwitch")->property("checked").toBool();
    QVERIFY(ui.tap("noticeSwitch"));
    QTRY_COMPARE(ui.find("noticeSwitch")->property("checked").toBool(), !noticeWas);
}

void TestUiWalk::everyScreen_data()
{
    QTest::addColumn<kova::context::Appearance::Theme>("theme");
    QTest::addColumn<QSize>("size");
    using Theme = kova::context::Appearance::Theme;
    QTest::newRow("light-390x844") << Theme::Light << QSize(390, 844);
    QTest::newRow("light-320x568") << Theme::Light << QSize(320, 568);
    QTest::newRow("dark-390x844") << Theme::Dark << QSize(390, 844);
    QTest::newRow("dark-320x568") << Theme::Dark << QSize(320, 568);
}

// Every screen in both themes on both phones, each saved as <theme>-<size>-NN-<name> for
// a person to look at; any QML warning on the way fails it.
void TestUiWalk::everyScreen()
{
    QFETCH(kova::context::Appearance::Theme, theme);
    QFETCH(QSize, size);
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    // Set up as a choice made on an earlier run; the More tab's own row is walked below.
    ui.runtime().context().appearance().setTheme(theme);
    ui.window()->resize(size);
    ui.settle();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const QString themeName = tag.section('-', 0, 0);
    int step = 0;
    const auto shot = [&](const char *name) {
        ui.settle(); // a sheet that slides in has come to rest
        m_shots[themeName] << ui.screenshot(
            QStringLiteral("%1-%2-%3").arg(tag).arg(step++, 2, 10, QChar('0')).arg(name));
    };
    const auto back = [&](const QString &title) {
        return ui.tap(QStringLiteral("backButton")) &&
               QTest::qWaitFor([&] { return ui.barTitle() == title; }, 5000);
    };

    shot("login");
    QVERIFY(ui.login());
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("王小明"), 10'000);
    QVERIFY(waitIdle(ui));
    shot("home");

    // The board: boards, messages, replies, a new message.
    QVERIFY(ui.tap("tab_1"));
    QVERIFY(ui.find("boardRow_0", 20'000));
    QVERIFY(waitIdle(ui));
    shot("boards");
    QVERIFY(ui.tap("boardRow_0"));
    QVERIFY(ui.find("boardCell_0", 20'000));
    QVERIFY(waitIdle(ui));
    shot("board-messages");
    QQuickItem *replyButton =
        UiHarness::findWithin(ui.find("boardCell_0"), QStringLiteral("replyButton"));
    QVERIFY(ui.scrollIntoSight(replyButton));
    QVERIFY(ui.tap(replyButton));
    QVERIFY(ui.find("replyMessageCell", 20'000));
    QVERIFY(waitIdle(ui));
    shot("board-replies");
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.find("boardCell_0"));
    QVERIFY(ui.tap("rightBarButton"));
    QVERIFY(ui.find("newMessageTextView"));
    QVERIFY(ui.type("newMessageTextView", "明天上午會到現場"));
    shot("board-new-message");
    ui.key(Qt::Key_Escape);
    if (ui.find("alertBox", 1000)) {
        shot("board-new-message-leave");
        ui.key(Qt::Key_Return);
        QVERIFY(ui.waitGone("alertBox"));
    }

    // The notices, and the More tab with its screens and the appearance choice.
    QVERIFY(ui.tap("tab_2"));
    QVERIFY(ui.find("pushCell_0", 20'000));
    QVERIFY(waitIdle(ui));
    shot("notices");
    QVERIFY(ui.tap("tab_3"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    shot("more");
    QVERIFY(ui.tapInSight("moreRow_外觀"));
    QVERIFY(ui.find("pickerWheel"));
    shot("more-appearance");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tapInSight("moreRow_關於科瓦"));
    QTRY_COMPARE(ui.barTitle(), QString("關於科瓦"));
    shot("about");
    QVERIFY(back("更多"));
    QVERIFY(ui.tapInSight("moreRow_聯絡我們"));
    QTRY_COMPARE(ui.barTitle(), QString("聯絡我們"));
    shot("contact");
    QVERIFY(back("更多"));
    QVERIFY(ui.tapInSight("moreRow_修改密碼"));
    QTRY_COMPARE(ui.barTitle(), QString("修改密碼"));
    shot("password");
    QVERIFY(back("更多"));
    QVERIFY(ui.tapInSight("moreRow_登出"));
    QVERIFY(ui.find("alertBox"));
    shot("logout-alert");
    QVERIFY(ui.tap("alertButton_取消"));
    QVERIFY(ui.waitGone("alertBox"));

    // The order query, its date picker and an order's detail.
    QVERIFY(ui.tap("tab_0"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    QVERIFY(ui.tapInSight("functionRow_訂單查詢"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單查詢"));
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.find("historyRow_0", 20'000));
    shot("order-query");
    QVERIFY(ui.tap("startDateButton"));
    QVERIFY(ui.find("dayWheel"));
    shot("date-picker");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("dayWheel"));
    QVERIFY(ui.tapInSight("historyRow_0"));
    QVERIFY(ui.find("modifyOrderButton"));
    QVERIFY(waitIdle(ui));
    shot("order-detail");
    QVERIFY(back("訂單查詢"));
    QVERIFY(back("科瓦"));

    // The normal order road up to the confirmation.
    QVERIFY(ui.tapInSight("functionRow_訂單創建"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(waitIdle(ui));
    shot("order-type");
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    shot("customer-pick");
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.find("orderRow_tvstz", 10'000));
    shot("header");
    QVERIFY(ui.tapInSight("orderRow_transType"));
    QVERIFY(ui.find("pickerWheel"));
    shot("wheel-picker");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tapInSight("orderRow_ysdd"));
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("新北市板橋區工地");
    shot("text-alert");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.tapInSight("orderRow_inco1"));
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QTRY_VERIFY(!ui.find("orderRow_inco1")->property("valueText").toString().isEmpty());
    QVERIFY(ui.tap("nextButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂購品項"));
    QVERIFY(waitIdle(ui));
    shot("items");
    QVERIFY(ui.tapInSight("orderRow_itemNo"));
    QVERIFY(ui.find("selectRow_0"));
    shot("material-pick");
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !ui.find("orderRow_itemNo")->property("valueText").toString().isEmpty(), 10'000);
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.tapInSight("orderRow_itemPrice"));
    QVERIFY(ui.find("newAmountTextField"));
    shot("price-dialog");
    QVERIFY(ui.tap("cancelAmountButton"));
    QVERIFY(ui.waitGone("newAmountTextField"));
    QVERIFY(ui.tapInSight("orderRow_orderNumber"));
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("3");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.scrollIntoSight(ui.find("noticeSwitch")));
    shot("items-filled");
    QVERIFY(ui.tap("orderButton"));
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    QVERIFY(waitIdle(ui));
    shot("confirm");
    QVERIFY(ui.tap("confirmButton"));
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.find("statusRow_0"));
    shot("confirm-placed");
    QVERIFY(ui.tap("closeButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(waitIdle(ui));

    // The contract road: contracts, their items, the entry dialog, the cart.
    QVERIFY(ui.tap("contractView"));
    QVERIFY(ui.type("searchField", "0000100001"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("合約訂單"));
    QVERIFY(waitIdle(ui));
    QVERIFY(ui.find("contractRow_0", 10'000));
    shot("contracts");
    QVERIFY(ui.tap("contractRow_0"));
    QVERIFY(ui.find("itemRow_0", 10'000));
    QVERIFY(waitIdle(ui));
    shot("contract-items");
    QVERIFY(ui.tap("itemRow_0"));
    QVERIFY(ui.find("itemAmtTextField"));
    QVERIFY(ui.tap("orderTypeButton"));
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("itemAmtTextField"));
    ui.typeKeys("12");
    QVERIFY(ui.tap("preDeliveryLocation"));
    ui.typeKeys("台北市信義區工地");
    shot("contract-entry");
    QVERIFY(ui.tap("addToCartButton"));
    QVERIFY(ui.find("cartCell_0", 10'000));
    ui.settle();
    shot("cart");
}

void TestUiWalk::cleanupTestCase()
{
    const QString montage = QStandardPaths::findExecutable(QStringLiteral("montage"));
    if (montage.isEmpty() || m_shots.isEmpty()) {
        qInfo("no contact sheets: ImageMagick's montage is not installed");
        return;
    }
    // Captions in the desktop's sans font, which fontconfig names.
    QProcess fontMatch;
    fontMatch.start(QStringLiteral("fc-match"),
                    {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("sans")});
    const QString font = fontMatch.waitForFinished(10'000)
                             ? QString::fromLocal8Bit(fontMatch.readAllStandardOutput()).trimmed()
                             : QString();
    for (auto it = m_shots.cbegin(); it != m_shots.cend(); ++it) {
        const QString sheet = QFileInfo(it.value().first())
                                  .dir()
                                  .filePath(QStringLiteral("sheet-%1.png").arg(it.key()));
        // Each screen captioned with its file's name, eight to a row.
        const QStringList captions =
            font.isEmpty() ? QStringList{}
                           : QStringList{QStringLiteral("-font"),      font,
                                         QStringLiteral("-label"),     QStringLiteral("%t"),
                                         QStringLiteral("-pointsize"), QStringLiteral("11")};
        const QStringList arguments =
            captions + it.value() +
            QStringList{QStringLiteral("-tile"), QStringLiteral("8x"), QStringLiteral("-geometry"),
                        QStringLiteral("240x520+4+4"), sheet};
        QProcess process;
        process.start(montage, arguments);
        QVERIFY2(process.waitForFinished(120'000), qPrintable(process.errorString()));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiWalk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_walk.moc"
