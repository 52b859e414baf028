/*
 * Keeps login sessions in memory, keyed by the SHA-256 of each token so the token itself is never
 * stored. open issues a token for a user, use checks it and slides its idle deadline, end and
 * endAllOf remove sessions, and makeRoom caps the map before each insert. Times come from now(),
 * the system clock shifted by m_offsetMs.
 */
#include "Sessions.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <openssl/rand.h>

namespace kova::gw {

namespace {
// Beyond it, expired sessions are cleared and then the least recently used one goes.
constexpr qsizetype maxSessions = 100'000;
} // namespace

QByteArray Sessions::hashOf(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

qint64 Sessions::now() const
{
    return QDateTime::currentMSecsSinceEpoch() + m_offsetMs;
}

std::optional<QString> Sessions::open(const QString &userId)
{
    // 32 random bytes give a 43-character base64url token without padding.
    QByteArray bytes(32, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), int(bytes.size())) != 1)
        return std::nullopt;
    const QString token = QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    makeRoom();
    m_sessions.insert(hashOf(token), {userId, now()});
    return token;
}

std::optional<QString> Sessions::use(const QString &token)
{
    if (token.isEmpty())
        return std::nullopt;
    const auto it = m_sessions.find(hashOf(token));
    if (it == m_sessions.end())
        return std::nullopt;
    const qint64 at = now();
    // A session idle for idleLimitMs or longer is removed on this use; otherwise its deadline
    // moves on.
    if (at - it->lastUsedMs >= idleLimitMs) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->lastUsedMs = at;
    return it->userId;
}

void Sessions::end(const QString &token)
{
    m_sessions.remove(hashOf(token));
}

void Sessions::endAllOf(const QString &userId, const QString &keep)
{
    // An empty keep gives an empty key, which no 32-byte hash equals, so every session of the user
    // ends.
    const QByteArray kept = keep.isEmpty() ? QByteArray() : hashOf(keep);
    m_sessions.removeIf(
        [&](const auto &entry) { return entry.value().userId == userId && entry.key() != kept; });
}

void Sessions::makeRoom()
{
    if (m_sessions.size() < maxSessions)
        return;
    const qint64 at = now();
    m_sessions.removeIf(
        [at](const auto &entry) { return at - entry.value().lastUsedMs >= idleLimitMs; });
    if (m_sessions.size() < maxSessions)
        return;
    // A linear scan for the least recently used session, done only when removing expired ones
    // freed no slot.
    auto oldest = m_sessions.begin();
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        if (it->lastUsedMs < oldest->lastUsedMs)
            oldest = it;
    m_sessions.erase(oldest);
}

} // namespace kova::gw
