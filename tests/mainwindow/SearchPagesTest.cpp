// Search, news, refresh, the lists of the Search results page and the alphabet panel, driven
// through the main window on a library with real books.
#include "BookWindowFixture.h"

#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "mainwindow/PLabel.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using Kind = testsupport::ScriptedPrompter::Kind;

namespace {

// Six books: three by Petrov (two of them in the "Rails" series, with numbers 2 and 1), one by
// Sidorova, and two by Cyrillic-named authors. That makes four authors, and these counts are what
// the tests below expect.
const QList<SampleBook> Shelf = {
    {"Night Train", "Ivan", "Petrov", "Rails", 2},
    {"Day Train", "Ivan", "Petrov", "Rails", 1},
    {"Tom's Lone Star", "Ivan", "Petrov"},
    {"Winter Tale", "Anna", "Sidorova", "Seasons", 1},
    {"Зимняя Сказка", "Пётр", "Петров", "Времена Года", 1},
    {"Белые Ночи", "Фёдор", "Достоевский"},
};

// Starts every test on a window that holds `Shelf` and has the alphabet panel built from the
// shipped alphabet file; the helpers drive the search panel, the news page and the alphabet tabs
// as a user would.
class SearchPagesTest : public BookWindowTest
{
protected:
    void SetUp() override
    {
        // The alphabet file is copied from the source tree into the fixture's folder before the
        // window starts, so the panel shows the shipped tabs ("*", "А", …) that the alphabet test
        // checks.
        const QString abc = QStringLiteral(SHELVISTA_SOURCE_DIR "/resources/Language/Abc.txt");
        QFile file(abc);
        // An assertion in SetUp ends the test before the window starts when the source file cannot
        // be read.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        writeFile("Language/Abc.txt", file.readAll());
        startWithBooks(Shelf);
    }

    TDMLibrary &dm() { return *DMLibrary; }

    // Types the text into the search panel and presses Enter.
    void search(const QString &text)
    {
        // "MiSearch" is a toggle: triggering it while the panel is showing would hide the panel,
        // so it is triggered only when the panel is hidden.
        if (!window->pnSearch1->isVisible())
            window->Command("MiSearch")->trigger();
        window->EdtSearch->setText(text);
        QTest::keyClick(window->EdtSearch, Qt::Key_Return);
        settle();
    }

    // The titles of the list on the results page, in the order that `qSearch` holds them.
    QStringList found() { return column(dm().qSearch, "bookname"); }

    // Looked up on each call, so it stays correct whatever the tab widget's order is at that
    // moment.
    int searchTab() const { return window->PageMain->indexOf(window->TabSearch); }

    // `range` is a button id in `RgNewRange`. An invalid (default) date leaves its edit as it was,
    // so the preset ranges need no dates.
    void showNews(int range, QDate from = {}, QDate to = {})
    {
        window->RgNewRange->button(range)->setChecked(true);
        if (from.isValid())
            window->EdtNewsFrom->setDate(from);
        if (to.isValid())
            window->EdtNewsTo->setDate(to);
        window->BtnShowNews->click();
        settle();
    }

    PLabel *tab(const QString &text)
    {
        // Labels are matched by their whole text, so "PQR" does not match a tab that reads "P".
        for (PLabel *label : window->pnABCPanel->findChildren<PLabel *>())
            if (label->text() == text)
                return label;
        // `ADD_FAILURE` records the miss without ending the test; the null return lets the caller
        // stop instead.
        ADD_FAILURE() << "no tab " << text.toStdString();
        return nullptr;
    }

    void clickTab(const QString &text)
    {
        PLabel *label = tab(text);
        // Inside this void helper the assertion returns only from `clickTab`, so a missing tab
        // skips the click and the rest of the test still runs.
        ASSERT_TRUE(label);
        QTest::mouseClick(label, Qt::LeftButton);
        settle();
    }
};

TEST_F(SearchPagesTest, AWordFindsBooksByTitleByAuthorAndInCyrillic)
{
    // The results tab stays hidden until something has been found.
    EXPECT_FALSE(window->PageMain->isTabVisible(searchTab()));
    search("TRAIN");
    EXPECT_EQ(found(), QStringList({"Day Train", "Night Train"}));
    EXPECT_TRUE(window->PageMain->isTabVisible(searchTab()));
    EXPECT_EQ(window->PageMain->currentWidget(), window->TabSearch);
    EXPECT_EQ(window->PageMain->tabText(searchTab()), "Search results");
    // Panel 3 is the grid of the results page, and it shows the same two rows as `qSearch`.
    EXPECT_EQ(window->BookPanel(3)->Grid->model()->rowCount(), 2);

    // A last name matches as well as a title: all three of Petrov's books come back.
    search("PETROV");
    EXPECT_EQ(found(), QStringList({"Tom's Lone Star", "Day Train", "Night Train"}));
    // Cyrillic text is upper-cased by the database as it is in the edit.
    search("ЗИМНЯЯ");
    EXPECT_EQ(found(), QStringList{"Зимняя Сказка"});
    search("ВРЕМЕНА");
    EXPECT_EQ(found(), QStringList{"Зимняя Сказка"});
    EXPECT_TRUE(prompter.shown().empty());

    // What is typed is shown upper-cased.
    window->EdtSearch->clear();
    // The typed lower-case letters reach the edit upper-cased; Return is pressed without `settle`,
    // and the list is already filled afterwards.
    QTest::keyClicks(window->EdtSearch, "tale");
    EXPECT_EQ(window->EdtSearch->text(), "TALE");
    QTest::keyClick(window->EdtSearch, Qt::Key_Return);
    EXPECT_EQ(found(), QStringList{"Winter Tale"});
}

TEST_F(SearchPagesTest, AnyCaseOfCyrillicWithYoMatchesAndPercentAndUnderscoreAreWildcards)
{
    // Text that did not come through the edit is compared upper-cased all the same.
    const struct {
        QString text;
        QStringList titles;
    } cases[] = {
        {QString::fromUtf8("фёдор"), {QString::fromUtf8("Белые Ночи")}},
        {QString::fromUtf8("ФЁДОР"), {QString::fromUtf8("Белые Ночи")}},
        {QString::fromUtf8("пётр"), {QString::fromUtf8("Зимняя Сказка")}},
        {"n%train", {"Night Train"}},
        {"_ay train", {"Day Train"}},
        {QString::fromUtf8("белые_ночи"), {QString::fromUtf8("Белые Ночи")}},
        // A match takes one column: the author of one and the title of the other are not one.
        {"petrov%train", {}},
        {"petrov_", {}},
        {QString("petrov") + QChar(1) + "tom", {}},
    };
    for (const auto &c : cases) {
        // An empty list of titles means `Search` must report NothingFound rather than Found.
        const auto expected = c.titles.isEmpty() ? TBaseWork::ListOutcome::NothingFound : TBaseWork::ListOutcome::Found;
        // `Search` is called on `BaseWork` directly, so the text skips the edit's upper-casing;
        // lower-case input shows that the comparison itself ignores case.
        EXPECT_EQ(BaseWork->Search(c.text), expected) << c.text.toStdString();
        EXPECT_EQ(found(), c.titles) << c.text.toStdString();
    }
}

// Each hostile text must come back as a plain "Nothing found" message, with no error and no change
// to the data.
TEST_F(SearchPagesTest, QuotesAndSqlInTheTextAreSearchedForAsTheyStand)
{
    search("TOM'S");
    EXPECT_EQ(found(), QStringList{"Tom's Lone Star"});

    // Five texts: quotes that would close an SQL literal, statements that would widen or delete,
    // and a 400-character string.
    for (const QString &text : {QString("' OR 1=1 --"), QString("%' OR '1'='1"), QString("'; DELETE FROM BOOK; --"),
                               QString("\" OR \"\"=\""), QString(400, u'X')}) {
        search(text);
        EXPECT_TRUE(found().isEmpty()) << text.toStdString();
        // The page was opened by the "TOM'S" search, and a search that finds nothing leaves it in
        // place.
        EXPECT_TRUE(window->PageMain->isTabVisible(searchTab())) << "the page stays";
    }
    // Exactly one "Nothing found" for each of the five texts, so none of them failed in another
    // way.
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList(5, "Nothing found"));
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty()) << prompter.texts(Kind::Error).join("\n").toStdString();
    // Nothing was changed: every book is still there.
    search("A");
    // "A" appears in each Latin title ("Train", "Star", "Tale") and none of the Cyrillic ones, so
    // all four Latin books are found, which shows that nothing was deleted.
    EXPECT_EQ(found().size(), 4);
    EXPECT_EQ(column(dm().qAuthors, "lastname").size(), 4);
}

TEST_F(SearchPagesTest, ABlankTextAsksForAWordAndNothingFoundKeepsThePages)
{
    // Spaces alone count as blank: the user is asked for a word, `qSearch` is never opened and the
    // page stays hidden.
    search("   ");
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList{"Enter word or phrase for search"});
    EXPECT_FALSE(dm().qSearch.isOpen());
    EXPECT_FALSE(window->PageMain->isTabVisible(searchTab()));

    // A search that finds nothing does not reveal the results tab and does not leave the authors
    // page.
    search("NO SUCH BOOK");
    EXPECT_EQ(prompter.texts(Kind::Message).last(), "Nothing found");
    EXPECT_FALSE(window->PageMain->isTabVisible(searchTab()));
    EXPECT_EQ(window->PageMain->currentWidget(), window->TabAuto);

    // "Search..." is a toggle: the panel hides again.
    window->Command("MiSearch")->trigger();
    EXPECT_FALSE(window->pnSearch1->isVisible());
    EXPECT_FALSE(window->Command("MiSearch")->isChecked());
}

TEST_F(SearchPagesTest, KeywordsAndLaterEditsAreFoundAndTheResultsSortByTheirColumns)
{
    // Changes made by any connection after the import: a keyword, a new title, a deleted book.
    runOnLibrary("update book set keywords = :k where bookname = 'Winter Tale'", {{"k", QString::fromUtf8("дракон, зима")}});
    runOnLibrary("update book set bookname = 'Night Express' where bookname = 'Night Train'");
    runOnLibrary("execute procedure delbook(:id)", {{"id", bookId(QString::fromUtf8("Белые Ночи"))}});

    search(QString::fromUtf8("ДРАКОН"));
    EXPECT_EQ(found(), QStringList{"Winter Tale"});
    search("TRAIN");
    EXPECT_EQ(found(), QStringList{"Day Train"});
    search("EXPRESS");
    EXPECT_EQ(found(), QStringList{"Night Express"});
    EXPECT_EQ(BaseWork->Search(QString::fromUtf8("НОЧИ")), TBaseWork::ListOutcome::NothingFound);

    // The grid's order names BOOK's columns, which stay unambiguous beside the search table.
    search("PETROV");
    EXPECT_EQ(found(), QStringList({"Tom's Lone Star", "Day Train", "Night Express"}));
    QHeaderView *header = window->BookPanel(3)->Grid->horizontalHeader();
    const auto clickTitle = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
        settle();
    };
    // Section indexes in the grid's header, so the clicks land on the title and the series-number
    // columns.
    const int book = 3, number = 5; // after the two icon columns and "Author(s)"
    clickTitle(book);
    // The sort appears as the last line of `qSearch`'s statement, naming BOOK's `bookname` column.
    EXPECT_EQ(dm().qSearch.lines().last(), " ORDER BY bookname");
    EXPECT_EQ(found(), QStringList({"Day Train", "Night Express", "Tom's Lone Star"}));
    // The order chosen in the header lasts into the next search.
    search("PETROV");
    EXPECT_EQ(found(), QStringList({"Day Train", "Night Express", "Tom's Lone Star"}));

    // An order on the series number alone: the next search sorts the found books in the search
    // table, before their rows are read, and leaves the statement's own order line blank.
    clickTitle(number);
    clickTitle(number);
    EXPECT_EQ(found(), QStringList({"Night Express", "Day Train", "Tom's Lone Star"}));
    search("PETROV");
    EXPECT_EQ(found(), QStringList({"Night Express", "Day Train", "Tom's Lone Star"}));
    EXPECT_TRUE(dm().qSearch.lines().last().trimmed().isEmpty());
    // The reading plan's list, which has no search table to sort first, takes the same order.
    BaseWork->ShowReadingPlan();
    EXPECT_EQ(dm().qSearch.lines().last(), " ORDER BY seqnumber DESC ");
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SearchPagesTest, NewsListsTheBooksOfThePeriodOncePerAuthor)
{
    // These three books are dated 20, 200 and 900 days back; the other three keep today's import
    // date.
    runOnLibrary("update book set datein = dateadd(-20 day to current_timestamp) where bookname = 'Night Train'");
    runOnLibrary("update book set datein = dateadd(-200 day to current_timestamp) where bookname = 'Day Train'");
    runOnLibrary("update book set datein = dateadd(-900 day to current_timestamp) where bookname = 'Winter Tale'");
    // A second author of "Белые Ночи": the book is listed once for each.
    runOnLibrary("insert into book_autor (bookid, autorid) select b.bookid, a.autorid from book b, autor a "
                 "where b.bookname = 'Белые Ночи' and a.lastname = 'Петров'");
    window->PageMain->setCurrentWidget(window->TeTabSheet5);
    const QStringList today = {"Tom's Lone Star", "Белые Ночи", "Белые Ночи", "Зимняя Сказка"};

    // Last week holds only the books from today; the list is sorted because only which books
    // appear is checked here.
    showNews(TBaseWork::LastWeek);
    QStringList news = column(dm().qNews, "bookname");
    news.sort();
    EXPECT_EQ(news, today);
    // The last month adds Night Train (20 days), which makes five, and it comes first because it
    // is the oldest.
    showNews(TBaseWork::LastMonth);
    EXPECT_EQ(column(dm().qNews, "bookname").size(), 5);
    EXPECT_EQ(column(dm().qNews, "bookname").first(), "Night Train") << "the oldest first";
    // The last year adds Day Train (200 days), which makes six; Winter Tale, at 900 days, stays
    // out.
    showNews(TBaseWork::LastYear);
    EXPECT_EQ(column(dm().qNews, "bookname").size(), 6);

    const QDate now = QDate::currentDate();
    // Only Night Train, at 20 days, lies between 30 and 10 days back.
    showNews(TBaseWork::CustomPeriod, now.addDays(-30), now.addDays(-10));
    EXPECT_EQ(column(dm().qNews, "bookname"), QStringList{"Night Train"});
    // The dates in the other order give the same books.
    showNews(TBaseWork::CustomPeriod, now.addDays(-10), now.addDays(-30));
    EXPECT_EQ(column(dm().qNews, "bookname"), QStringList{"Night Train"});
    // A period of one day, today, gives the four rows from today, and panel 4's grid shows the
    // same number.
    showNews(TBaseWork::CustomPeriod, now, now);
    EXPECT_EQ(column(dm().qNews, "bookname").size(), 4);
    EXPECT_EQ(window->BookPanel(4)->Grid->model()->rowCount(), 4);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SearchPagesTest, RefreshKeepsTheAuthorTheSequenceAndTheBookRow)
{
    clickRow(window->DBGridEh1, "lastname", "Petrov");
    settle();
    dm().qBooks.setRecNo(3);
    // Another program adds an author that sorts first, and a book of Petrov's that sorts before
    // the current one: the lists come back to the same author and the same book.
    runOnLibrary("insert into autor (autorid, lastname, firstname) values (900, 'Aaronov', 'Adam')");
    runOnLibrary("insert into book (bookid, bookname) values (900, 'Loose Leaf')");
    runOnLibrary("insert into book_autor (bookid, autorid) select 900, autorid from autor"
                 " where lastname = 'Petrov'");
    // "TeSpeedButton5" is the Refresh command.
    window->Command("TeSpeedButton5")->trigger();
    settle();
    EXPECT_EQ(column(dm().qAuthors, "lastname").first(), "Aaronov");
    EXPECT_EQ(dm().qAuthors.field("lastname").toString().trimmed(), "Petrov");
    EXPECT_EQ(column(dm().qBooks, "bookname").first(), "Loose Leaf");
    EXPECT_EQ(dm().qBooks.field("bookname").toString().trimmed(), "Night Train");
    // Night Train was at row 3; with Loose Leaf above it, it is found again at row 4, which shows
    // that refresh looks the book up rather than keeping its row number.
    EXPECT_EQ(dm().qBooks.recNo(), 4);

    showPage(1);
    clickRow(window->DBGridEh4, "sequence", "Rails");
    settle();
    // The second book of the "Rails" series must still be the current one after the refresh.
    dm().qSeqBook.setRecNo(2);
    window->Command("TeSpeedButton5")->trigger();
    settle();
    EXPECT_EQ(dm().qSeq.field("sequence").toString().trimmed(), "Rails");
    EXPECT_EQ(dm().qSeqBook.recNo(), 2);

    showPage(2);
    // The last genre group is picked so that a refresh which went back to the first row would fail
    // the check.
    dm().qGrGenre.last();
    settle();
    const int group = dm().qGrGenre.recNo();
    window->Command("TeSpeedButton5")->trigger();
    settle();
    EXPECT_EQ(dm().qGrGenre.recNo(), group);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SearchPagesTest, AlphabetTabsFromTheFileFilterTheAuthors)
{
    PLabel *first = window->pnABCPanel->findChild<PLabel *>("lab0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), "*");
    // Tabs are laid out left to right from x = 2, with 2 pixels between one tab's right edge and
    // the next tab.
    EXPECT_EQ(first->x(), 2);
    PLabel *second = window->pnABCPanel->findChild<PLabel *>("lab1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "А");
    EXPECT_EQ(second->x(), first->x() + first->width() + 2);

    clickTab("П");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"Петров"});
    // "cnt" counts an author's books: Петров has one.
    EXPECT_EQ(column(dm().qAuthors, "cnt"), QStringList{"1"});
    clickTab("Д");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"Достоевский"});
    // A Latin tab of several letters lists the names beginning with any of them.
    clickTab("PQR");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"Petrov"});
    // Petrov has three books, and the book grid follows the single author left in the list.
    EXPECT_EQ(column(dm().qAuthors, "cnt"), QStringList{"3"});
    settle();
    EXPECT_EQ(column(dm().qBooks, "bookname").size(), 3) << "the books follow the filtered author";
    clickTab("STU");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"Sidorova"});
    // "*" removes the filter and brings back all four authors.
    clickTab("*");
    EXPECT_EQ(column(dm().qAuthors, "lastname").size(), 4);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SearchPagesTest, TheAlphabetPanelIsRebuiltFromItsFileAndATabMayHoldAQuote)
{
    // The new file holds three tabs, one of them "O'" with a quote in it and one of them "*".
    writeFile("Language/Abc.txt", "[AuthorAlphTabs]\n1=O'\n2=*\n3=P\n");
    // In SQL the doubled quote stores the name O'Brien.
    runOnLibrary("insert into autor (autorid, lastname, firstname) values (901, 'O''Brien', 'Flann')");
    window->BuildAlphabetPanel();
    const QList<PLabel *> labels = window->pnABCPanel->findChildren<PLabel *>();
    // Rebuilding replaces the tabs instead of adding to them.
    ASSERT_EQ(labels.size(), 3) << "no tab of the old file is left";
    EXPECT_EQ(window->pnABCPanel->findChild<PLabel *>("lab0")->text(), "O'");
    EXPECT_EQ(window->pnABCPanel->findChild<PLabel *>("lab2")->text(), "P");

    // Each letter of the tab is a prefix of its own: "O" or "'".
    clickTab("O'");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"O'Brien"});
    // O'Brien was inserted without books, so the count is 0.
    EXPECT_EQ(column(dm().qAuthors, "cnt"), QStringList{"0"});
    clickTab("P");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"Petrov"});
}

TEST_F(SearchPagesTest, AnInstalledProgramTakesTheAlphabetFromItsSharedFiles)
{
    // The shipped files of an installed program lie apart from the folder it writes to, which
    // holds an alphabet file of its own here.
    QTemporaryDir shared;
    ASSERT_TRUE(QDir().mkpath(shared.filePath("Language")));
    QFile abc(shared.filePath("Language/Abc.txt"));
    ASSERT_TRUE(abc.open(QIODevice::WriteOnly));
    abc.write("[AuthorAlphTabs]\n1=P\n2=S\n");
    abc.close();
    // The folder the program writes to still holds the shipped file from SetUp; the two tabs found
    // show that the panel was read from the shared folder instead.
    App->SharedDir = shared.path() + u'/';

    window->BuildAlphabetPanel();
    const QList<PLabel *> labels = window->pnABCPanel->findChildren<PLabel *>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(window->pnABCPanel->findChild<PLabel *>("lab0")->text(), "P");
    clickTab("S");
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList{"Sidorova"});
}

TEST_F(SearchPagesTest, TheReadingPlanIsTheUsersOwnAndRemoveFromListTakesABookOff)
{
    // Three books go on user 1's plan and one on user 2's; only user 1's books must appear.
    for (const char *title : {"Night Train", "Winter Tale", "Белые Ночи"})
        runOnLibrary("insert into toread (userid, bookid) values (1, :id)", {{"id", bookId(title)}});
    runOnLibrary("insert into toread (userid, bookid) values (2, :id)", {{"id", bookId("Day Train")}});

    // "TeItem2" opens the reading plan on the results page, under its own caption.
    window->Command("TeItem2")->trigger();
    settle();
    EXPECT_EQ(window->PageMain->currentWidget(), window->TabSearch);
    EXPECT_EQ(window->PageMain->tabText(searchTab()), "Reading plan");
    // In the order of the author lists: "Anna Sidorova" first.
    EXPECT_EQ(found(), QStringList({"Winter Tale", "Night Train", "Белые Ночи"}));
    EXPECT_TRUE(window->miRemoveFromRead->isVisible());

    // Row 2 is Night Train. Once it is removed the cursor stays on row 2, which is now "Белые
    // Ночи".
    dm().qSearch.setRecNo(2);
    window->miRemoveFromRead->trigger();
    settle();
    EXPECT_EQ(found(), QStringList({"Winter Tale", "Белые Ночи"}));
    EXPECT_EQ(dm().qSearch.recNo(), 2);
    dm().qSearch.setRecNo(2);
    window->miRemoveFromRead->trigger();
    // When the removed book was the last row, the cursor falls back to the new last row.
    EXPECT_EQ(dm().qSearch.recNo(), 1) << "the last row when the list got shorter";

    // Another page hides the command; a search shows its own caption without it.
    showPage(0);
    EXPECT_FALSE(window->miRemoveFromRead->isVisible());
    search("WINTER");
    EXPECT_EQ(window->PageMain->tabText(searchTab()), "Search results");
    EXPECT_FALSE(window->miRemoveFromRead->isVisible());

    // A guest has no plan.
    App->CurrentUserId = 0;
    showPage(0);
    window->Command("TeItem2")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList{"Nothing found"});
    EXPECT_EQ(window->PageMain->currentWidget(), window->TabAuto);
}

TEST_F(SearchPagesTest, BooksWithNotesAreListedOncePerNoteOfAnyUser)
{
    // With no notes the command reports "Nothing found" and keeps the results tab hidden.
    window->Command("CustomItem11")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList{"Nothing found"});
    EXPECT_FALSE(window->PageMain->isTabVisible(searchTab()));

    // Night Train gets notes from two users, so it is listed twice, each time with a count of 2.
    runOnLibrary("insert into notes (userid, bookid, username) values (1, :id, 'owner')", {{"id", bookId("Night Train")}});
    runOnLibrary("insert into notes (userid, bookid, username) values (2, :id, 'reader')", {{"id", bookId("Night Train")}});
    runOnLibrary("insert into notes (userid, bookid, username) values (2, :id, 'reader')", {{"id", bookId("Белые Ночи")}});
    window->Command("CustomItem11")->trigger();
    settle();
    EXPECT_EQ(window->PageMain->currentWidget(), window->TabSearch);
    EXPECT_EQ(window->PageMain->tabText(searchTab()), "Books with notes");
    EXPECT_EQ(found(), QStringList({"Night Train", "Night Train", "Белые Ночи"}));
    EXPECT_EQ(column(dm().qSearch, "notescnt"), QStringList({"2", "2", "1"}));
    EXPECT_FALSE(window->miRemoveFromRead->isVisible()) << "these books are not on a reading plan";
}

} // namespace
