// The data module over a small library: the master-detail chains of the three pages, the user's
// marks in the book lists, the hide-read variant, bookmarks across a reopen, and the datasets and
// queries that change rows.
#include "LibraryContent.h"
#include "OpenLibraryFixture.h"
#include "support/SqlTestHelpers.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The first value is the last name, as the LASTNAME column of the author list shows; the two
// Strugatsky authors share it.
const TestAuthor Asimov{"Азимов", "Айзек"};
const TestAuthor Bradbury{"Брэдбери", "Рэй"};
const TestAuthor Arkady{"Стругацкий", "Аркадий"};
const TestAuthor Boris{"Стругацкий", "Борис"};

// Five books are written before the library opens: two by one author in the series "Роботы", one
// with no series and only the genre sf_social, and two co-written books in "Мир Полудня". Their
// ids are kept so tests can mark and locate them.
class DMLibraryTest : public OpenLibraryFixture
{
protected:
    DMLibraryTest()
    {
        // Each book is given as title, authors, series, number in the series, and genres; the
        // returned id is stored in the matching field.
        robot = addBook(db(), {"Я, робот", {Asimov}, "Роботы", "001", {"sf"}});
        caves =
            addBook(db(), {"Стальные пещеры", {Asimov}, "Роботы", "002", {"sf", "det_classic"}});
        fahrenheit = addBook(db(), {"451° по Фаренгейту", {Bradbury}, "", "", {"sf_social"}});
        picnic =
            addBook(db(), {"Пикник на обочине", {Arkady, Boris}, "Мир Полудня", "001", {"sf"}});
        beetle = addBook(
            db(),
            {"Жук в муравейнике", {Arkady, Boris}, "Мир Полудня", "002", {"sf", "det_classic"}});
    }

    // A column of every row as text, NULL as "<null>".
    static QStringList column(data::DataSet &list, const QString &field)
    {
        list.fetchAll();
        QStringList values;
        for (int row = 0; row < list.recordCount(); ++row) {
            const QVariant value = list.value(row, field);
            values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
        }
        return values;
    }
    static QStringList titles(data::DataSet &list) { return column(list, "BOOKNAME"); }
    static QStringList sortedTitles(data::DataSet &list)
    {
        QStringList result = titles(list);
        result.sort();
        return result;
    }

    // The per-user columns of a book's row: "readed|favorits|notescnt|avrg".
    static QString marks(data::DataSet &list, int bookId)
    {
        const QStringList ids = column(list, "BOOKID");
        // indexOf gives -1 when the book is not in the list, which this function reports as "<not
        // listed>" rather than reading a row.
        const int row = int(ids.indexOf(QString::number(bookId)));
        if (row < 0)
            return QStringLiteral("<not listed>");
        QStringList values;
        for (const char *field : {"READED", "FAVORITS", "NOTESCNT", "AVRG"}) {
            const QVariant value = list.value(row, field);
            values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
        }
        return values.join(u'|');
    }

    // Each helper shows its page first, as the window does: a page opens its lists when shown.
    void showAuthor(const QString &lastName)
    {
        BaseWork->ShowPage(0);
        ASSERT_TRUE(dm().qAuthors.locate("LASTNAME", lastName)) << lastName.toStdString();
        settle();
    }
    void showSequence(const QString &name)
    {
        BaseWork->ShowPage(1);
        ASSERT_TRUE(dm().qSeq.locate("SEQUENCE", name)) << name.toStdString();
        settle();
    }
    void showGenre(const QString &group, const QString &genre)
    {
        BaseWork->ShowPage(2);
        ASSERT_TRUE(dm().qGrGenre.locate("GRGENREID", group)) << group.toStdString();
        settle();
        ASSERT_TRUE(dm().qGenre.locate("GENREID", genre)) << genre.toStdString();
        settle();
    }

    int robot = 0;
    int caves = 0;
    int fahrenheit = 0;
    int picnic = 0;
    int beetle = 0;
};

// Moving the master with next and then settle reopens the book list for the new author, series or
// genre.
TEST_F(DMLibraryTest, EachBookListFollowsTheCurrentRowOfItsMaster)
{
    openLibrary();
    ASSERT_TRUE(dm().DataBaseMain.isConnected());
    data::DataSet &authors = dm().qAuthors;
    EXPECT_EQ(column(authors, "LASTNAME"),
              QStringList({"Азимов", "Брэдбери", "Стругацкий", "Стругацкий"}));
    // CNT counts each author's books: each Strugatsky brother has both co-written books, giving 2
    // and 2.
    EXPECT_EQ(column(authors, "CNT"), QStringList({"2", "1", "2", "2"}));
    EXPECT_EQ(titles(dm().qBooks), QStringList({"Я, робот", "Стальные пещеры"}));
    authors.next();
    settle();
    EXPECT_EQ(titles(dm().qBooks), QStringList({"451° по Фаренгейту"}));
    authors.next();
    settle();
    EXPECT_EQ(titles(dm().qBooks), QStringList({"Пикник на обочине", "Жук в муравейнике"}));

    // A book without a sequence stands in none; a book with two authors is listed once.
    BaseWork->ShowPage(1);
    EXPECT_EQ(column(dm().qSeq, "SEQUENCE"), QStringList({"Мир Полудня", "Роботы"}));
    EXPECT_EQ(column(dm().qSeq, "CNT"), QStringList({"2", "2"}));
    EXPECT_EQ(titles(dm().qSeqBook), QStringList({"Пикник на обочине", "Жук в муравейнике"}));
    dm().qSeq.next();
    settle();
    EXPECT_EQ(titles(dm().qSeqBook), QStringList({"Я, робот", "Стальные пещеры"}));

    // Only groups with books are listed, each with the number of its books.
    BaseWork->ShowPage(2);
    EXPECT_EQ(column(dm().qGrGenre, "GRGENREID"), QStringList({"detective", "sf"}));
    // The sf group's 5 counts each book once, even though four of its books have two genres.
    EXPECT_EQ(column(dm().qGrGenre, "CNT"), QStringList({"2", "5"}));
    ASSERT_TRUE(dm().qGenre.locate("GENREID", "det_classic"));
    EXPECT_EQ(dm().qGenre.field("CNT").toInt(), 2);
    settle();
    EXPECT_EQ(titles(dm().qGenreBook), QStringList({"Стальные пещеры", "Жук в муравейнике"}));

    // Moving the group reopens its genres, and the books follow the genre that is then current.
    dm().qGrGenre.next();
    settle();
    EXPECT_TRUE(column(dm().qGenre, "GENREID").contains("sf_social"));
    EXPECT_FALSE(column(dm().qGenre, "GENREID").contains("det_classic"));
    const QString current = dm().qGenre.field("GENREID").toString();
    for (const QString &genre : column(dm().qGenreBook, "GENREID"))
        EXPECT_EQ(genre, current);
    ASSERT_TRUE(dm().qGenre.locate("GENREID", "sf"));
    settle();
    EXPECT_EQ(sortedTitles(dm().qGenreBook), QStringList({"Жук в муравейнике", "Пикник на обочине",
                                                          "Стальные пещеры", "Я, робот"}));
}

// READED and FAVORITS come from the current user's own rows. NOTESCNT counts every user's notes, 2
// here, and AVRG averages every grade: (3 + 5) / 2 = 4.
TEST_F(DMLibraryTest, BookListsShowTheCurrentUsersMarksAndEveryonesNotesAndGrades)
{
    markRead(db(), 1, robot);
    markFavourite(db(), 1, caves);
    markRead(db(), 2, caves);
    for (int user : {1, 2})
        runSql(db(), "INSERT INTO NOTES (USERID, BOOKID, NOTES) VALUES (:U, :B, 'note')",
               {{"U", user}, {"B", robot}});
    for (int point : {3, 5})
        runSql(db(), "insert into grade(bookid,point) values (:B, :P)",
               {{"B", robot}, {"P", point}});

    struct Case
    {
        int user;
        QString robot;
        QString caves;
    };
    const Case cases[] = {
        {1, "1|<null>|2|4", "<null>|1|0|<null>"},
        {2, "<null>|<null>|2|4", "1|<null>|0|<null>"},
        // A guest has no HISTORY rows, so no marks.
        {0, "<null>|<null>|2|4", "<null>|<null>|0|<null>"},
    };
    // Only the first case opens the library. Later cases reopen the book queries so the new
    // CurrentUserId is used as their parameter.
    for (const Case &c : cases) {
        App->CurrentUserId = c.user;
        if (!BaseWork)
            openLibrary();
        else
            BaseWork->ReopenBookQueries();
        showSequence("Роботы");
        showGenre("sf", "sf");
        // The same marks are expected from all three book lists, so they must join the same
        // per-user columns.
        for (data::DataSet *list : {&dm().qBooks, &dm().qSeqBook, &dm().qGenreBook}) {
            EXPECT_EQ(marks(*list, robot), c.robot) << "user " << c.user;
            EXPECT_EQ(marks(*list, caves), c.caves) << "user " << c.user;
        }
    }
}

TEST_F(DMLibraryTest, HideReadLeavesTheBooksTheUserReadOutOfAllThreeListsAfterAReopen)
{
    markFavourite(db(), 1, caves);
    App->CurrentUserId = 1;
    openLibrary();
    BaseWork->ShowPage(1);
    BaseWork->ShowPage(2);
    // The column names are taken before hide-read is switched on, so the two query variants can be
    // compared.
    QList<QStringList> normalColumns;
    for (data::DataSet *list : {&dm().qBooks, &dm().qSeqBook, &dm().qGenreBook})
        normalColumns << list->fieldNames();

    // Marked through the data module's own call while the library is open.
    data::Query &markAsRead = dm().qMarkAsRead;
    // qMarkAsRead is the data module's own statement, so this marks the book the same way the
    // program does while the library is open.
    markAsRead.setParam("USERID", 1);
    markAsRead.setParam("DATEREAD", QDate::currentDate());
    markAsRead.setParam("READED", 1);
    markAsRead.setParam("BOOKID", robot);
    markAsRead.execute();
    App->NotShowReadedBooks = true;
    // Open runs after NotShowReadedBooks is set, so the lists are rebuilt with the hide-read
    // variant.
    BaseWork->Open();
    BaseWork->ShowPage(0);

    showSequence("Роботы");
    showGenre("sf", "sf");
    EXPECT_EQ(titles(dm().qBooks), QStringList({"Стальные пещеры"}));
    EXPECT_EQ(titles(dm().qSeqBook), QStringList({"Стальные пещеры"}));
    EXPECT_EQ(sortedTitles(dm().qGenreBook),
              QStringList({"Жук в муравейнике", "Пикник на обочине", "Стальные пещеры"}));
    // A favourite that is not read stays, with its mark from the joined row.
    for (data::DataSet *list : {&dm().qBooks, &dm().qSeqBook, &dm().qGenreBook})
        EXPECT_EQ(marks(*list, caves), "<null>|1|0|<null>");
    // Both variants give the grids the same columns.
    QList<QStringList> unreadColumns;
    for (data::DataSet *list : {&dm().qBooks, &dm().qSeqBook, &dm().qGenreBook})
        unreadColumns << list->fieldNames();
    EXPECT_EQ(unreadColumns, normalColumns);
    // The distinct rows hold here too: two authors, one row.
    showSequence("Мир Полудня");
    EXPECT_EQ(titles(dm().qSeqBook), QStringList({"Пикник на обочине", "Жук в муравейнике"}));

    // A list whose current book the reopen leaves out comes back on that book's row.
    data::DataSet &genreBooks = dm().qGenreBook;
    // The third sf book is marked read while it is current. After the reopen it is left out, the
    // list has two rows, and the position stays on row 2.
    ASSERT_TRUE(genreBooks.setRecNo(2));
    markAsRead.setParam("BOOKID", genreBooks.field("bookid"));
    markAsRead.execute();
    BaseWork->ReopenBookQueries();
    EXPECT_EQ(genreBooks.recordCount(), 2);
    EXPECT_EQ(genreBooks.recNo(), 2);

    // A guest has read nothing.
    App->CurrentUserId = 0;
    BaseWork->ReopenBookQueries();
    showSequence("Роботы");
    EXPECT_EQ(titles(dm().qBooks), QStringList({"Я, робот", "Стальные пещеры"}));
    EXPECT_EQ(titles(dm().qSeqBook), QStringList({"Я, робот", "Стальные пещеры"}));
    EXPECT_EQ(sortedTitles(dm().qGenreBook), QStringList({"Жук в муравейнике", "Пикник на обочине",
                                                          "Стальные пещеры", "Я, робот"}));
}

// "Стальные пещеры" holds two genres of the sf group and "451° по Фаренгейту" one of them twice:
// each still counts once there, and once in every other group it has a genre of.
TEST_F(DMLibraryTest, AGenreGroupCountsEachOfItsBooksOnce)
{
    runSql(db(), "insert into book_genre (bookid, genreid) values (:B, 'sf_social')", {{"B", caves}});
    runSql(db(), "insert into book_genre (bookid, genreid) values (:B, 'sf_social')", {{"B", fahrenheit}});
    openLibrary();
    BaseWork->ShowPage(2);
    EXPECT_EQ(column(dm().qGrGenre, "GRGENREID"), QStringList({"detective", "sf"}));
    EXPECT_EQ(column(dm().qGrGenre, "CNT"), QStringList({"2", "5"}));
}

// A book linked to the same genre twice appears twice in that genre's list, although the group
// count takes it once.
TEST_F(DMLibraryTest, AGenreListShowsABookOncePerLinkToTheGenre)
{
    runSql(db(), "insert into book_genre (bookid, genreid) values (:B, 'sf')", {{"B", robot}});
    openLibrary();
    showGenre("sf", "sf");
    EXPECT_EQ(titles(dm().qGenreBook).count("Я, робот"), 2);
    EXPECT_EQ(titles(dm().qGenreBook).count("Стальные пещеры"), 1);
}

// Bookmarks taken before the reopen must still find the same rows afterwards in all five lists.
TEST_F(DMLibraryTest, AReopenedLibraryFindsItsPlaceAgainByBookmarks)
{
    openLibrary();
    showAuthor("Стругацкий");
    ASSERT_TRUE(dm().qBooks.locate("BOOKID", beetle));
    showSequence("Роботы");
    showGenre("sf", "sf_social");
    const QVariant author = dm().qAuthors.field("AUTORID");
    const auto authorMark = dm().qAuthors.bookmark();
    const auto bookMark = dm().qBooks.bookmark();
    const auto sequenceMark = dm().qSeq.bookmark();
    const auto groupMark = dm().qGrGenre.bookmark();
    const auto genreMark = dm().qGenre.bookmark();

    // The page shown last opens again with the library; the others as they are shown.
    BaseWork->Open();
    // Only the page shown last, the genre page, opens with the library. The author list stays
    // closed until its page is shown, and then it starts on row 1.
    EXPECT_TRUE(dm().qGrGenre.isOpen());
    EXPECT_FALSE(dm().qAuthors.isOpen());
    BaseWork->ShowPage(0);
    EXPECT_EQ(dm().qAuthors.recNo(), 1);
    ASSERT_TRUE(dm().qAuthors.gotoBookmark(authorMark));
    settle();
    EXPECT_EQ(dm().qAuthors.field("AUTORID"), author);
    ASSERT_TRUE(dm().qBooks.gotoBookmark(bookMark));
    EXPECT_EQ(dm().qBooks.field("BOOKNAME").toString(), "Жук в муравейнике");
    BaseWork->ShowPage(1);
    ASSERT_TRUE(dm().qSeq.gotoBookmark(sequenceMark));
    settle();
    EXPECT_EQ(titles(dm().qSeqBook), QStringList({"Я, робот", "Стальные пещеры"}));
    ASSERT_TRUE(dm().qGrGenre.gotoBookmark(groupMark));
    settle();
    ASSERT_TRUE(dm().qGenre.gotoBookmark(genreMark));
    settle();
    EXPECT_EQ(titles(dm().qGenreBook), QStringList({"451° по Фаренгейту"}));
}

// Each list filters by its userid parameter: user 1 and user 2 see only their own book, and the
// guest sees none.
TEST_F(DMLibraryTest, HistoryAndFavouritesListTheUsersOwnBooks)
{
    markRead(db(), 1, robot);
    markFavourite(db(), 1, caves);
    markRead(db(), 2, picnic);
    markFavourite(db(), 2, beetle);
    openLibrary();
    struct Case
    {
        data::DataSet *list;
        int user;
        QStringList titles;
    };
    const Case cases[] = {
        {&dm().qHistory, 1, {"Я, робот"}},
        {&dm().qFavorits, 1, {"Стальные пещеры"}},
        {&dm().qHistory, 2, {"Пикник на обочине"}},
        {&dm().qFavorits, 2, {"Жук в муравейнике"}},
        {&dm().qHistory, 0, {}},
        {&dm().qFavorits, 0, {}},
    };
    // Each case closes the list, sets the parameter and opens it again, so the new user id is
    // applied.
    for (const Case &c : cases) {
        c.list->close();
        c.list->setParam("userid", c.user);
        c.list->open();
        EXPECT_EQ(titles(*c.list), c.titles) << c.list->sql().toStdString() << " user " << c.user;
    }
    dm().qHistory.close();
    dm().qHistory.setParam("userid", 1);
    dm().qHistory.open();
    // The history row also carries the read date and the book's file name, built from its id.
    EXPECT_EQ(dm().qHistory.field("DATEREAD").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(dm().qHistory.field("FILENAME").toString(),
              QStringLiteral("books/%1.fb2.zip").arg(robot));
}

// The note and the citation share ID 7. An edit or delete keyed on ID alone against the wrong
// table would show up in NOTES.
TEST_F(DMLibraryTest, OwnCitationsChangeOnlyTheCitationsTable)
{
    // A note and a citation with the same key: a change meant for one must not reach the other.
    for (const char *table : {"NOTES", "CITATE"})
        runSql(db(),
               QStringLiteral("INSERT INTO %1 (ID, USERID, BOOKID, NOTES, USERNAME) "
                              "VALUES (7, 1, :B, 'text', 'owner')")
                   .arg(table),
               {{"B", robot}});
    openLibrary();
    data::DataSet &own = dm().qOwnCitate;
    own.setParam("userid", 1);
    own.open();
    ASSERT_EQ(own.recordCount(), 1);
    own.edit();
    own.setField("NOTES", "edited");
    own.post();
    EXPECT_EQ(lines(db(), "SELECT NOTES FROM CITATE"), Lines{"edited"});
    EXPECT_EQ(lines(db(), "SELECT NOTES FROM NOTES"), Lines{"text"});

    // Deleting empties both the dataset and the CITATE table, while the note with the same key
    // survives.
    own.remove();
    EXPECT_TRUE(own.isEmpty());
    EXPECT_EQ(rowCount(db(), "CITATE"), 0);
    EXPECT_EQ(lines(db(), "SELECT ID, NOTES FROM NOTES"), Lines{"7|text"});
}

// append takes the key from GEN_USERS_ID at once, so the generator already reads 2 before post.
TEST_F(DMLibraryTest, ANewUserTakesItsKeyFromTheGeneratorWhenAppendedAndIsCommittedOnPost)
{
    openLibrary();
    data::DataSet &users = dm().qUsers;
    ASSERT_TRUE(users.isOpen());
    EXPECT_EQ(column(users, "USERNAME"), QStringList({"owner"}));
    users.append();
    EXPECT_EQ(users.field("USERID").toInt(), 2);
    EXPECT_EQ(generatorValue(db(), "GEN_USERS_ID"), 2);
    users.setField("USERNAME", "reader");
    users.setField("OWNER", 0);
    users.setField("CANEDIT", 1);
    users.post();
    // Seen by another connection: committed.
    EXPECT_EQ(lines(db(), "SELECT USERID, USERNAME, OWNER, CANEDIT FROM USERS ORDER BY USERID"),
              (Lines{"1|owner|1|1", "2|reader|0|1"}));

    users.edit();
    users.setField("CANEDIT", 0);
    users.post();
    EXPECT_EQ(scalar(db(), "SELECT CANEDIT FROM USERS WHERE USERID = 2").toInt(), 0);
    users.remove();
    EXPECT_EQ(rowCount(db(), "USERS"), 1);
}

// The portal is a separate database reached through PortalPath, with dialect 1 and UTF8. A second
// connection checks that every post and remove is committed.
TEST_F(DMLibraryTest, PortalRowsAreCommittedOnInsertEditAndDelete)
{
    DMLibrary = new TDMLibrary;
    dm().ConnectPortal();
    data::DataSet &portal = dm().UpdPortal;
    portal.open();
    fb::Database other;
    fb::ConnectParams params;
    params.database = TDMLibrary::PortalPath();
    params.dialect = 1;
    params.charset = fb::Charset::Utf8;
    other.attach(params);
    const auto rows = [&] {
        return lines(other, "SELECT ID, NOTE, BASE_PATH, DATE_CREATE FROM TBL_PORTAL ORDER BY ID");
    };
    // Row 1 is the entry the portal database comes with, pointing at the default library under the
    // home folder.
    const std::string shipped = "1|База по умолчанию|"
                                + homePath("Library/library.fdb").toStdString()
                                + "|2005-04-19T00:00:00.000";
    ASSERT_EQ(rows(), Lines{shipped});

    portal.append();
    // The appended row takes ID 2 as soon as it is appended, before any field is set.
    EXPECT_EQ(portal.field("ID").toInt(), 2);
    portal.setField("NOTE", "Новая");
    portal.setField("BASE_PATH", "srv:/data/книги.fdb");
    portal.setField("DATE_CREATE", QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    portal.post();
    EXPECT_EQ(rows(), (Lines{shipped, "2|Новая|srv:/data/книги.fdb|2024-05-06T00:00:00.000"}));

    portal.edit();
    portal.setField("BASE_PATH", "/data/other.fdb");
    portal.post();
    EXPECT_EQ(rows(), (Lines{shipped, "2|Новая|/data/other.fdb|2024-05-06T00:00:00.000"}));

    // Removing row 1 leaves only the row added by the test.
    ASSERT_TRUE(portal.locate("ID", 1));
    portal.remove();
    EXPECT_EQ(rows(), (Lines{"2|Новая|/data/other.fdb|2024-05-06T00:00:00.000"}));
}

} // namespace
