#include "platform/FileSecureStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using kova::platform::FileSecureStore;

class TestFileSecureStore : public QObject
{
    Q_OBJECT

private slots:
    void roundTripAndDeletion();
    void createsPrivateFolderAndFile();
    void refusesLooseRights_data();
    void refusesLooseRights();
};

namespace {
mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}
} // namespace

void TestFileSecureStore::roundTripAndDeletion()
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("credentials");
    {
        FileSecureStore store(folder);
        QVERIFY(store.isUsable());
        QCOMPARE(store.value("userId"), std::nullopt);
        store.setValue("userId", QString("U0001"));
        store.setValue("userName", QString("王小明"));
        store.setValue("pushToken", QString(""));
    }
    FileSecureStore reopened(folder);
    QCOMPARE(reopened.value("userId"), std::optional<QString>("U0001"));
    QCOMPARE(reopened.value("userName"), std::optional<QString>("王小明"));
    QCOMPARE(reopened.value("pushToken"), std::nullopt);
    reopened.setValue("userName", std::nullopt);
    QCOMPARE(FileSecureStore(folder).value("userName"), std::nullopt);
}

void TestFileSecureStore::createsPrivateFolderAndFile()
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("credentials");
    FileSecureStore store(folder);
    store.setValue("userId", QString("U1"));
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(folder + "/credentials.json"), mode_t(0600));
}

void TestFileSecureStore::refusesLooseRights_data()
{
    QTest::addColumn<bool>("looseFolder");
    QTest::addColumn<mode_t>("fileMode");
    QTest::newRow("folder open to the group") << true << mode_t(0600);
    QTest::newRow("file readable by others") << false << mode_t(0644);
    QTest::newRow("file writable by the group") << false << mode_t(0620);
}

void TestFileSecureStore::refusesLooseRights()
{
    QFETCH(bool, looseFolder);
    QFETCH(mode_t, fileMode);
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("credentials");
    {
        FileSecureStore store(folder);
        store.setValue("userId", QString("U1"));
    }
    if (looseFolder)
        ::chmod(QFile::encodeName(folder).constData(), 0750);
    ::chmod(QFile::encodeName(folder + "/credentials.json").constData(), fileMode);

    FileSecureStore store(folder);
    QVERIFY(!store.isUsable());
    QCOMPARE(store.value("userId"), std::nullopt);
    store.setValue("userId", QString("U2")); // refused, nothing written
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    ::chmod(QFile::encodeName(folder + "/credentials.json").constData(), 0600);
    QCOMPARE(FileSecureStore(folder).value("userId"), std::optional<QString>("U1"));
}

QTEST_GUILESS_MAIN(TestFileSecureStore)
#include "tst_file_secure_store.moc"
