// The cover's bytes from the base64 text of its binary element.
#include "Printing.h"

#include "fb2/CoverDecoding.h"

#include <gtest/gtest.h>

namespace {

TEST(CoverDecoding, SkipsLineBreaksAndRefusesWhatIsNotBase64)
{
    // Whitespace anywhere is skipped; what remains must be whole groups of four base64 characters
    // with '=' only at the end, else nullopt; empty text gives empty bytes, not nullopt.
    const struct
    {
        const char *text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"", QByteArray()},
        {"YWJj", QByteArray("abc")},
        {"\r\n  YWJj\r\nYQ==\n\t", QByteArray("abca")},
        {"Y W I =", QByteArray("ab")},
        {"YWJ", std::nullopt},
        {"YQ", std::nullopt},
        {"YW$j", std::nullopt},
        {"Y=Jj", std::nullopt},
        {"YWJjé===", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeCoverData(QString::fromUtf8(c.text)), c.bytes);
    }
}

} // namespace
