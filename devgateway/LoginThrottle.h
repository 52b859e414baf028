#pragma once

#include <QHash>
#include <QString>

namespace kova::gw {

// Failed logins per account and per client address, so that passwords cannot be
// guessed at full speed. After a few failures in a row, each failure locks the account
// (or address) for a back-off that doubles, up to a ceiling, and
// while it is locked an attempt is refused at once, without checking the password.
// A success frees its account; an address is freed only by time, since one account
// an attacker owns must not open the way to the others.
class LoginThrottle
{
public:
    struct Limits
    {
        // The failure that locks first.
        int accountFailures = 5;
        int addressFailures = 50; // many users may share an address
        qint64 firstLockMs = 1000;
        qint64 maxLockMs = 15 * 60 * 1000;
        qint64 forgetAfterMs = 15 * 60 * 1000; // failures this old no longer count
    };

    LoginThrottle() = default;
    explicit LoginThrottle(const Limits &limits) : m_limits(limits) {}

    bool allows(const QString &account, const QString &address) const;
    void failed(const QString &account, const QString &address);
    void succeeded(const QString &account);

    // Development: moves the throttle's clock forward, to try a lock's end without waiting.
    void advanceClock(qint64 ms) { m_offsetMs += ms; }

private:
    struct Record
    {
        int failures = 0;
        qint64 lastFailureMs = 0;
        qint64 lockedUntilMs = 0;
    };
    qint64 now() const;
    bool isLocked(const QHash<QString, Record> &records, const QString &key) const;
    void fail(QHash<QString, Record> &records, const QString &key, int first);

    Limits m_limits;
    QHash<QString, Record> m_accounts;
    QHash<QString, Record> m_addresses;
    qint64 m_offsetMs = 0;
};

} // namespace kova::gw
