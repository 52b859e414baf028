/*
 * Keeps one user's unfinished work in a per-user SQLite file. Its table kept maps keys to compact
 * JSON blobs: the cart with its placed sequence numbers, the draft order, the lines being sent
 * with their send time, remembered headers under header-prefixed keys, and recent customer
 * numbers. open() must run first: it derives the file from the user key, tightens permissions,
 * then opens, checks and reads every row into Contents. A file that fails any step is renamed
 * aside and replaced. If that fails too, the store runs on an in-memory database. Each save runs
 * in transaction(), committing whole or not at all.
 */
#include "UserDataStore.h"

#include "model/OrderConfirmFields.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcUserData, "kova.userdata")

namespace kova::context {

namespace {

// The fixed keys of the kept table; each row's value is one JSON document.
const QString cartKey = QStringLiteral("cart");
const QString draftKey = QStringLiteral("draft");
const QString sendingKey = QStringLiteral("sending");
const QString recentKey = QStringLiteral("recentCustomers");
// A remembered header for map key K is stored under header:K. read() strips the prefix back to K,
// and forgetRemembered deletes by this prefix.
const QString headerPrefix = QStringLiteral("header:");

// Text members of a record with the keys they are kept under.
template <typename Record> struct TextField
{
    const char *key;
    // The QString member the key stands for, applied as record.*text, so one table drives both
    // writing and reading.
    QString Record::*text;
};

// Writes each listed member under its key. readTexts reads them back with the same table, so a
// field added to a table is both saved and restored.
template <typename Record, size_t N>
void writeTexts(QJsonObject &json, const Record &record, const TextField<Record> (&fields)[N])
{
    for (const auto &field : fields)
        json.insert(QLatin1String(field.key), record.*field.text);
}

template <typename Record, size_t N>
void readTexts(const QJsonObject &json, Record &record, const TextField<Record> (&fields)[N])
{
    // A missing key reads back as an empty string rather than failing.
    for (const auto &field : fields)
        record.*field.text = json.value(QLatin1String(field.key)).toString();
}

// Only the QString members are listed here; guebg, gueen and kbetr are numbers and are written and
// read one by one beside these.
constexpr TextField<model::Contract2> contractTexts[] = {
    {"vbeln", &model::Contract2::vbeln},   {"auart", &model::Contract2::auart},
    {"auarth", &model::Contract2::auarth}, {"vkorg", &model::Contract2::vkorg},
    {"kunnr", &model::Contract2::kunnr},   {"name1", &model::Contract2::name1},
    {"matnr", &model::Contract2::matnr},   {"maktx", &model::Contract2::maktx},
    {"otName", &model::Contract2::otName}};

constexpr TextField<model::OrderItem> itemTexts[] = {{"kunnr", &model::OrderItem::kunnr},
                                                     {"matnr", &model::OrderItem::matnr},
                                                     {"maktx", &model::OrderItem::maktx},
                                                     {"zterm", &model::OrderItem::zterm},
                                                     {"werks", &model::OrderItem::werks},
                                                     {"vstel", &model::OrderItem::vstel},
                                                     {"route", &model::OrderItem::route},
                                                     {"inco1", &model::OrderItem::inco1},
                                                     {"inco1Bezei", &model::OrderItem::inco1Bezei},
                                                     {"inco2", &model::OrderItem::inco2},
                                                     {"bzirk", &model::OrderItem::bzirk}};

// The customer's members come from OrderCustomer::members(); reading goes back through
// OrderCustomer::fromJson.
QJsonObject customerJson(const model::OrderCustomer &customer)
{
    QJsonObject json;
    for (const auto &member : model::OrderCustomer::members())
        json.insert(member.key, customer.*member.text);
    return json;
}

// Builds the stored form of an order. inco1, inco2 and transport are kept as two-element arrays of
// code and name, e.g. [inco1, bezei].
QJsonObject orderJson(const model::Order &order)
{
    QJsonObject contract;
    writeTexts(contract, order.contract2, contractTexts);
    contract.insert(QStringLiteral("guebg"), order.contract2.guebg);
    contract.insert(QStringLiteral("gueen"), order.contract2.gueen);
    // JSON numbers are doubles, so kbetr widens from float here and narrows back in floatOf.
    contract.insert(QStringLiteral("kbetr"), double(order.contract2.kbetr));

    QJsonObject item;
    writeTexts(item, order.orderItem, itemTexts);
    item.insert(QStringLiteral("zmeng"), order.orderItem.zmeng);
    // A float widens to double exactly, so it reads back as the same float.
    item.insert(QStringLiteral("kbetr"), double(order.orderItem.kbetr));
    item.insert(QStringLiteral("price"), double(order.orderItem.price));
    item.insert(QStringLiteral("orderNumber"), double(order.orderItem.orderNumber));

    // orderSeq and orderPage are the two values orderFrom checks before it accepts a stored order.
    return {{QStringLiteral("customer"), customerJson(order.orderCustomer)},
            {QStringLiteral("contract"), contract},
            {QStringLiteral("inco1"), QJsonArray{order.inco1.inco1, order.inco1.bezei}},
            {QStringLiteral("inco2"), QJsonArray{order.inco2.inco2, order.inco2.bezei}},
            {QStringLiteral("transport"),
             QJsonArray{order.transport.transID, order.transport.transName}},
            {QStringLiteral("transportRemark"), order.transportRemark},
            {QStringLiteral("ysdd"), order.ysdd},
            {QStringLiteral("item"), item},
            {QStringLiteral("orderSeq"), order.orderSeq},
            {QStringLiteral("orderPage"), order.orderPage},
            {QStringLiteral("notice"), order.notice}};
}

float floatOf(const QJsonValue &value)
{
    // A missing or non-numeric value gives 0.
    return float(value.toDouble());
}

// Null when the object is not an order this store wrote.
std::optional<model::Order> orderFrom(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    const QString seq = json.value(QStringLiteral("orderSeq")).toString();
    const int page = json.value(QStringLiteral("orderPage")).toInt(0);
    // Rejects a non-object, an empty orderSeq and a page below 1. A missing orderPage reads as 0
    // and so rejects the order; for example, an object holding only orderSeq fails.
    if (!value.isObject() || seq.isEmpty() || page < 1)
        return std::nullopt;
    model::Order order;
    order.orderCustomer = model::OrderCustomer::fromJson(json.value(QStringLiteral("customer")));
    const QJsonObject contract = json.value(QStringLiteral("contract")).toObject();
    readTexts(contract, order.contract2, contractTexts);
    order.contract2.guebg = contract.value(QStringLiteral("guebg")).toDouble();
    order.contract2.gueen = contract.value(QStringLiteral("gueen")).toDouble();
    order.contract2.kbetr = floatOf(contract.value(QStringLiteral("kbetr")));
    const QJsonArray inco1 = json.value(QStringLiteral("inco1")).toArray();
    // A missing or short array makes at() give an undefined value, which reads as an empty string,
    // so these pairs never fail the order.
    order.inco1 = {inco1.at(0).toString(), inco1.at(1).toString()};
    const QJsonArray inco2 = json.value(QStringLiteral("inco2")).toArray();
    order.inco2 = {inco2.at(0).toString(), inco2.at(1).toString()};
    const QJsonArray transport = json.value(QStringLiteral("transport")).toArray();
    order.transport = {transport.at(0).toString(), transport.at(1).toString()};
    order.transportRemark = json.value(QStringLiteral("transportRemark")).toString();
    order.ysdd = json.value(QStringLiteral("ysdd")).toString();
    const QJsonObject item = json.value(QStringLiteral("item")).toObject();
    readTexts(item, order.orderItem, itemTexts);
    order.orderItem.zmeng = item.value(QStringLiteral("zmeng")).toDouble();
    order.orderItem.kbetr = floatOf(item.value(QStringLiteral("kbetr")));
    order.orderItem.price = floatOf(item.value(QStringLiteral("price")));
    order.orderItem.orderNumber = floatOf(item.value(QStringLiteral("orderNumber")));
    order.orderSeq = seq;
    order.orderPage = page;
    // A missing notice reads as false.
    order.notice = json.value(QStringLiteral("notice")).toBool();
    return order;
}

// Stores the fields listed in orderConfirmRequestFields, with inco1bezei kept beside them.
QJsonObject lineJson(const model::OrderConfirm &line)
{
    QJsonObject json;
    for (const model::OrderConfirmField &field : model::orderConfirmRequestFields)
        json.insert(field.key, line.*field.value);
    json.insert(QStringLiteral("inco1bezei"), line.inco1bezei);
    return json;
}

std::optional<model::OrderConfirm> lineFrom(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    model::OrderConfirm line;
    for (const model::OrderConfirmField &field : model::orderConfirmRequestFields)
        line.*field.value = json.value(field.key).toString();
    line.inco1bezei = json.value(QStringLiteral("inco1bezei")).toString();
    // The fields are read before the check, but a non-object or a line without an orderSeq is
    // rejected as a whole.
    if (!value.isObject() || line.orderSeq.isEmpty())
        return std::nullopt;
    return line;
}

// Stored as {"orders": [...], "placed": [...]}. The placed entries come out in the set's iteration
// order, which carries no meaning because read() puts them back into a set.
QByteArray cartValue(const QList<model::Order> &orders, const QSet<QString> &placedSeqs)
{
    QJsonArray list;
    for (const model::Order &order : orders)
        list.append(orderJson(order));
    QJsonArray placed;
    for (const QString &seq : placedSeqs)
        placed.append(seq);
    return QJsonDocument(
               QJsonObject{{QStringLiteral("orders"), list}, {QStringLiteral("placed"), placed}})
        .toJson(QJsonDocument::Compact);
}

// Only a parse error fails. Any valid document, object or array, is returned, and the caller picks
// object() or array().
std::optional<QJsonDocument> parsed(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

} // namespace

// An empty folder makes every open run on an in-memory database.
UserDataStore::UserDataStore(QString folder) : m_folder(std::move(folder)) {}

UserDataStore::~UserDataStore()
{
    close();
}

QString UserDataStore::filePathFor(const QString &userKey) const
{
    // No folder means no file: the empty path tells openFile to use memory.
    if (m_folder.isEmpty())
        return {};
    // Takes the SHA-256 of the UTF-8 user key in hex and keeps its first 32 hex digits (128 bits).
    // The file is named user-<those digits>.sqlite, so the key itself never appears in the folder.
    const QByteArray hash =
        QCryptographicHash::hash(userKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(m_folder).filePath(QStringLiteral("user-%1.sqlite").arg(QString::fromLatin1(hash)));
}

UserDataStore::Contents UserDataStore::open(const QString &userKey)
{
    // The earlier user's connection is closed first, so one store holds at most one open file.
    close();
    const QString path = filePathFor(userKey);
    if (!path.isEmpty()) {
        // Only the user may look into the folder or the file; SQLite gives its WAL and
        // shared-memory files the database file's mode.
        QDir().mkpath(m_folder);
        ::chmod(QFile::encodeName(m_folder).constData(), 0700);
        // The file is created with mode 0600 before SQLite opens it, so it is never made with a
        // wider default mode, and the chmod after it narrows a file left with wider bits. A
        // failing ::open is passed over; openFile then meets the problem.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        ::chmod(QFile::encodeName(path).constData(), 0600);
    }
    // Opening, the WAL setup, the table, the integrity check and the reading of every row must all
    // succeed; one bad row fails the whole file.
    if (openFile(path)) {
        if (std::optional<Contents> contents = read())
            return *contents;
    }
    Contents fresh;
    if (path.isEmpty())
        return fresh; // memory cannot be damaged; a failure here is a missing driver
    // The failed connection is dropped before the rename, so SQLite no longer holds the file.
    close();
    if (!setAside(path)) {
        // Never deleted: what cannot be moved aside stays for a person to look at, and
        // this session keeps its cart in memory only.
        qCWarning(lcUserData).noquote() << "unreadable user data left in place:" << path;
        // An empty path opens an in-memory database, so saves still work for this session.
        openFile(QString());
        return fresh;
    }
    qCWarning(lcUserData).noquote() << "unreadable user data, set aside:" << path;
    // Tells the caller that earlier data was moved aside; the Contents it returns are empty.
    fresh.setAside = true;
    // A new empty file takes the old name, again created with mode 0600.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    // read() on the fresh file proves that the table can be queried before it is used.
    if (!openFile(path) || !read()) {
        // Nothing can be kept on this device now; the session goes on in memory.
        close();
        openFile(QString());
    }
    return fresh;
}

bool UserDataStore::openFile(const QString &path)
{
    // Each open registers its connection under a new UUID-based name, so it never collides with
    // another connection known to QSqlDatabase.
    m_connection = QStringLiteral("kova-userdata-") + QUuid::createUuid().toString(QUuid::Id128);
    // Set even when the open below fails; close() clears it.
    m_filePath = path;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path.isEmpty() ? QStringLiteral(":memory:") : path);
    if (!db.open()) {
        qCWarning(lcUserData).noquote() << "cannot open user data:" << db.lastError().text();
        return false;
    }
    // One query runs the chain in order and stops at the first failure. quick_check answers with
    // one row reading ok on a sound file, and q.next() must move onto that row before its value
    // can be read.
    QSqlQuery q(db);
    // WAL keeps the last committed state whole when the process dies in a write;
    // FULL makes each commit durable before the screen shows what it holds.
    const bool ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                    q.exec(QStringLiteral("PRAGMA synchronous=FULL")) &&
                    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS kept ("
                                          "key TEXT PRIMARY KEY, value BLOB NOT NULL)")) &&
                    q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
                    q.value(0).toString() == QLatin1String("ok");
    if (!ok)
        qCWarning(lcUserData).noquote() << "user data check failed:" << q.lastError().text();
    return ok;
}

// Rebuilds Contents from every row. Any value that is not JSON, or any cart order, draft, header
// or sending line that orderFrom or lineFrom rejects, fails the whole read, and open() then treats
// the file as damaged. Keys it does not know are skipped.
std::optional<UserDataStore::Contents> UserDataStore::read()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT key, value FROM kept")))
        return std::nullopt;
    Contents contents;
    while (q.next()) {
        const QString key = q.value(0).toString();
        const std::optional<QJsonDocument> doc = parsed(q.value(1).toByteArray());
        if (!doc)
            return std::nullopt;
        if (key == cartKey) {
            for (const QJsonValue &value :
                 doc->object().value(QStringLiteral("orders")).toArray()) {
                std::optional<model::Order> order = orderFrom(value);
                if (!order)
                    return std::nullopt;
                contents.cartOrders.append(*order);
            }
            // The placed sequence numbers go back into a set, so duplicates collapse; a non-string
            // entry becomes the empty string.
            for (const QJsonValue &seq : doc->object().value(QStringLiteral("placed")).toArray())
                contents.placedSeqs.insert(seq.toString());
        } else if (key == draftKey) {
            // An empty object is how saveDraft stores the absence of a draft.
            if (!doc->object().isEmpty()) {
                contents.draft = orderFrom(doc->object());
                if (!contents.draft)
                    return std::nullopt;
            }
        } else if (key.startsWith(headerPrefix)) {
            std::optional<model::Order> header = orderFrom(doc->object());
            if (!header)
                return std::nullopt;
            contents.headers.insert(key.mid(headerPrefix.size()), *header);
        } else if (key == recentKey) {
            // Empty or non-string entries are dropped, and the rest keep their order.
            for (const QJsonValue &kunnr : doc->array())
                if (!kunnr.toString().isEmpty())
                    contents.recentCustomers.append(kunnr.toString());
        } else if (key == sendingKey) {
            // A missing sentAt reads as 0.
            contents.sentAt = doc->object().value(QStringLiteral("sentAt")).toDouble();
            for (const QJsonValue &value : doc->object().value(QStringLiteral("lines")).toArray()) {
                std::optional<model::OrderConfirm> line = lineFrom(value);
                if (!line)
                    return std::nullopt;
                contents.sendingLines.append(*line);
            }
        }
    }
    return contents;
}

bool UserDataStore::setAside(const QString &path)
{
    // The suffix is .damaged- followed by the UTC time to the millisecond in the form
    // yyyyMMddHHmmsszzz, which is 17 digits.
    const QString suffix = QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(
                                                             QStringLiteral("yyyyMMddHHmmsszzz"));
    // Only the main file's rename decides the result; the -wal and -shm renames below are tried
    // without their outcome being checked.
    if (!QFile::rename(path, path + suffix))
        return false;
    // Its journal goes with it: replayed into a new file it would bring the damage back.
    for (const QString &part : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFile::exists(path + part))
            QFile::rename(path + part, path + suffix + part);
    return true;
}

void UserDataStore::close()
{
    // Nothing to do when no connection is registered, e.g. on a second close.
    if (m_connection.isEmpty())
        return;
    {
        // The handle lives only in this block: removeDatabase must not run while a QSqlDatabase
        // copy of the connection still exists, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_filePath.clear();
}

bool UserDataStore::transaction(const std::function<bool()> &work)
{
    // Refuses to write when isOpen() is false.
    if (!isOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        qCWarning(lcUserData).noquote() << "user data write failed:" << db.lastError().text();
        return false;
    }
    // work returns false on its first failed write, and everything written in this transaction is
    // then rolled back.
    if (!work()) {
        db.rollback();
        return false;
    }
    // A failed commit is rolled back too, so the file keeps its last committed state.
    if (!db.commit()) {
        qCWarning(lcUserData).noquote() << "user data write failed:" << db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// INSERT OR REPLACE keeps one row per key: writing a key again replaces its value. Every caller
// here runs it inside transaction().
bool UserDataStore::writeValue(const QString &key, const QByteArray &value)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO kept (key, value) VALUES (?, ?)"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (!q.exec()) {
        qCWarning(lcUserData).noquote() << "user data write failed:" << q.lastError().text();
        return false;
    }
    return true;
}

bool UserDataStore::saveCart(const QList<model::Order> &orders, const QSet<QString> &placedSeqs)
{
    // The whole cart is one value, rewritten in full on each save.
    return transaction([&] { return writeValue(cartKey, cartValue(orders, placedSeqs)); });
}

bool UserDataStore::saveRemembered(const QStringList &recentCustomers,
                                   const QHash<QString, model::Order> &headers)
{
    // The recent list is serialised before the transaction; only the writes run inside it.
    const QByteArray recent =
        QJsonDocument(QJsonArray::fromStringList(recentCustomers)).toJson(QJsonDocument::Compact);
    return transaction([&] {
        // Each header is written under header:K, and a failed write stops the loop and rolls back
        // every header and the recent list. Rows for keys no longer in headers stay until
        // forgetRemembered removes them.
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            if (!writeValue(headerPrefix + it.key(),
                            QJsonDocument(orderJson(it.value())).toJson(QJsonDocument::Compact)))
                return false;
        return writeValue(recentKey, recent);
    });
}

bool UserDataStore::forgetRemembered()
{
    return transaction([&] {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        // Deletes the recent list and every header row in one statement; the % is the LIKE
        // wildcard for any key after the prefix.
        q.prepare(QStringLiteral("DELETE FROM kept WHERE key = ? OR key LIKE ?"));
        q.addBindValue(recentKey);
        q.addBindValue(headerPrefix + QLatin1Char('%'));
        return q.exec();
    });
}

bool UserDataStore::saveDraft(const std::optional<model::Order> &draft)
{
    // No draft is stored as an empty object rather than by deleting the row, and read() takes an
    // empty object to mean no draft.
    const QByteArray value = draft ? QJsonDocument(orderJson(*draft)).toJson(QJsonDocument::Compact)
                                   : QByteArrayLiteral("{}");
    return transaction([&] { return writeValue(draftKey, value); });
}

namespace {
// Stored as {"sentAt": ..., "lines": [...]} and read back by read()'s sending branch.
QByteArray sendingValue(const QList<model::OrderConfirm> &lines, double sentAt)
{
    QJsonArray list;
    for (const model::OrderConfirm &line : lines)
        list.append(lineJson(line));
    return QJsonDocument(
               QJsonObject{{QStringLiteral("sentAt"), sentAt}, {QStringLiteral("lines"), list}})
        .toJson(QJsonDocument::Compact);
}
} // namespace

bool UserDataStore::markSending(const QList<model::OrderConfirm> &lines, double sentAt)
{
    // Replaces any earlier sending record.
    return transaction([&] { return writeValue(sendingKey, sendingValue(lines, sentAt)); });
}

bool UserDataStore::saveCart(const QList<model::Order> &orders, const QSet<QString> &placedSeqs,
                             const QList<model::OrderConfirm> &sendingLines, double sentAt)
{
    // Both values commit together or neither does; the sending record is written first, and a
    // failure there skips the cart write.
    return transaction([&] {
        return writeValue(sendingKey, sendingValue(sendingLines, sentAt)) &&
               writeValue(cartKey, cartValue(orders, placedSeqs));
    });
}

} // namespace kova::context
