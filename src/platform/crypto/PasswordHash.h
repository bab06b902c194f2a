#pragma once
// Passwords are kept only as libsodium Argon2id hash strings: the string carries its own salt and
// cost settings, so a stored hash can be checked without anything else. "Remember me" tokens are
// random and long, so a plain BLAKE2b hash of them is enough to keep them unusable.
#include <QString>

namespace crypto {

// An Argon2id hash string (at most 127 ASCII characters) of the password's UTF-8 bytes, with a
// fresh random salt: two hashes of one password differ. Throws std::runtime_error when libsodium
// cannot start or runs out of memory.
QString hashPassword(const QString &password);

// True when the hash string was made from this password. An empty or malformed hash is false,
// never an error.
bool verifyPassword(const QString &hash, const QString &password);

// A fresh random token of 32 bytes, as 64 lowercase hexadecimal characters.
QString randomToken();

// The BLAKE2b-256 hash of a token, as 64 lowercase hexadecimal characters.
QString tokenHash(const QString &token);

// True when the stored hash is the hash of this token, compared in constant time. An empty token
// or hash matches nothing.
bool tokenMatches(const QString &hash, const QString &token);

} // namespace crypto
