#pragma once

#include <QString>

namespace kova::gw {

// What the gateway keeps of a password: a salted PBKDF2-HMAC-SHA256 of the MD5 digest
// the client sends, as "pbkdf2-sha256$ITERATIONS$SALT$HASH" (Base64). Whoever reads the
// database learns nothing that logs in.
QString hashPasswordDigest(const QString &md5Hex);
// Compares in constant time; the digest's case does not matter.
bool verifyPasswordDigest(const QString &md5Hex, const QString &stored);

} // namespace kova::gw
