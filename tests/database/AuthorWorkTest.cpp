// Changes to one author on a real library: details, synonyms, linking one author onto another
// and deleting an author with his books, each whole or not at all.
#include "database/AuthorWork.h"

#include "platform/fb/Error.h"
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// The fixture fills the library with three authors, three books and four links; author 3 has no
// books.
class AuthorWork : public ::testing::Test
{
protected:
    AuthorWork()
    {
        // Ivanov wrote "Alone" alone and "Together" with Petrov; Petrov also wrote "Other".
        addAuthor(1, "Ivanov", "Ivan");
        addAuthor(2, "Petrov", "Petr");
        addAuthor(3, "Sidorov", "Sidor");
        addBook(10, "Alone", "Ivanov/Alone.fb2.zip", {1});
        addBook(11, "Together", "Ivanov/Together.fb2.zip", {1, 2});
        addBook(12, "Other", "Petrov/Other.fb2.zip", {2});
    }

    void addAuthor(int id, const QString &last, const QString &first)
    {
        runSql(db(), "insert into autor (autorid, lastname, firstname) values (:id, :last, :first)",
               {{"id", id}, {"last", last}, {"first", first}});
    }
    void addBook(int id, const QString &title, const QString &file, const QList<int> &authors)
    {
        runSql(db(), "insert into book (bookid, bookname, filename) values (:id, :title, :file)",
               {{"id", id}, {"title", title}, {"file", file}});
        for (int author : authors)
            runSql(db(), "insert into book_autor (bookid, autorid) values (:book, :author)",
                   {{"book", id}, {"author", author}});
    }
    fb::Database &db() { return library.db(); }
    // These helpers return rows as text lines with fields joined by |, in a fixed order so that
    // comparisons do not depend on storage order.
    Lines links() { return lines(db(), "select bookid, autorid from book_autor order by bookid, autorid"); }
    Lines authors() { return lines(db(), "select autorid from autor order by autorid"); }
    Lines synonyms() { return lines(db(), "select autorid, lastname, firstname from autor_synonims order by id"); }

    NewLibrary library;
};

TEST_F(AuthorWork, LinkingMovesEveryBookAddsTheSynonymAndDeletesTheSource)
{
    // Linking author 1 onto 2 rewrites every link of 1 to 2, even on book 11, which already links
    // 2, so that book ends with two identical links.
    LinkAuthor(db(), 1, 2);
    EXPECT_EQ(links(), (Lines{"10|2", "11|2", "11|2", "12|2"}));
    EXPECT_EQ(authors(), (Lines{"2", "3"}));
    // The source's last and first name become a synonym of the target.
    EXPECT_EQ(synonyms(), (Lines{"2|Ivanov|Ivan"}));
}

TEST_F(AuthorWork, ALinkThatFailsHalfWayChangesNothing)
{
    // The author row cannot be deleted: the synonym and the moved links must go with it.
    runSql(db(), "create exception no_delete 'authors stay'");
    // A trigger that refuses any author delete makes the last step of LinkAuthor fail.
    runSql(db(), "create trigger autor_keep for autor before delete as begin exception no_delete; end");
    EXPECT_THROW(LinkAuthor(db(), 1, 2), fb::Error);
    // Links, authors and synonyms are all as they were before the call, so the whole link was
    // undone.
    EXPECT_EQ(links(), (Lines{"10|1", "11|1", "11|2", "12|2"}));
    EXPECT_EQ(authors(), (Lines{"1", "2", "3"}));
    EXPECT_TRUE(synonyms().empty());
}

TEST_F(AuthorWork, AnAuthorIsNeverLinkedOntoHimselfOrOntoNobody)
{
    // Linking onto the same id, onto an unknown target, or from an unknown source each throws
    // fb::Error and changes nothing.
    EXPECT_THROW(LinkAuthor(db(), 1, 1), fb::Error);
    EXPECT_THROW(LinkAuthor(db(), 1, 99), fb::Error);
    EXPECT_THROW(LinkAuthor(db(), 99, 1), fb::Error);
    EXPECT_EQ(links(), (Lines{"10|1", "11|1", "11|2", "12|2"}));
    EXPECT_TRUE(synonyms().empty());
}

TEST_F(AuthorWork, ALongNameIsCutToTheSynonymColumns)
{
    addAuthor(4, "Konstantinopolsky-Zadunaisky", "Aleksandr");
    LinkAuthor(db(), 4, 3);
    // The 28-letter last name is cut to its first 20 characters.
    EXPECT_EQ(synonyms(), (Lines{"3|Konstantinopolsky-Za|Aleksandr"}));
    EXPECT_EQ(authors(), (Lines{"1", "2", "3"}));
}

// One row of the deletion table: the author, whether co-authored books go too, and the books,
// links and file names expected afterwards.
struct DeletionCase
{
    const char *name;
    int author;
    bool deleteCoAuthored;
    Lines booksLeft;
    Lines linksLeft;
    QStringList files;
};

class AuthorDeletionCases : public AuthorWork, public ::testing::WithParamInterface<DeletionCase>
{
};

TEST_P(AuthorDeletionCases, RemovesTheRightBooksAndTheAuthor)
{
    const DeletionCase &c = GetParam();
    // Besides deleting, DeleteAuthorWithBooks returns the file names of the books it removed.
    const AuthorDeletion result = DeleteAuthorWithBooks(db(), c.author, c.deleteCoAuthored);
    EXPECT_EQ(lines(db(), "select bookid from book order by bookid"), c.booksLeft);
    EXPECT_EQ(links(), c.linksLeft);
    EXPECT_EQ(result.BookFiles, c.files);
    // The author row is gone in every case.
    EXPECT_EQ(lines(db(), "select count(*) from autor where autorid = :id", {{"id", c.author}}), Lines{"0"});
}

// Keeping shared books, author 1 loses only book 10; deleting them, books 10 and 11 go and author
// 2 keeps book 12; author 3, who has no books, removes nothing else.
INSTANTIATE_TEST_SUITE_P(
    AuthorWork, AuthorDeletionCases,
    ::testing::Values(
        DeletionCase{"KeepingSharedBooks", 1, false, {"11", "12"}, {"11|2", "12|2"}, {"Ivanov/Alone.fb2.zip"}},
        DeletionCase{"WithSharedBooks", 1, true, {"12"}, {"12|2"},
                     {"Ivanov/Alone.fb2.zip", "Ivanov/Together.fb2.zip"}},
        DeletionCase{"WithoutBooks", 3, false, {"10", "11", "12"}, {"10|1", "11|1", "11|2", "12|2"}, {}}),
    [](const ::testing::TestParamInfo<DeletionCase> &info) { return std::string(info.param.name); });

TEST_F(AuthorWork, ABookLinkedTwiceToTheAuthorAloneIsHisOwn)
{
    // After Petrov was linked onto Ivanov, "Together" holds two links to Ivanov only.
    LinkAuthor(db(), 2, 1);
    const AuthorDeletion result = DeleteAuthorWithBooks(db(), 1, false);
    // BooksDeleted is 3: book 11's two links both point to author 1, so it is not shared and goes
    // even with deleteCoAuthored false.
    EXPECT_EQ(result.BooksDeleted, 3);
    EXPECT_EQ(rowCount(db(), "BOOK"), 0);
    EXPECT_EQ(rowCount(db(), "BOOK_AUTOR"), 0);
}

TEST_F(AuthorWork, ADeletionThatFailsHalfWayKeepsEveryBook)
{
    runSql(db(), "create exception no_delete 'authors stay'");
    runSql(db(), "create trigger autor_keep for autor before delete as begin exception no_delete; end");
    // The delete fails at the author row, and every book and link is still there afterwards.
    EXPECT_THROW(DeleteAuthorWithBooks(db(), 1, true), fb::Error);
    EXPECT_EQ(rowCount(db(), "BOOK"), 3);
    EXPECT_EQ(links(), (Lines{"10|1", "11|1", "11|2", "12|2"}));
}

TEST_F(AuthorWork, SynonymsAreAddedAsTypedAndDeleted)
{
    const int first = AddSynonym(db(), 2, QString::fromUtf8("Петров "), "Petr");
    const int second = AddSynonym(db(), 2, "Petroff", "");
    // AddSynonym returns the new row's own id.
    EXPECT_NE(first, second);
    // Names are stored as given, a trailing blank and an empty first name included.
    EXPECT_EQ(synonyms(), (Lines{QString::fromUtf8("2|Петров |Petr").toStdString(), "2|Petroff|"}));
    DeleteSynonym(db(), first);
    EXPECT_EQ(synonyms(), (Lines{"2|Petroff|"}));
}

TEST_F(AuthorWork, DetailsAreSavedWholeAndReadBackUnchanged)
{
    // The photo bytes include a zero byte and bytes above 0x7f, so the round trip must keep binary
    // data intact.
    QByteArray picture("\x89PNG\r\n\x1a\n\x00\x98\xff", 11);
    const AuthorRecord loaded = *LoadAuthor(db(), 3);
    EXPECT_EQ(loaded.LastName, "Sidorov");
    AuthorRecord author = loaded;
    author.FirstName = QString::fromUtf8("Сидор");
    author.MidName = QString::fromUtf8("Сидорович");
    author.NickName = "Sid";
    author.EMail = "sid@example.org";
    author.HomePage = "https://example.org/sid";
    author.Photo = picture;
    author.Info = "{\\rtf1 \\u1041?}";
    // SaveAuthor takes the record as it was loaded and the record as edited.
    SaveAuthor(db(), loaded, author);
    const AuthorRecord back = *LoadAuthor(db(), 3);
    EXPECT_EQ(back.FirstName, QString::fromUtf8("Сидор"));
    EXPECT_EQ(back.MidName, QString::fromUtf8("Сидорович"));
    EXPECT_EQ(back.NickName, "Sid");
    EXPECT_EQ(back.EMail, "sid@example.org");
    EXPECT_EQ(back.HomePage, "https://example.org/sid");
    EXPECT_EQ(back.Photo, picture);
    EXPECT_EQ(back.Info, author.Info);
    EXPECT_TRUE(back.Bibliography.isEmpty());
    // An unknown id gives an empty optional, not an exception.
    EXPECT_FALSE(LoadAuthor(db(), 99).has_value());
    author.AutorID = 99;
    // A save whose AutorID is unknown throws fb::Error, whether only the edited record has it or
    // both records do.
    EXPECT_THROW(SaveAuthor(db(), loaded, author), fb::Error);
    EXPECT_THROW(SaveAuthor(db(), author, author), fb::Error);
}

// The import finds an author by his last and first name, and stores a name it was not given as
// an empty text: a save must neither turn such a name into NULL nor touch what was not edited,
// not even what a second window changed since the author was loaded.
TEST_F(AuthorWork, ASaveWritesOnlyTheEditedColumnsAndEmptiedOnesAsTheImportDoes)
{
    runSql(db(), "insert into autor (autorid, lastname, firstname, midname, nickname, email)"
                 " values (4, 'Homer', '', null, 'Bard', 'homer@example.org')");
    const AuthorRecord loaded = *LoadAuthor(db(), 4);
    fb::Database secondWindow;
    // A second connection changes photo, info and bibliography after the record was loaded.
    secondWindow.attach(fb::ConnectParams{.database = library.path()});
    runSql(secondWindow, "update autor set photo = 'photo', info = 'life', bibliographi = 'works' where autorid = 4");
    AuthorRecord edited = loaded;
    edited.HomePage = "https://example.org/homer";
    edited.NickName.clear();
    edited.Info = "{\\rtf1 Iliad}";
    // Only HomePage, NickName and Info differ from the loaded record.
    SaveAuthor(db(), loaded, edited);
    EXPECT_EQ(lines(db(), "select firstname, midname, nickname, email, homepage, photo, info, bibliographi"
                          " from autor where autorid = 4"),
              (Lines{"|<null>||homer@example.org|https://example.org/homer|photo|{\\rtf1 Iliad}|works"}));

    // His next book is his, not a new author's.
    runSql(db(), "execute procedure insert_author ('Homer', '', '', '', '', '', 13)");
    EXPECT_EQ(lines(db(), "select autorid from book_autor where bookid = 13"), (Lines{"4"}));
    EXPECT_EQ(authors(), (Lines{"1", "2", "3", "4"}));
}

} // namespace
