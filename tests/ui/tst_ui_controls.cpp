// Keyboard and mouse on the shared controls, in a real window against kova-gateway:
// alerts own the keyboard (Enter and Escape answer them, nothing reaches the screen
// beneath), wheel pickers take clicks, single notches and arrow keys, and a filtered
// number field leaves text, cursor and selection alone when it refuses a key.
#include "UiHarness.h"

#include <QTest>

using namespace kova::test;

namespace {
// The wheel of the picker on screen.
QQuickItem *wheel(UiHarness &ui)
{
    return ui.find("pickerWheel", 500);
}

// One step a person takes: "key:Return", "key:Escape", "key:Down", "type:abc",
// "click:+1" (the wheel's row one below the current one), "wheel:-120" (a notch
// down), "tap:alertButton_取消".
bool perform(UiHarness &ui, const QString &step)
{
    const QString what = step.section(':', 0, 0);
    const QString arg = step.section(':', 1);
    if (what == "key") {
        static const QHash<QString, Qt::Key> keys{{"Return", Qt::Key_Return},
                                                  {"Enter", Qt::Key_Enter},
                                                  {"Escape", Qt::Key_Escape},
                                                  {"Up", Qt::Key_Up},
                                                  {"Down", Qt::Key_Down}};
        ui.key(keys.value(arg));
        return true;
    }
    if (what == "type") {
        ui.typeKeys(arg);
        return true;
    }
    if (what == "tap")
        return ui.tap(arg);
    if (what == "click") {
        const int row = wheel(ui)->property("currentIndex").toInt() + arg.toInt();
        return ui.tap(UiHarness::findWithin(wheel(ui), QStringLiteral("wheelRow_%1").arg(row)));
    }
    if (what == "wheel")
        return ui.scroll(wheel(ui), arg.toInt());
    return false;
}

// The value a header row shows.
QString rowValue(UiHarness &ui, const QString &row)
{
    const QQuickItem *item = ui.find("orderRow_" + row);
    return item ? item->property("valueText").toString() : QString();
}

// The text the picker's wheel shows at row `index`.
QString wheelText(UiHarness &ui, int index)
{
    const auto *row = UiHarness::findWithin(wheel(ui), QStringLiteral("wheelRow_%1").arg(index));
    return row ? row->property("text").toString() : QString();
}
} // namespace

class TestUiControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { UiHarness::failOnWarnings(); }
    void headerRows_data();
    void headerRows();
    void enterOnLoginAlertAnswersItOnce();
    void refusedKeyKeepsSelection();
    void pickListByKeyboard();
    void cleanupTestCase() { m_ui.reset(); }

private:
    std::unique_ptr<UiHarness> m_ui;
};

void TestUiControls::initTestCase()
{
    m_ui = std::make_unique<UiHarness>();
    QVERIFY2(m_ui->start(), qPrintable(m_ui->error()));
    QVERIFY(m_ui->login());
    QVERIFY(m_ui->tap("functionRow_訂單創建"));
    QVERIFY(m_ui->waitGone("progressCard", 20'000));
    QVERIFY(m_ui->tap("normalView"));
    QVERIFY(m_ui->tap("selectRow_0"));
    QTRY_COMPARE(m_ui->barTitle(), QString("一般訂單"));
    QVERIFY(m_ui->waitGone("progressCard", 20'000));
}

void TestUiControls::headerRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("steps");
    // What the row shows afterwards: the text, "unchanged", or "wheel" for the row
    // of the wheel the steps lead to.
    QTest::addColumn<QString>("expected");

    QTest::newRow("text alert: Enter confirms the typed text")
        << "transTypeRemark" << QStringList{"type:午前到場", "key:Return"} << "午前到場";
    QTest::newRow("text alert: Escape cancels, the screen stays")
        << "transTypeRemark" << QStringList{"type:改", "key:Escape"} << "unchanged";
    QTest::newRow("text alert: its cancel button")
        << "ysdd" << QStringList{"type:基隆", "tap:alertButton_取消"} << "unchanged";
    QTest::newRow("text alert: keypad Enter confirms")
        << "ysdd" << QStringList{"type:基隆港", "key:Enter"} << "基隆港";
    QTest::newRow("wheel: a click on a row picks it")
        << "transType" << QStringList{"click:+1", "key:Return"} << "wheel";
    QTest::newRow("wheel: one notch down moves one row")
        << "transType" << QStringList{"wheel:-120", "key:Return"} << "wheel";
    QTest::newRow("wheel: one notch up moves one row back")
        << "transType" << QStringList{"wheel:120", "key:Return"} << "wheel";
    QTest::newRow("wheel: half notches add up to one")
        << "transType" << QStringList{"wheel:-60", "wheel:-60", "key:Return"} << "wheel";
    QTest::newRow("wheel: Down, Down, Up")
        << "transType" << QStringList{"key:Down", "key:Down", "key:Up", "key:Return"} << "wheel";
    QTest::newRow("wheel: Up") << "transType" << QStringList{"key:Up", "key:Return"} << "wheel";
    QTest::newRow("wheel: Escape cancels")
        << "transType" << QStringList{"key:Down", "key:Escape"} << "unchanged";
}

void TestUiControls::headerRows()
{
    QFETCH(QString, row);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    UiHarness &ui = *m_ui;
    const QString shown = rowValue(ui, row);
    QVERIFY(ui.tap("orderRow_" + row));
    const bool isWheel = wheel(ui) != nullptr;
    QVERIFY(isWheel || ui.find("alertBox"));
    ui.settle(300);
    QString want = expected == "unchanged" ? shown : expected;
    if (expected == "wheel") {
        // Where the steps take the wheel: one row a step, a notch, or a click away,
        // never past either end.
        const int count = wheel(ui)->property("count").toInt();
        QVERIFY(count >= 2);
        int picked = wheel(ui)->property("currentIndex").toInt();
        int notches = 0;
        for (const QString &step : steps) {
            int by = 0;
            if (step == "key:Down")
                by = 1;
            else if (step == "key:Up")
                by = -1;
            else if (step.startsWith("click:"))
                by = step.section(':', 1).toInt();
            else if (step.startsWith("wheel:")) {
                notches -= step.section(':', 1).toInt();
                by = notches / 120;
                notches %= 120;
            }
            picked = std::clamp(picked + by, 0, count - 1);
        }
        want = wheelText(ui, picked);
    }
    for (const QString &step : steps) {
        QVERIFY2(perform(ui, step), qPrintable(step));
        ui.settle(150);
    }
    QVERIFY(ui.waitGone(isWheel ? "pickerSheet" : "alertBox"));
    ui.settle(600); // row texts are recomputed off the main thread
    QCOMPARE(rowValue(ui, row), want);
    QCOMPARE(ui.barTitle(), QString("一般訂單")); // Escape never left the screen
}

void TestUiControls::enterOnLoginAlertAnswersItOnce()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    // The user field has the keyboard at once.
    ui.typeKeys("demo");
    QCOMPARE(ui.textOf("userNameTextField"), QString("demo"));
    ui.key(Qt::Key_Tab);
    ui.typeKeys("wrong");
    ui.gateway().resetStats();
    ui.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(ui.textOf("alertTitle", 100), QString("登入失敗"), 20'000);
    ui.screenshot("controls-login-failed");
    // Enter answers the alert; it does not log in again behind it.
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    ui.settle(500);
    QCOMPARE(ui.gateway().requestCount("login"), 1);
    // The keyboard is back where it was: typing goes on in the password field.
    ui.typeKeys("x");
    QCOMPARE(ui.find("passwordTextField")->property("text").toString(), QString("wrongx"));
    // Tab reaches the login button and shows where the focus is.
    ui.key(Qt::Key_Tab);
    QVERIFY(ui.find("loginFocusRing"));
    ui.screenshot("controls-login-button-focus");
}

void TestUiControls::refusedKeyKeepsSelection()
{
    UiHarness &ui = *m_ui;
    // On to the items screen with a material, then the price dialog.
    QVERIFY(ui.fillOrderHeader("台中港"));
    QVERIFY(ui.tap("nextButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂購品項"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    // Before a material is picked the price cannot be opened.
    QVERIFY(ui.tap("orderRow_itemPrice"));
    QVERIFY(!ui.find("newAmountTextField", 500));
    QVERIFY(ui.tap("orderRow_itemNo"));
    QVERIFY(ui.tap("selectRow_0"));
    QVERIFY(ui.waitGone("searchField"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.tap("orderRow_itemPrice"));
    QQuickItem *field = ui.find("newAmountTextField");
    QVERIFY(field);
    ui.settle();
    // The field has the keyboard with the whole amount selected.
    const QString price = field->property("text").toString();
    QVERIFY(!price.isEmpty());
    QCOMPARE(field->property("selectedText").toString(), price);
    ui.typeKeys("a"); // refused: text, cursor and selection stay
    QCOMPARE(field->property("text").toString(), price);
    QCOMPARE(field->property("selectedText").toString(), price);
    ui.typeKeys("9"); // replaces the selection as it would have before
    QCOMPARE(field->property("text").toString(), QString("9"));
    ui.screenshot("controls-price-dialog");
    // Enter asks once; with the alert up, Enter answers it and nothing runs again.
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("輸入金額不得小於原始金額"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    ui.settle(300);
    QVERIFY(!ui.find("alertBox", 0));
    QCOMPARE(ui.runtime().alerts().visible(), false);
    ui.typeKeys("9"); // the keyboard is back in the field
    QCOMPARE(field->property("text").toString(), QString("99"));
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("newAmountTextField"));
    QCOMPARE(ui.barTitle(), QString("訂購品項"));
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_controls.moc"

// On the items screen: the material pick list, worked with the keyboard alone.
void TestUiControls::pickListByKeyboard()
{
    UiHarness &ui = *m_ui;
    QCOMPARE(ui.barTitle(), QString("訂購品項"));
    QVERIFY(ui.tap("orderRow_itemNo"));
    QVERIFY(ui.find("selectRow_1"));
    ui.settle();
    // The second row's material number, as its detail line shows it.
    const QString second = ui.find("selectRow_1")->property("detail").toString().section(u':', 1);
    QVERIFY(!second.isEmpty());
    // Down from the search field into the rows, Down again, Up and Down, then Enter.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
        ui.key(k);
    ui.screenshot("controls-pick-by-keyboard");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("searchField"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QCOMPARE(ui.barTitle(), QString("訂購品項"));
    QTRY_COMPARE(ui.find("orderRow_itemNo")->property("valueText").toString(), second);
}
