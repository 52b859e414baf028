#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kova::gw {

// Opens the SQLite state (a file, or ":memory:") and brings its schema up to date.
QSqlDatabase openDatabase(const QString &path, QString *error);

// Runs the statements of an SQL file (one per ';' at a line end) in one transaction.
bool runSqlScript(QSqlDatabase &db, const QString &fileName, QString *error);

// Replaces MD5 digests kept by older databases with salted hashes of them.
bool hashStoredDigests(QSqlDatabase &db, QString *error);

// Seeds the demo data unless the database was seeded before.
bool seedDemo(QSqlDatabase &db, QString *error);

} // namespace kova::gw
