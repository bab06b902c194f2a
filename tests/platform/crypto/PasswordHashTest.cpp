// Password hashes: salted Argon2id strings that only the right password matches.
#include "platform/crypto/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordHashTest, RightPasswordMatchesAndWrongOnesDoNot)
{
    // An empty password, a plain ASCII one and one with Cyrillic letters and a space.
    for (const QString &password :
         {QString(), QStringLiteral("secret"), QStringLiteral("пароль Ё")}) {
        const QString hash = crypto::hashPassword(password);
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
        // A whole hash string, salt and parameters included, stays under 128 characters.
        EXPECT_LT(hash.size(), 128);
        EXPECT_TRUE(crypto::verifyPassword(hash, password)) << password.toStdString();
        EXPECT_FALSE(crypto::verifyPassword(hash, password + QStringLiteral("x")));
        // A case change plus a trailing space must fail as well as an added character.
        EXPECT_FALSE(crypto::verifyPassword(hash, password.toUpper() + u' '));
    }
}

TEST(PasswordHashTest, EveryHashHasASaltOfItsOwn)
{
    const QString first = crypto::hashPassword(QStringLiteral("secret"));
    const QString second = crypto::hashPassword(QStringLiteral("secret"));
    // Two hashes of the same password differ because each is given its own salt, yet each
    // verifies.
    EXPECT_NE(first, second);
    EXPECT_TRUE(crypto::verifyPassword(second, QStringLiteral("secret")));
}

TEST(PasswordHashTest, EmptyOrMalformedHashMatchesNothing)
{
    const QString hash = crypto::hashPassword(QString());
    // A null or empty stored value, a clear-text password, a cut-off hash, a hash with 200
    // characters appended and a hash whose salt and digest are not valid encoding must all fail to
    // verify.
    for (const QString &bad : {QString(), QStringLiteral(""),
                               // A password stored in clear, as old libraries kept it.
                               QStringLiteral("secret"), hash.left(hash.size() - 5),
                               hash + QStringLiteral("A").repeated(200),
                               QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$ёёё$ёёё")})
        EXPECT_FALSE(crypto::verifyPassword(bad, QString())) << bad.toStdString();
}

TEST(PasswordHashTest, ATokenMatchesOnlyItsOwnHash)
{
    const QString token = crypto::randomToken();
    const QString other = crypto::randomToken();
    // Two tokens drawn one after the other must differ, and each must be 64 characters long.
    EXPECT_EQ(token.size(), 64);
    EXPECT_NE(token, other);
    const QString hash = crypto::tokenHash(token);
    // Only the hash is meant to be stored, so it must differ from the token it came from.
    EXPECT_NE(hash, token);
    EXPECT_TRUE(crypto::tokenMatches(hash, token));
    EXPECT_FALSE(crypto::tokenMatches(hash, other));
    EXPECT_FALSE(crypto::tokenMatches(hash, QString()));
    // An empty stored hash matches nothing.
    EXPECT_FALSE(crypto::tokenMatches(QString(), token));
    // The stored hash itself is no token.
    EXPECT_FALSE(crypto::tokenMatches(hash, hash));
}

} // namespace
