#include "Database.h"

#include "PasswordHash.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace kova::gw {

QSqlDatabase openDatabase(const QString &path, QString *error)
{
    // A fresh UUID as the connection name keeps each call's connection apart from any other
    // connection registered in the process.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QUuid::createUuid().toString(QUuid::WithoutBraces));
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = QStringLiteral("cannot open database %1: %2").arg(path, db.lastError().text());
        return {};
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    q.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    // WAL is skipped for ':memory:', which has no file to keep a write-ahead log beside.
    if (path != QLatin1String(":memory:"))
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.finish(); // an open statement would keep the schema transaction from committing
    if (!runSqlScript(db, QStringLiteral(":/sql/schema.sql"), error))
        return {};
    // Set only after the schema script has run; it governs later deletes and updates, such as the
    // clearing of digests below.
    q.exec(QStringLiteral("PRAGMA secure_delete = ON"));
    q.finish();
    // Columns added after the first databases were made.
    const struct
    {
        const char *table, *column, *declaration;
    } added[] = {{"users", "gender", "TEXT NOT NULL DEFAULT ''"},
                 {"users", "password_hash", "TEXT NOT NULL DEFAULT ''"},
                 {"board_messages", "photo_w", "INTEGER NOT NULL DEFAULT 0"},
                 {"board_messages", "photo_h", "INTEGER NOT NULL DEFAULT 0"},
                 {"board_replies", "photo_w", "INTEGER NOT NULL DEFAULT 0"},
                 {"board_replies", "photo_h", "INTEGER NOT NULL DEFAULT 0"}};
    for (const auto &c : added) {
        bool present = false;
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(c.table)));
        while (q.next())
            present = present || q.value(1).toString() == QLatin1String(c.column);
        q.finish();
        if (!present && !q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                    .arg(QLatin1String(c.table), QLatin1String(c.column),
                                         QLatin1String(c.declaration)))) {
            *error = q.lastError().text();
            return {};
        }
    }
    q.finish();
    if (!hashStoredDigests(db, error))
        return {};
    return db;
}

bool hashStoredDigests(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT user_id, password_md5 FROM users WHERE password_md5 <> ''"));
    QList<std::pair<QString, QString>> found;
    while (q.next())
        found.append({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    // Rows are collected and the query finished before the transaction opens. When none are found,
    // nothing is written and no checkpoint or VACUUM runs.
    if (found.isEmpty())
        return true;
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    for (const auto &[userId, digest] : found) {
        const QString hash = hashPasswordDigest(digest);
        q.prepare(QStringLiteral(
            "UPDATE users SET password_hash = ?, password_md5 = '' WHERE user_id = ?"));
        q.addBindValue(hash);
        q.addBindValue(userId);
        // An empty hash counts as a failure. The rollback keeps every digest, so a later open
        // retries the whole set.
        if (hash.isEmpty() || !q.exec()) {
            *error = QStringLiteral("cannot hash the password of %1").arg(userId);
            db.rollback();
            return false;
        }
    }
    q.finish();
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    // The digests must not linger in free pages or the write-ahead log.
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    q.exec(QStringLiteral("VACUUM"));
    return true;
}

bool runSqlScript(QSqlDatabase &db, const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(fileName);
        return false;
    }
    QStringList statements;
    QString current;
    // Lines whose trimmed text starts with '--' are dropped. A statement ends at the first line
    // whose trimmed text ends in ';', so 'CREATE TABLE t (' followed by 'x INT);' becomes one
    // two-line statement. Text after the last ';' still runs as a final statement.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();

    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    for (const QString &statement : statements) {
        if (!q.exec(statement)) {
            *error = QStringLiteral("%1: %2\n%3").arg(fileName, q.lastError().text(), statement);
            db.rollback();
            return false;
        }
    }
    q.finish();
    if (!db.commit()) {
        *error = QStringLiteral("%1: %2").arg(fileName, db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

bool seedDemo(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    // A failed query, for instance on a file without a meta table, counts as not seeded, so the
    // demo script runs. If the script leaves no 'seed' row, the next call runs it again.
    const bool seeded =
        q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'seed'")) && q.next();
    q.finish();
    if (seeded)
        return true;
    return runSqlScript(db, QStringLiteral(":/sql/demo.sql"), error);
}

} // namespace kova::gw
