/*
 * Wraps libsodium for two jobs: Argon2id password hash strings, and random remember-me tokens that
 * are kept as their BLAKE2b hash. Every function that calls into libsodium first passes through
 * ensureSodium. verifyPassword first checks that the stored string could be a hash, and only then
 * hands it over.
 */
#include "platform/crypto/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace crypto {
namespace {

void ensureSodium()
{
    // Initialised once; should that fail, every later use reports it again.
    static const int status = sodium_init();
    if (status < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    // The buffer includes room for the terminating NUL, and fromLatin1 stops reading at that NUL.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), quint64(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &hash, const QString &password)
{
    // A size of crypto_pwhash_STRBYTES or more leaves no room for the NUL. Any space, control
    // character or non-ASCII letter also gives false before libsodium sees the string.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    for (QChar c : hash)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    ensureSodium();
    // The hash must reach libsodium NUL-terminated; toLatin1 of printable ASCII is exact.
    const QByteArray stored = hash.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size()))
           == 0;
}

QString randomToken()
{
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes become 64 hexadecimal characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

QString tokenHash(const QString &token)
{
    ensureSodium();
    const QByteArray bytes = token.toUtf8();
    unsigned char hash[crypto_generichash_BYTES];
    // Unkeyed hash of crypto_generichash_BYTES (32) bytes, so the hex string has 64 characters.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       quint64(bytes.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex());
}

bool tokenMatches(const QString &hash, const QString &token)
{
    if (hash.isEmpty() || token.isEmpty())
        return false;
    const QByteArray expected = hash.toLatin1();
    const QByteArray actual = tokenHash(token).toLatin1();
    // The sizes are compared first because sodium_memcmp only compares the length it is given. A
    // stored hash of 63 characters fails without any byte being compared.
    return expected.size() == actual.size()
           && sodium_memcmp(expected.constData(), actual.constData(), size_t(actual.size())) == 0;
}

} // namespace crypto
