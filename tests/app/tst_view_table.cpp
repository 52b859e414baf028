// Every screen controller of every feature has a view, found by its C++ type, and the
// view compiles against the Kova module (so it names only types and members that
// exist). A screen added without a view fails here, at start-up, not at a tap.

#include "platform/ViewController.h"
#include "platform/ViewTable.h"
#include "root/AppRoutes.h"
#include "shell/TabbarViewController.h"

#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

void qml_register_types_Kova();

namespace {

// A screen of a class the app draws with nothing.
class ViewlessScreen : public kova::platform::ViewController
{
    Q_OBJECT

public:
    QString viewName() const override { return QStringLiteral("ViewlessView"); }
};

// A screen made from another screen's class, as tests make stand-ins.
class DerivedEmptyTab : public kova::shell::EmptyTabViewController
{
    Q_OBJECT

public:
    DerivedEmptyTab() : EmptyTabViewController(QStringLiteral("x")) {}
};

} // namespace

class TestViewTable : public QObject
{
    Q_OBJECT

private slots:
    void everyScreenHasAView_data();
    void everyScreenHasAView();
    void lookupByType_data();
    void lookupByType();
    void viewlessScreenIsReported();
};

void TestViewTable::everyScreenHasAView_data()
{
    QTest::addColumn<const QMetaObject *>("type");
    const QList<const QMetaObject *> types = kova::root::allScreenTypes();
    QVERIFY(!types.isEmpty());
    for (const QMetaObject *type : types)
        QTest::newRow(type->className()) << type;
}

void TestViewTable::everyScreenHasAView()
{
    QFETCH(const QMetaObject *, type);
    const QUrl url = kova::app::ViewTable::viewFor(type);
    QVERIFY2(!url.isEmpty(), "no view in app/platform/ViewTable.cpp");

    [[maybe_unused]] volatile auto keepRegistration = &qml_register_types_Kova;
    QQmlEngine engine;
    QQmlComponent component(&engine, url);
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
}

void TestViewTable::lookupByType_data()
{
    QTest::addColumn<const QMetaObject *>("type");
    QTest::addColumn<QString>("file");
    QTest::newRow("own view") << &kova::shell::TabbarViewController::staticMetaObject
                              << QStringLiteral("TabbarView.qml");
    QTest::newRow("base's view") << &DerivedEmptyTab::staticMetaObject
                                 << QStringLiteral("EmptyTabView.qml");
    QTest::newRow("none") << &ViewlessScreen::staticMetaObject << QString();
    QTest::newRow("the common base has none")
        << &kova::platform::ViewController::staticMetaObject << QString();
}

void TestViewTable::lookupByType()
{
    QFETCH(const QMetaObject *, type);
    QFETCH(QString, file);
    const QUrl url = kova::app::ViewTable::viewFor(type);
    QCOMPARE(url.isEmpty() ? QString() : url.fileName(), file);
}

// The views ask by the controller itself; a controller without a view is logged as
// critical, which fails any UI test it happens in.
void TestViewTable::viewlessScreenIsReported()
{
    ViewlessScreen screen;
    kova::app::ViewTable views;
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("no view for .*ViewlessScreen")));
    QVERIFY(views.urlFor(&screen).isEmpty());
}

QTEST_MAIN(TestViewTable)
#include "tst_view_table.moc"
