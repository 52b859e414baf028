// Every screen controller class linked into the core is in the list of all screens, which
// the app checks for views: a screen added without its line in its feature's list fails
// here. The classes are read from the core's metatypes, which moc writes for every class
// it sees, so the test needs no list of its own.

#include "platform/ViewController.h"
#include "root/AppRoutes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

constexpr auto screenBase = "kova::platform::ViewController";

struct ClassEntry
{
    QStringList bases; // fully qualified where they resolve
    bool declaresView = false;
};

// The classes of a metatypes file by their qualified names.
QMap<QString, ClassEntry> classesOf(const QJsonArray &metatypes)
{
    QMap<QString, QJsonObject> raw;
    for (const QJsonValue &file : metatypes)
        for (const QJsonValue &c : file.toObject().value(QLatin1String("classes")).toArray())
            raw.insert(c.toObject().value(QLatin1String("qualifiedClassName")).toString(),
                       c.toObject());
    QMap<QString, ClassEntry> out;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        ClassEntry entry;
        const QString scope = it.key().section(QLatin1String("::"), 0, -2);
        for (const QJsonValue &base : it->value(QLatin1String("superClasses")).toArray()) {
            // A base is written as in the class head: qualified, or in the class's scope.
            const QString name = base.toObject().value(QLatin1String("name")).toString();
            const QString scoped = scope + QLatin1String("::") + name;
            entry.bases << (raw.contains(name) || scope.isEmpty() || !raw.contains(scoped)
                                ? name
                                : scoped);
        }
        for (const QJsonValue &info : it->value(QLatin1String("classInfos")).toArray())
            entry.declaresView |= info.toObject().value(QLatin1String("name")) == "view";
        out.insert(it.key(), entry);
    }
    return out;
}

bool isScreenClass(const QMap<QString, ClassEntry> &classes, const QString &name)
{
    for (const QString &base : classes.value(name).bases)
        if (base == QLatin1String(screenBase) || isScreenClass(classes, base))
            return true;
    return false;
}

// The screen controller classes: every class below the common base, except the bases of
// other screens that declare no view of their own (the board's common base, say).
QStringList screenClasses(const QMap<QString, ClassEntry> &classes)
{
    QSet<QString> bases;
    for (const ClassEntry &entry : classes)
        for (const QString &base : entry.bases)
            bases.insert(base);
    QStringList out;
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        if (isScreenClass(classes, it.key()) && (it->declaresView || !bases.contains(it.key())))
            out << it.key();
    return out;
}

QJsonArray coreMetatypes()
{
    QFile file(QStringLiteral(KOVA_CORE_METATYPES));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

QJsonObject fakeClass(const QString &name, const QStringList &bases, bool view)
{
    QJsonArray supers;
    for (const QString &base : bases)
        supers.append(QJsonObject{{"name", base}, {"access", "public"}});
    QJsonArray infos;
    if (view)
        infos.append(QJsonObject{{"name", "view"}, {"value", "X.qml"}});
    return {{"qualifiedClassName", name}, {"superClasses", supers}, {"classInfos", infos}};
}

} // namespace

class TestScreenList : public QObject
{
    Q_OBJECT

private slots:
    void findsScreenClasses();
    void everyScreenIsListed_data();
    void everyScreenIsListed();
    void listHoldsOnlyScreens();
};

// The walk over the metatypes: indirect bases, bases named in the class's own scope,
// a common base without a view, a view-less class nothing derives from.
void TestScreenList::findsScreenClasses()
{
    const QJsonArray classes{
        fakeClass("kova::platform::ViewController", {"QObject"}, false),
        fakeClass("kova::a::Base", {"kova::platform::ViewController"}, false),
        fakeClass("kova::a::One", {"Base"}, true),
        fakeClass("kova::a::Two", {"kova::a::Base"}, true),
        fakeClass("kova::a::Forgotten", {"kova::platform::ViewController"}, false),
        fakeClass("kova::a::Model", {"QAbstractListModel"}, false),
    };
    QStringList found = screenClasses(classesOf({QJsonObject{{"classes", classes}}}));
    found.sort();
    QCOMPARE(found, QStringList({"kova::a::Forgotten", "kova::a::One", "kova::a::Two"}));
}

void TestScreenList::everyScreenIsListed_data()
{
    QTest::addColumn<QString>("name");
    const QJsonArray metatypes = coreMetatypes();
    QVERIFY2(!metatypes.isEmpty(), KOVA_CORE_METATYPES " cannot be read");
    const QStringList screens = screenClasses(classesOf(metatypes));
    QVERIFY(screens.size() > 20);
    for (const QString &name : screens)
        QTest::newRow(qPrintable(name)) << name;
}

void TestScreenList::everyScreenIsListed()
{
    QFETCH(QString, name);
    QStringList listed;
    for (const QMetaObject *type : kova::root::allScreenTypes())
        listed << QString::fromLatin1(type->className());
    QVERIFY2(listed.contains(name), "not in its feature's screen list (allScreenTypes())");
}

// And the list names nothing else: each entry is a screen of the core with a view.
void TestScreenList::listHoldsOnlyScreens()
{
    const QStringList screens = screenClasses(classesOf(coreMetatypes()));
    for (const QMetaObject *type : kova::root::allScreenTypes()) {
        const QString name = QString::fromLatin1(type->className());
        QVERIFY2(screens.contains(name), qPrintable(name));
        QVERIFY2(!kova::platform::ViewController::viewFileOf(type).isEmpty(), qPrintable(name));
    }
}

QTEST_MAIN(TestScreenList)
#include "tst_screen_list.moc"
