/*
 * Counts failed logins per account and per address in two hash maps and turns repeated failures
 * into locks that double up to maxLockMs, on a clock that advanceClock moves forward.
 */
#include "LoginThrottle.h"

#include <QDateTime>

#include <algorithm>

namespace kova::gw {

namespace {
// Beyond it, records of failures that no longer count are cleared.
constexpr qsizetype maxRecords = 100'000;
} // namespace

qint64 LoginThrottle::now() const
{
    return QDateTime::currentMSecsSinceEpoch() + m_offsetMs;
}

bool LoginThrottle::isLocked(const QHash<QString, Record> &records, const QString &key) const
{
    const auto it = records.constFind(key);
    return it != records.constEnd() && now() < it->lockedUntilMs;
}

bool LoginThrottle::allows(const QString &account, const QString &address) const
{
    return !isLocked(m_accounts, account) && !isLocked(m_addresses, address);
}

void LoginThrottle::fail(QHash<QString, Record> &records, const QString &key, int first)
{
    const qint64 at = now();
    if (records.size() >= maxRecords)
        records.removeIf([&](const auto &entry) {
            return at - entry.value().lastFailureMs > m_limits.forgetAfterMs &&
                   at >= entry.value().lockedUntilMs;
        });
    Record &record = records[key];
    if (at - record.lastFailureMs > m_limits.forgetAfterMs)
        record.failures = 0;
    ++record.failures;
    record.lastFailureMs = at;
    // With accountFailures 5: the fifth failure locks 1000 ms, the sixth 2000, and from the
    // fifteenth 1000 << 10 exceeds 900 000, so locks stay at maxLockMs; the shift stops at 20.
    const int over = record.failures - first + 1;
    if (over > 0)
        record.lockedUntilMs =
            at + std::min(m_limits.maxLockMs, m_limits.firstLockMs << std::min(over - 1, 20));
}

void LoginThrottle::failed(const QString &account, const QString &address)
{
    fail(m_accounts, account, m_limits.accountFailures);
    fail(m_addresses, address, m_limits.addressFailures);
}

void LoginThrottle::succeeded(const QString &account)
{
    m_accounts.remove(account);
}

} // namespace kova::gw
