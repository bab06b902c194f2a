// BLOBs of several MiB, and text through a charset NONE (code page 1251) and a UTF8 connection.
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/text/Cp1251.h"
#include "support/TempDatabase.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(FbBlob, SeveralMegabytesRoundTripByteExact)
{
    TempDatabase temp;
    temp.db().executeImmediate("create table book (id integer, text blob sub_type 1, raw blob)");
    // 5 MiB plus 17 is 5242897 bytes; fillRange writes 5242897 / 4 = 1310724 words, 5242896 bytes,
    // so only the last byte is left for the line below.
    QByteArray archive(5 * 1024 * 1024 + 17, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator random(1251);
    random.fillRange(reinterpret_cast<quint32 *>(archive.data()), archive.size() / 4);
    archive[archive.size() - 1] = '\x98'; // the one byte code page 1251 cannot decode

    fb::Transaction transaction(temp.db());
    transaction.start();
    fb::Statement insert(temp.db(), transaction,
                         "insert into book (id, text, raw) values (:id, :text, :raw)");
    insert.setInt("id", 1);
    insert.setBlob("text", archive); // a text BLOB holding ZIP bytes, as the library keeps them
    insert.setBlob("raw", archive);
    insert.execute();
    insert.setInt("id", 2);
    // The second row's text BLOB is set empty, and it must read back as empty, not NULL.
    insert.setBlob("text", QByteArray());
    insert.execute();
    transaction.commit();

    transaction.start();
    fb::Statement select(temp.db(), transaction,
                         "select text, raw, octet_length(raw) from book order by id");
    select.open();
    ASSERT_TRUE(select.fetch());
    // octet_length counts the stored bytes on the engine's side, apart from the client's reading.
    EXPECT_EQ(select.value(2).toLongLong(), archive.size());
    EXPECT_TRUE(select.bytes("text") == archive);
    EXPECT_TRUE(select.value("raw").toByteArray() == archive);
    ASSERT_TRUE(select.fetch());
    EXPECT_FALSE(select.isNull("text"));
    EXPECT_TRUE(select.bytes("text").isEmpty());
}

TEST(FbCharset, Cp1251RoundTripThroughACharsetNoneDatabase)
{
    TempDatabase temp(3, fb::Charset::None1251);
    temp.db().executeImmediate("create table t (name varchar(40), memo blob sub_type 1)");
    const QString text = QString::fromUtf8("Ёлка, ёж № 5 — тест");
    fb::Transaction transaction(temp.db());
    transaction.start();
    fb::Statement insert(temp.db(), transaction, "insert into t values (:name, :memo)");
    // The same text goes into a VARCHAR and a text BLOB, so both paths through the charset are
    // checked.
    insert.setString("name", text);
    insert.setString("memo", text);
    insert.execute();
    // These characters are outside the code page; they come back below as '?' each, with the space
    // kept.
    insert.setString("name", QString::fromUtf8("中 ✓"));
    insert.setString("memo", QString::fromUtf8("中 ✓"));
    insert.execute();

    fb::Statement select(temp.db(), transaction,
                         "select name, memo, octet_length(name), "
                         "cast(name as varchar(40) character set octets) from t");
    select.open();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value(0).toString(), text);
    EXPECT_EQ(select.value(1).toString(), text);
    // The text has 19 characters, so 19 bytes are stored.
    EXPECT_EQ(select.value(2).toLongLong(), text.size()); // one byte a character
    const QByteArray stored = select.value(3).toByteArray();
    EXPECT_EQ(stored, text::toCp1251(text));
    EXPECT_EQ(stored.left(1), QByteArray("\xA8"));     // Ё
    EXPECT_TRUE(stored.contains("\xB8\xE6"));          // ёж
    EXPECT_TRUE(stored.contains("\xB9 5 \x97"));       // № 5 —
    // bytes reads the memo BLOB without conversion, which must match the VARCHAR's bytes.
    EXPECT_EQ(select.bytes(1), stored);

    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value(0).toString(), "? ?");
    EXPECT_EQ(select.value(1).toString(), "? ?");
}

TEST(FbCharset, Utf8DialectOneDatabaseKeepsNonLatinPaths)
{
    // The portal lives beside the settings, in a folder that may well have a Cyrillic name.
    TempDatabase temp(1, fb::Charset::Utf8, QString::fromUtf8("Портал.fdb"));
    temp.db().executeImmediate("create table portal (id integer, base_path varchar(1024), "
                               "date_create date)");
    const QString path = QString::fromUtf8("/home/Пётр/Библиотека — книги/Ελληνικά/書庫.fdb");
    fb::Transaction transaction(temp.db());
    transaction.start();
    fb::Statement insert(temp.db(), transaction,
                         "insert into portal values (:id, :base_path, :date_create)");
    insert.setInt("id", 1);
    insert.setString("base_path", path);
    insert.setDate("date_create", QDate(2024, 3, 1));
    insert.execute();

    fb::Statement select(temp.db(), transaction,
                         "select base_path, octet_length(base_path), date_create from portal");
    select.open();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value(0).toString(), path);
    // In UTF8 these characters take several bytes each, so the byte count exceeds path.size().
    EXPECT_EQ(select.value(1).toLongLong(), path.toUtf8().size());
    // A dialect 1 DATE is a timestamp.
    EXPECT_EQ(select.value(2).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

} // namespace
