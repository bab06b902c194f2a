// Notes, citations and grades of a library: the pages built from every user's entries, the markup
// an entry may keep, the own lists of a user and of an owner, deleting, and anonymous grades.
#include "LibraryContent.h"
#include "OpenLibraryFixture.h"
#include "support/SqlTestHelpers.h"

#include "database/NotesMarkup.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Kind = TBaseWork::TextKind;

// One row of the markup table: the text a user types into a note and the markup NoteMarkup must
// return for it, both as UTF-8 literals that the test decodes with fromUtf8 before the call.
struct MarkupCase
{
    const char *typed;
    const char *shown;
};

// Holds no state of its own; it exists so that TEST_P can read each MarkupCase row through
// GetParam.
class NoteMarkupTest : public ::testing::TestWithParam<MarkupCase>
{};

TEST_P(NoteMarkupTest, KeepsTheFormattingTagsAndNothingElse)
{
    // Both sides are compared as std::string, so a failure prints readable text; the Cyrillic row
    // relies on toStdString giving UTF-8.
    EXPECT_EQ(NoteMarkup(QString::fromUtf8(GetParam().typed)).toStdString(), GetParam().shown);
}

// Together the rows fix the rule: b, i, u, br, p and font survive with lowercased names, and font
// keeps only color in double quotes; other tags vanish but their inner text stays; open tags are
// closed innermost first; bare <, > and " are escaped, and & is escaped unless it starts an entity
// of the kinds shown.
INSTANTIATE_TEST_SUITE_P(
    Entries, NoteMarkupTest,
    ::testing::Values(
        MarkupCase{"Plain words", "Plain words"},
        MarkupCase{"<b>bold</b> and <I>italic</I>", "<b>bold</b> and <i>italic</i>"},
        // A tag left open is closed at the end of its entry.
        MarkupCase{"<b>bold from here on", "<b>bold from here on</b>"},
        MarkupCase{"<b><i>both</b> plain", "<b><i>both</i></b> plain"},
        MarkupCase{"stray</b> close", "stray close"},
        MarkupCase{"line<br/>break<BR>again", "line<br>break<br>again"},
        MarkupCase{"<p onclick=\"run()\">para", "<p>para</p>"},
        MarkupCase{"<font color=\"red\" face=\"x\" onmouseover=\"y\">red</font>",
                   "<font color=\"red\">red</font>"},
        MarkupCase{"<font color='#a0b0c0'>grey</font>", "<font color=\"#a0b0c0\">grey</font>"},
        MarkupCase{"<font style=\"x\">none</font>", "<font>none</font>"},
        MarkupCase{"<script>alert(1)</script>after", "alert(1)after"},
        MarkupCase{"<img src=\"file:///etc/passwd\">pic", "pic"},
        MarkupCase{"<a href=\"http://example.com/\">link</a>", "link"},
        MarkupCase{"<style>body{}</style>x", "body{}x"},
        MarkupCase{"1 < 2 > 0 \"q\"", "1 &lt; 2 &gt; 0 &quot;q&quot;"},
        MarkupCase{"Tom & Jerry &amp; &nbsp; &#169; &#x263A; &bogus", "Tom &amp; Jerry &amp; &nbsp; &#169; &#x263A; &amp;bogus"},
        MarkupCase{"Заметка <u>подчёркнута</u>", "Заметка <u>подчёркнута</u>"}));

// Each test gets a new library holding two books and a second user, and starts logged in as user
// 1, the owner.
class NotesPagesTest : public OpenLibraryFixture
{
protected:
    NotesPagesTest()
    {
        openLibrary();
        // The insert gives no userid, so the key the database assigned is read back for the tests
        // to use.
        runSql(db(), "insert into users (username, owner, pass, canedit) values ('reader', 0, '', 0)");
        readerId = scalar(db(), "select userid from users where username = 'reader'").toInt();
        // Book rows are built from a title, a list of last and first names, two empty strings and
        // a genre list; the grade test later locates this book through its author's last name,
        // Hanna.
        book = addBook(db(), {"Tom & Jerry <script>", {{"Hanna", "William"}}, "", "", {"sf"}});
        otherBook = addBook(db(), {"Солярис", {{"Лем", "Станислав"}}, "", "", {"sf"}});
        // AddText, OpenOwnTexts and DeleteOwnText read the App fields that logIn sets, so every
        // test starts as this user until it logs in as another.
        logIn(1, "owner", 1);
    }

    static void logIn(int userId, const QString &name, int owner)
    {
        // Only the three App fields change; the shown code checks nothing against the users table.
        App->CurrentUserId = userId;
        App->CurrentUserName = name;
        App->CurrentUserOwner = owner;
    }

    static QStringList ownTexts(data::DataSet &own)
    {
        QStringList texts;
        // Walking from first to eof moves the data set's cursor, so callers that locate a row must
        // do it after this call.
        for (own.first(); !own.eof(); own.next())
            texts << own.field("USERNAME").toString().trimmed() + ":" + own.field("NOTES").toString().trimmed();
        // Trimming drops the "\r\n" that AddText appends and any padding in the name, and sorting
        // makes the comparison independent of row order.
        texts.sort();
        return texts;
    }

    int readerId = 0;
    int book = 0;
    int otherBook = 0;
};

TEST_F(NotesPagesTest, ABookWithoutEntriesIsAnEmptyWhitePage)
{
    // With no rows, each page is the white body element alone.
    EXPECT_EQ(BaseWork->ShowNotes(book), "<body bgcolor=\"white\"></body>");
    EXPECT_EQ(BaseWork->ShowCitations(book), "<body bgcolor=\"white\"></body>");
}

TEST_F(NotesPagesTest, ThePageShowsEveryUsersEntriesWithTheirNamesTrimmedAndDates)
{
    // The name is padded with spaces and the <b> is left open, to show that the page trims the
    // name and closes the tag.
    runSql(db(),
           "insert into notes (userid, bookid, notes, username, datenotes) values "
           "(1, :book, 'First <b>note', 'owner   ', :written)",
           {{"book", book}, {"written", QDateTime(QDate(2024, 3, 5), QTime(14, 30))}});
    // The note goes through the note markup rule (the img goes, & becomes &amp;), while the user
    // name is escaped whole, so its <i> appears as text.
    runSql(db(),
           "insert into notes (userid, bookid, notes, username, datenotes) values "
           "(:reader, :book, '<img src=\"x.png\">Second & last', '<i>reader</i>', :written)",
           {{"reader", readerId}, {"book", book}, {"written", QDateTime(QDate(2024, 3, 6), QTime(9, 0))}});
    // Dates are shown in the default locale's short format, so the expected text is built the same
    // way rather than fixed.
    const QLocale locale;
    const QString first = locale.toString(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QLocale::ShortFormat);
    const QString second = locale.toString(QDateTime(QDate(2024, 3, 6), QTime(9, 0)), QLocale::ShortFormat);
    // Each entry is a div holding the italic note, a break, the bold name, two non-breaking spaces
    // and the italic date, followed by an hr; the earlier entry comes first here.
    EXPECT_EQ(BaseWork->ShowNotes(book).toStdString(),
              ("<body bgcolor=\"white\">"
               "<div><i>First <b>note</b></i><br><b>owner</b>&nbsp;&nbsp;<i>" + first + "</i><br></div><hr>"
               "<div><i>Second &amp; last</i><br><b>&lt;i&gt;reader&lt;/i&gt;</b>&nbsp;&nbsp;<i>" + second
               + "</i><br></div><hr>"
               "</body>").toStdString());
    // The other book and the citations have none of them.
    EXPECT_EQ(BaseWork->ShowNotes(otherBook), "<body bgcolor=\"white\"></body>");
    // Citations live in their own table, citate, so the notes rows never show on that page.
    EXPECT_EQ(BaseWork->ShowCitations(book), "<body bgcolor=\"white\"></body>");
}

TEST_F(NotesPagesTest, AnEntryIsStoredLineByLineForTheCurrentUserAtTheCurrentTime)
{
    // One second of slack on each side lets the stored time be checked against the clock without
    // an exact match.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    logIn(readerId, "reader", 0);
    // Every line of the memo ends with \r\n, the last one too: "one\ntwo\nthree" is stored as
    // "one\r\ntwo\r\nthree\r\n".
    BaseWork->AddText(Kind::Notes, book, "one\ntwo\nthree");
    BaseWork->AddText(Kind::Citations, book, "");
    EXPECT_EQ(lines(db(), "select userid, bookid, notes, username from notes"),
              (Lines{std::to_string(readerId) + "|" + std::to_string(book) + "|one\r\ntwo\r\nthree\r\n|reader"}));
    // An empty memo stores an empty entry.
    EXPECT_EQ(lines(db(), "select userid, bookid, notes, username from citate"),
              (Lines{std::to_string(readerId) + "|" + std::to_string(book) + "||reader"}));
    const QDateTime written = scalar(db(), "select datenotes from notes").toDateTime();
    EXPECT_GE(written, before);
    EXPECT_LE(written, QDateTime::currentDateTime().addSecs(1));
    // An empty citation still yields an entry: an empty italic note followed by the user's name.
    EXPECT_TRUE(BaseWork->ShowCitations(book).contains("<div><i></i><br><b>reader</b>"));
}

TEST_F(NotesPagesTest, AUserListsOwnEntriesOfEveryBookAndAnOwnerEveryonesAndEachDeletesAtOnce)
{
    // Still logged in as the owner, so this note belongs to user 1.
    BaseWork->AddText(Kind::Notes, book, "owner's");
    logIn(readerId, "reader", 0);
    BaseWork->AddText(Kind::Notes, book, "reader's first");
    BaseWork->AddText(Kind::Notes, otherBook, "reader's second");
    BaseWork->AddText(Kind::Citations, book, "a citation");

    // As the reader, the list holds only the reader's own notes, from both books, and not the
    // owner's.
    data::DataSet &own = BaseWork->OpenOwnTexts(Kind::Notes);
    EXPECT_EQ(ownTexts(own), (QStringList{"reader:reader's first", "reader:reader's second"}));
    // locate needs the stored text with its trailing \r\n; DeleteOwnText then removes the row the
    // list is on.
    ASSERT_TRUE(own.locate("NOTES", "reader's first\r\n"));
    BaseWork->DeleteOwnText(Kind::Notes);
    // Three notes were written, so one removed leaves 2.
    EXPECT_EQ(rowCount(db(), "notes"), 2);
    EXPECT_FALSE(BaseWork->ShowNotes(book).contains("reader's first"));
    EXPECT_EQ(ownTexts(BaseWork->OpenOwnTexts(Kind::Citations)), (QStringList{"reader:a citation"}));

    logIn(1, "owner", 1);
    // As an owner, the list holds every user's notes.
    EXPECT_EQ(ownTexts(BaseWork->OpenOwnTexts(Kind::Notes)), (QStringList{"owner:owner's", "reader:reader's second"}));
    // Each call removes one row, the current one, so two calls empty a list of two.
    BaseWork->DeleteOwnText(Kind::Notes);
    BaseWork->DeleteOwnText(Kind::Notes);
    EXPECT_EQ(rowCount(db(), "notes"), 0);
    // An empty list has nothing to delete.
    BaseWork->DeleteOwnText(Kind::Notes);
    // Deleting notes never touches the citate table, so the reader's citation stays.
    EXPECT_EQ(rowCount(db(), "citate"), 1);

    // User id 0 with no name gets no open list.
    logIn(0, "", 0);
    EXPECT_FALSE(BaseWork->OpenOwnTexts(Kind::Notes).isOpen());
}

TEST_F(NotesPagesTest, GradesAreAnonymousRowsFromOneToFiveAndTheBookListsShowTheirAverage)
{
    // Three grades on one book: (5 + 3 + 1) / 3 = 3, the average checked below.
    BaseWork->Vote(book, 5);
    BaseWork->Vote(book, 3);
    BaseWork->Vote(book, 1);
    EXPECT_EQ(lines(db(), "select bookid, point from grade order by point"),
              (Lines{std::to_string(book) + "|1", std::to_string(book) + "|3", std::to_string(book) + "|5"}));
    for (int wrong : {0, 6, -1})
        EXPECT_THROW(BaseWork->Vote(book, wrong), std::invalid_argument) << wrong;
    EXPECT_EQ(rowCount(db(), "grade"), 3);

    // Reopening qAuthors lets it read the new grades; locating the author makes qBooks follow as
    // its detail, and settle and flushPendingDetail let that refresh finish before avrg is read.
    dm().qAuthors.close();
    dm().qAuthors.open();
    settle();
    ASSERT_TRUE(dm().qAuthors.locate("LASTNAME", "Hanna"));
    settle();
    dm().qBooks.flushPendingDetail();
    ASSERT_TRUE(dm().qBooks.isOpen());
    EXPECT_EQ(dm().qBooks.field("avrg").toInt(), 3);
}

TEST_F(NotesPagesTest, TheGradingLinesShowTheBookAsText)
{
    // The author's name is trimmed, and both strings are escaped; the author is shown in italics
    // and the title in bold maroon.
    EXPECT_EQ(TBaseWork::VoteInfo("  Hanna <William> ", "Tom & Jerry <script>"),
              "<i>Hanna &lt;William&gt;</i><br>\n<b><font color=\"maroon\">Tom &amp; Jerry &lt;script&gt;</font></b>\n");
}

} // namespace
