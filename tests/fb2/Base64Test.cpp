// Base64 one group of up to three bytes at a time.
#include "Printing.h"

#include "fb2/Base64Unit.h"

#include <gtest/gtest.h>

namespace {

TBase64Group group(const QByteArray &bytes, quint8 count)
{
    TBase64Group g{{0, 0, 0}, count};
    for (int i = 0; i < bytes.size() && i < 3; ++i)
        g.Bytes[i] = quint8(bytes[i]);
    return g;
}

TEST(Base64, EncodesOneGroupWithPadding)
{
    EXPECT_EQ(Base64EncodeGroup(group("abc", 3)), "YWJj");
    EXPECT_EQ(Base64EncodeGroup(group("ab", 2)), "YWI=");
    EXPECT_EQ(Base64EncodeGroup(group("a", 1)), "YQ==");
    EXPECT_EQ(Base64EncodeGroup(group("\xff\xff\xff", 3)), "////");
    EXPECT_EQ(Base64EncodeGroup(group("", 0)), "");
    EXPECT_EQ(Base64EncodeGroup(group("abc", 9)), "YWJj") << "a count above 3 counts as 3";
}

TEST(Base64, BytesBeyondTheCountAreTakenAsZero)
{
    EXPECT_EQ(Base64EncodeGroup(group("a\xff\xff", 1)), "YQ==");
    EXPECT_EQ(Base64EncodeGroup(group("ab\xff", 2)), "YWI=");
}

// Read three bytes at a time as the rebuilder does, the last read giving what is left and then 0.
TEST(Base64, AStreamEncodedGroupByGroupIsItsBase64)
{
    for (const int size : {0, 1, 2, 3, 299, 300, 301}) {
        SCOPED_TRACE(size);
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 37 + 11);
        QString encoded;
        for (int at = 0;; at += 3) {
            const quint8 count = quint8(qBound(0, size - at, 3));
            encoded += Base64EncodeGroup(group(data.mid(at, count), count));
            if (count < 3)
                break;
        }
        EXPECT_EQ(encoded.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(encoded, QString::fromLatin1(data.toBase64()));
    }
}

} // namespace
