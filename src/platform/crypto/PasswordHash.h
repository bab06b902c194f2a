#pragma once
// Passwords are kept only as libsodium Argon2id hash strings: the string carries its own salt and
// cost settings, so a stored hash can be checked without anything else.
#include <QString>

namespace crypto {

// An Argon2id hash string (at most 127 ASCII characters) of the password's UTF-8 bytes, with a
// fresh random salt: two hashes of one password differ. Throws std::runtime_error when libsodium
// cannot start or runs out of memory.
QString hashPassword(const QString &password);

// True when the hash string was made from this password. An empty or malformed hash is false,
// never an error.
bool verifyPassword(const QString &hash, const QString &password);

} // namespace crypto
