/*
 * Stores a password that arrives as an MD5 hex digest by running PBKDF2-HMAC-SHA256 over it with a
 * random 16-byte salt. The stored text is "scheme$rounds$salt$hash", with salt and hash in Base64.
 * Verification parses that text, reruns the derivation with the stored salt and round count, and
 * compares in constant time. Failures give an empty string or false.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace kova::gw {

namespace {

const QByteArray scheme = "pbkdf2-sha256";
// Some tens of milliseconds per login on a developer's machine.
constexpr int iterations = 100000;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

QByteArray derive(const QString &md5Hex, const QByteArray &salt, int rounds)
{
    // The digest is lowercased first, so upper- and lowercase hex verify alike.
    const QByteArray password = md5Hex.toLower().toUtf8();
    QByteArray out(hashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

} // namespace

QString hashPasswordDigest(const QString &md5Hex)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return {};
    const QByteArray hash = derive(md5Hex, salt, iterations);
    if (hash.isEmpty())
        return {};
    return QString::fromLatin1(scheme + '$' + QByteArray::number(iterations) + '$' +
                               salt.toBase64() + '$' + hash.toBase64());
}

bool verifyPasswordDigest(const QString &md5Hex, const QString &stored)
{
    const QList<QByteArray> parts = stored.toLatin1().split('$');
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    // The round count from stored text is bounded so a malformed entry cannot demand unbounded
    // work.
    if (!ok || rounds < 1 || rounds > 10000000)
        return false;
    const QByteArray expected = QByteArray::fromBase64(parts[3]);
    const QByteArray actual = derive(md5Hex, QByteArray::fromBase64(parts[2]), rounds);
    // A decoded hash of the wrong length fails before the constant-time comparison.
    return expected.size() == hashBytes && actual.size() == hashBytes &&
           CRYPTO_memcmp(expected.constData(), actual.constData(), hashBytes) == 0;
}

} // namespace kova::gw
