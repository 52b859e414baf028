/*
 * Tests a folder-backed credential store by reopening it on the same folder, so every check reads
 * what reached disk and not what a live object holds. Values survive reopening, and empty text
 * reads back as absent. A save that changes nothing leaves the file alone, which is seen by
 * comparing inodes. The folder is created owner-only and so is its file. Loose rights on either
 * one make a store unusable, so it returns no values and writes nothing. Each test runs in its own
 * temporary directory, under a "credentials" subfolder that the store creates.
 */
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
    void unchangedValueWritesNothing_data();
    void unchangedValueWritesNothing();
    void createsPrivateFolderAndFile();
    void refusesLooseRights_data();
    void refusesLooseRights();
};

namespace {
// Each save swaps in a new file: the inode tells whether the store wrote.
ino_t inodeOf(const QString &path)
{
    struct stat st
    {
    };
    // A failed stat gives 0, so a missing file and "no inode" look alike; callers assert before !=
    // 0 to know the file exists.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    // Keeps only the rwx bits for owner, group and others and drops the file type, so 0700 and
    // 0600 compare directly; a failed stat leaves st zeroed and yields 0.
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
    // A second store on the same folder proves the three values were persisted when the first one
    // went out of scope.
    FileSecureStore reopened(folder);
    QCOMPARE(reopened.value("userId"), std::optional<QString>("U0001"));
    QCOMPARE(reopened.value("userName"), std::optional<QString>("王小明"));
    QCOMPARE(reopened.value("pushToken"), std::nullopt);
    // nullopt removes the entry; a third fresh store confirms the removal reached the file.
    reopened.setValue("userName", std::nullopt);
    QCOMPARE(FileSecureStore(folder).value("userName"), std::nullopt);
}

void TestFileSecureStore::unchangedValueWritesNothing_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<std::optional<QString>>("value");
    QTest::addColumn<bool>("writes");
    // Before each row only userId is stored, holding "U1", so rows on userName start from an
    // absent entry.
    QTest::newRow("clearing an absent entry") << "userName" << std::optional<QString>() << false;
    QTest::newRow("empty text for an absent entry")
        << "userName" << std::optional<QString>("") << false;
    QTest::newRow("the same value again") << "userId" << std::optional<QString>("U1") << false;
    QTest::newRow("another value") << "userId" << std::optional<QString>("U2") << true;
    QTest::newRow("a new entry") << "userName" << std::optional<QString>("林") << true;
    QTest::newRow("clearing a present entry") << "userId" << std::optional<QString>() << true;
}

void TestFileSecureStore::unchangedValueWritesNothing()
{
    QFETCH(QString, service);
    QFETCH(std::optional<QString>, value);
    QFETCH(bool, writes);
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("credentials");
    const QString file = folder + "/credentials.json";
    {
        // A first start clears what was never stored: no file appears.
        FileSecureStore fresh(folder);
        fresh.setValue("userId", std::nullopt);
        QVERIFY(!QFile::exists(file));
        fresh.setValue("userId", QString("U1"));
    }
    const ino_t before = inodeOf(file);
    QVERIFY(before != 0);
    FileSecureStore store(folder);
    store.setValue(service, value);
    QCOMPARE(inodeOf(file) != before, writes);
    // Expected read-back: nullopt and empty text both come back as absent, any other text as
    // given.
    QCOMPARE(FileSecureStore(folder).value(service),
             value && !value->isEmpty() ? value : std::nullopt);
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
    // Each row loosens only one thing: 0750 opens the folder to the group, 0644 lets others read
    // the file, 0620 lets the group write it.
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
    // With rights restored, a fresh store still reads U1, which shows the refused U2 write changed
    // nothing on disk.
    QCOMPARE(FileSecureStore(folder).value("userId"), std::optional<QString>("U1"));
}

QTEST_GUILESS_MAIN(TestFileSecureStore)
#include "tst_file_secure_store.moc"
