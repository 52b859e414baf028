#pragma once

#include "model/Order.h"
#include "model/OrderConfirm.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kova::context {

// What the app keeps on the device for one user between runs: the cart, the normal
// order being entered, and the lines of a submission whose answer has not been read.
// One small SQLite file per user (WAL, file 0600, folder 0700), so another user on
// the same device never opens it. Every write is one transaction, done before the
// caller shows the change. Main thread only.
class UserDataStore
{
public:
    // `folder`: where the files live; empty keeps everything in memory (nothing
    // survives the process).
    explicit UserDataStore(QString folder);
    ~UserDataStore();
    UserDataStore(const UserDataStore &) = delete;
    UserDataStore &operator=(const UserDataStore &) = delete;

    // What open() found.
    struct Contents
    {
        QList<model::Order> cartOrders;
        // Line ids SAP already placed that a cart order still carries (see OrderCartStore).
        QSet<QString> placedSeqs;
        std::optional<model::Order> draft;
        QList<model::OrderConfirm> sendingLines;
        // When they were sent, in seconds since 1970 (the submission guard's clock).
        double sentAt = 0;
        // Customers the user last ordered for (kunnr), most recent first.
        QStringList recentCustomers;
        // Per customer (kunnr): the last normal order placed for it, for its header.
        QHash<QString, model::Order> headers;
        // The file could not be read: it was renamed aside and an empty one started.
        bool setAside = false;
    };

    // Opens the file of the user identified by `userKey` (closing any other first).
    // Never fails: a file that cannot be read is renamed with a ".damaged-…" suffix
    // and replaced by an empty one; if even that fails, the session is kept in memory
    // and the file left as it is.
    Contents open(const QString &userKey);
    void close();
    bool isOpen() const { return !m_connection.isEmpty(); }
    // The file of the open user; empty in memory or when closed.
    QString filePath() const { return m_filePath; }
    // Where a user's file lives: the key is hashed, so the name tells nothing of the user.
    QString filePathFor(const QString &userKey) const;

    // Each replaces what was kept, in one transaction; false when the write failed
    // (logged).
    bool saveCart(const QList<model::Order> &orders, const QSet<QString> &placedSeqs);
    bool saveDraft(const std::optional<model::Order> &draft);
    // What one submission leaves to remember: the recent customers and the headers
    // of the customers it placed normal orders for, in one transaction.
    bool saveRemembered(const QStringList &recentCustomers,
                        const QHash<QString, model::Order> &headers);
    // Removes the recent customers and every remembered header.
    bool forgetRemembered();
    // The lines about to be submitted, sent at `sentAt`; kept until replaced.
    bool markSending(const QList<model::OrderConfirm> &lines, double sentAt);
    // The cart together with the lines still in doubt (none once an answer was read).
    bool saveCart(const QList<model::Order> &orders, const QSet<QString> &placedSeqs,
                  const QList<model::OrderConfirm> &sendingLines, double sentAt);

private:
    bool openFile(const QString &path);
    std::optional<Contents> read();
    bool setAside(const QString &path);
    bool writeValue(const QString &key, const QByteArray &value);
    bool transaction(const std::function<bool()> &work);

    QString m_folder;
    QString m_connection;
    QString m_filePath;
};

} // namespace kova::context
