// What kova-gateway leaves on disk: a private data folder, and no password digest
// that would log anybody in, also in databases made by earlier versions.
#include "GatewayProcess.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kova::test::GatewayProcess;

namespace {

// Lowercase hex MD5 of the text, which is the form the login calls send as the password.
QString md5(const char *text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// The database file and its write-ahead log as bytes.
QByteArray databaseBytes(const QString &path)
{
    QByteArray bytes;
    // Reads the main file and its "-wal" log, because fresh rows can sit in the log before they
    // reach the main file; a file that fails to open is skipped, so a missing log adds nothing.
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(path + suffix);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// Logs in as demo and returns the returnCode string; in these tests "00" means accepted and "01"
// means rejected.
QString login(GatewayProcess &gateway, const char *password)
{
    return gateway.call("login", {{"user_name", "demo"}, {"password", md5(password)}})
        .value("returnCode")
        .toString();
}

} // namespace

class TestGatewaySecrets : public QObject
{
    Q_OBJECT

private slots:
    void dataFolderIsPrivate();
    void noDigestAtRest();
    void digestsOfOlderDatabasesAreHashed();
};

void TestGatewaySecrets::dataFolderIsPrivate()
{
    QTemporaryDir root;
    const QString data = root.filePath("data");
    {
        // The last --data wins over the helper's own.
        GatewayProcess gateway({"--data", data, "--db", data + "/gateway.sqlite"});
        QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
        QCOMPARE(login(gateway, "kova2026"), QStringLiteral("00"));
        // These six group and other bits must be clear on the folder and on everything under it.
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Masks all nine permission bits and requires exactly owner rwx, so a folder at 0700
        // passes but 0750 fails.
        QCOMPARE(QFile::permissions(data) &
                     (others | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        int files = 0;
        // Subdirectories are counted and checked along with files, so a readable subfolder fails
        // as well.
        QDirIterator it(data, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(!(QFile::permissions(path) & others), qPrintable(path));
            ++files;
        }
        QVERIFY2(files >= 3, "no database or certificates made"); // tls/, keys, gateway.sqlite
    }
}

void TestGatewaySecrets::noDigestAtRest()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("gateway.sqlite");
    // Only --db is given, so the data folder is whatever the helper passes by default.
    GatewayProcess gateway({"--db", db});
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    QCOMPARE(login(gateway, "kova2026"), QStringLiteral("00"));
    // The old password must be sent along with the new one, as MD5 digests like a login.
    QCOMPARE(gateway
                 .call("modAppPwd", {{"userID", "E10001"},
                                     {"password", md5("kova2026")},
                                     {"newPassword", md5("Cement-2027")}})
                 .value("returnCode")
                 .toString(),
             QStringLiteral("00"));
    QCOMPARE(login(gateway, "Cement-2027"), QStringLiteral("00"));
    // After the change, the old password must be rejected.
    QCOMPARE(login(gateway, "kova2026"), QStringLiteral("01"));
    const QByteArray bytes = databaseBytes(db);
    // Something must be stored in the pbkdf2-sha256 format, so this check cannot pass on an empty
    // database.
    QVERIFY(bytes.contains("pbkdf2-sha256$"));
    for (const char *password : {"kova2026", "north2026", "south2026", "Cement-2027"}) {
        QVERIFY2(!bytes.contains(md5(password).toLatin1()), password);
        // Checks both hex cases, since a digest could be stored in either.
        QVERIFY2(!bytes.contains(md5(password).toUpper().toLatin1()), password);
    }
}

void TestGatewaySecrets::digestsOfOlderDatabasesAreHashed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gateway.sqlite");
    {
        // The first start creates the database and its users; leaving the block ends the process
        // so the file can be edited.
        GatewayProcess first({"--db", path});
        QVERIFY2(first.isRunning(), qPrintable(first.errorString()));
    }
    {
        // As earlier versions kept it: the digest itself, no hash.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE users SET password_md5 = '%1', password_hash = '' "
                                      "WHERE user_name = 'demo'")
                           .arg(md5("kova2026"))));
        // The query and connection are released before removeDatabase below, which expects no open
        // handle on "old".
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("old");
    // Confirms the raw digest is really on disk, so the final check proves it was replaced.
    QVERIFY(databaseBytes(path).contains(md5("kova2026").toLatin1()));

    GatewayProcess second({"--db", path});
    QVERIFY2(second.isRunning(), qPrintable(second.errorString()));
    QCOMPARE(login(second, "kova2026"), QStringLiteral("00"));
    // After the second start, the right password still works and a wrong one is still rejected.
    QCOMPARE(login(second, "kova2025"), QStringLiteral("01"));
    // The second start must have replaced the stored digest with a hash.
    QVERIFY(!databaseBytes(path).contains(md5("kova2026").toLatin1()));
}

QTEST_GUILESS_MAIN(TestGatewaySecrets)
#include "tst_gateway_secrets.moc"
