#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace kova::gw {

// Who is logged in. A login opens a session and hands its token to the client once;
// the gateway keeps only the token's SHA-256, so whoever reads its memory or a core
// file learns nothing that acts for a user. A session ends after 12 hours without use,
// at logout, and when its user changes the password.
class Sessions
{
public:
    static constexpr qint64 idleLimitMs = 12LL * 3600 * 1000;

    // A new session of the user; its token (Base64url of 32 random bytes), or nothing
    // when no random bytes could be had.
    std::optional<QString> open(const QString &userId);
    // The user of the token's session, which counts as used now; nothing when the token
    // is unknown or the session expired.
    std::optional<QString> use(const QString &token);
    void end(const QString &token);
    // Ends every session of the user but the one of `keep` (may be empty).
    void endAllOf(const QString &userId, const QString &keep = {});

    // Development: moves the sessions' clock forward, to try expiry without waiting.
    void advanceClock(qint64 ms) { m_offsetMs += ms; }

private:
    struct Session
    {
        QString userId;
        qint64 lastUsedMs = 0;
    };
    static QByteArray hashOf(const QString &token);
    qint64 now() const;
    void makeRoom();

    QHash<QByteArray, Session> m_sessions; // by the token's hash
    qint64 m_offsetMs = 0;
};

} // namespace kova::gw
