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

} // namespace crypto
