// The pages of the main window on a library with books: master grids and the book lists that
// follow them, the painting of read and favourite books, the sort marks that reorder a list, the
// search by typing and the find dialog, the double click, the cover panel and the toolbar hints.
#include "BookWindowFixture.h"

#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "mainwindow/BookGrids.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SortMarkHeader.h"
#include "support/GridFindSteps.h"
#include "support/RunningScripts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Petrov has three of the four books, two of them numbered in the Rails sequence and one with no
// sequence. Sidorova has one. Books given a colour come with a cover, which is why Lone Star's
// panel shows no image. Only Night Train carries an annotation.
const QList<SampleBook> Shelf = {
    {"Night Train", "Ivan", "Petrov", "Rails", 2, "sf_space", QColor(40, 70, 140), "A train that runs at night."},
    {"Day Train", "Ivan", "Petrov", "Rails", 1, "sf_space", QColor(40, 120, 60)},
    {"Lone Star", "Ivan", "Petrov", "", 0, "det_classic"},
    {"Winter Tale", "Anna", "Sidorova", "Seasons", 1, "det_classic", QColor(150, 30, 30)},
};

// Every test starts from the main window over a library holding Shelf, with the Authors page
// shown.
class BookPagesTest : public BookWindowTest
{
protected:
    void SetUp() override { startWithBooks(Shelf); }

    TDMLibrary &dm() { return *DMLibrary; }

    // Clicks the middle of a column's header so the sort header gets a real press. Ctrl in the
    // modifiers adds a mark instead of replacing the others. settle lets the list be queried again
    // before the caller reads it.
    void clickTitle(ui::DataGrid *grid, int section, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
        settle();
    }

    // Finds the row by title in the data set, taking the grid's rows to be in the data set's
    // order, and returns what the cell delegate would paint there. An unknown title fails the
    // check and yields the look of an invalid index.
    ui::CellLook look(ui::DataGrid *grid, const QString &title, int column)
    {
        const int row = int(BookWindowTest::column(*grid->dataSet(), "bookname").indexOf(title));
        EXPECT_GE(row, 0) << title.toStdString();
        return grid->cellDelegate()->look(grid->model()->index(row, column));
    }

    // Double-clicks the first book of a grid: a click, then the second press that the system
    // reports as a double click.
    static void doubleClick(ui::DataGrid *grid)
    {
        // Column 2 is the title, and row 0 is the first book in the list's current order.
        const QPoint at = grid->visualRect(grid->model()->index(0, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(BookPagesTest, EachBookListFollowsItsMasterGrid)
{
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList({"Petrov", "Sidorova"}));
    // Choosing an author refills qBooks, the first book's panel and its cover; Sidorova's only
    // book, Winter Tale, has one.
    clickRow(window->DBGridEh1, "lastname", "Sidorova");
    settle();
    EXPECT_EQ(column(dm().qBooks, "bookname"), QStringList{"Winter Tale"});
    EXPECT_EQ(window->BookPanel(0)->LblTitle->text(), "Winter Tale");
    EXPECT_TRUE(window->ImgViewAuth->hasImage());
    clickRow(window->DBGridEh1, "lastname", "Petrov");
    settle();
    // The list's own order: by sequence, then number; the book without a sequence first.
    EXPECT_EQ(column(dm().qBooks, "bookname"), QStringList({"Lone Star", "Day Train", "Night Train"}));
    EXPECT_EQ(window->BookPanel(0)->LblTitle->text(), "Lone Star");
    EXPECT_FALSE(window->ImgViewAuth->hasImage());

    // On the Sequences page the sequence grid drives qSeqBook, and the panel shows the chosen
    // sequence.
    showPage(1);
    clickRow(window->DBGridEh4, "sequence", "Rails");
    settle();
    EXPECT_EQ(column(dm().qSeqBook, "bookname"), QStringList({"Day Train", "Night Train"}));
    clickRow(window->DBGridEh4, "sequence", "Seasons");
    settle();
    EXPECT_EQ(column(dm().qSeqBook, "bookname"), QStringList{"Winter Tale"});
    EXPECT_EQ(window->BookPanel(1)->LblSequence->text(), "Seasons");

    // Genres come in two levels: a group chosen in DBGridEh6 fills DBGridEh5, and a genre there
    // fills the book list. The detective list is sorted here because its order is not what is
    // checked.
    showPage(2);
    clickRow(window->DBGridEh6, "engname", "Detectives, Thrillers");
    settle();
    clickRow(window->DBGridEh5, "engname", "Classical Detective");
    settle();
    QStringList detectives = column(dm().qGenreBook, "bookname");
    detectives.sort();
    EXPECT_EQ(detectives, QStringList({"Lone Star", "Winter Tale"}));
    clickRow(window->DBGridEh6, "engname", "SF, Fantasy");
    settle();
    clickRow(window->DBGridEh5, "engname", "Space SF");
    settle();
    // Space SF holds the two Rails books.
    EXPECT_EQ(column(dm().qGenreBook, "bookname").size(), 2);
}

TEST_F(BookPagesTest, APageOpensItsListsWhenFirstShownAndAgainAfterTheLibraryIsReopened)
{
    // Only the Authors page is shown at start.
    EXPECT_TRUE(dm().qAuthors.isOpen());
    EXPECT_TRUE(dm().qBooks.isOpen());
    for (data::DataSet *closed : {&dm().qSeq, &dm().qSeqBook, &dm().qGrGenre, &dm().qGenre, &dm().qGenreBook})
        EXPECT_FALSE(closed->isOpen());

    // The first showing opens the page's lists and stands on the first sequence, Rails, while the
    // Genres lists stay closed.
    showPage(1);
    EXPECT_EQ(column(dm().qSeq, "sequence"), QStringList({"Rails", "Seasons"}));
    EXPECT_EQ(column(dm().qSeqBook, "bookname"), QStringList({"Day Train", "Night Train"}));
    EXPECT_EQ(window->DBGridEh3->model()->rowCount(), 2);
    EXPECT_FALSE(dm().qGrGenre.isOpen());

    // The library opened again (another library, or after an import) opens the page being shown.
    BaseWork->Open();
    settle();
    EXPECT_TRUE(dm().qSeq.isOpen());
    EXPECT_EQ(column(dm().qSeqBook, "bookname"), QStringList({"Day Train", "Night Train"}));
    EXPECT_FALSE(dm().qAuthors.isOpen());
    // Showing the Authors page again opens its lists whole: both authors and Petrov's three books.
    showPage(0);
    EXPECT_EQ(column(dm().qAuthors, "lastname"), QStringList({"Petrov", "Sidorova"}));
    EXPECT_EQ(column(dm().qBooks, "bookname").size(), 3);

    // A change of the user reopens the open lists and leaves the others to open when shown.
    BaseWork->ReopenBookQueries();
    // qBooks was open and is reopened. qGenreBook was never opened and stays closed until page 2
    // opens all three genre lists.
    EXPECT_TRUE(dm().qBooks.isOpen());
    EXPECT_FALSE(dm().qGenreBook.isOpen());
    showPage(2);
    EXPECT_EQ(column(dm().qGrGenre, "NAME").size(), 2);
    EXPECT_TRUE(dm().qGenre.isOpen());
    EXPECT_TRUE(dm().qGenreBook.isOpen());
    // No message was raised along the way.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(BookPagesTest, TheSizeColumnStaysWholeWhenTheWindowNarrowsAndTheTitleGetsItsWidthBack)
{
    // Gives the right edge, in viewport pixels, of the column shown last, the size column;
    // logicalIndex maps the last visual position back to that column.
    const auto sizeColumnEnd = [](ui::DataGrid *grid) {
        const QHeaderView &header = *grid->horizontalHeader();
        const int size = header.logicalIndex(header.count() - 1);
        return header.sectionViewportPosition(size) + header.sectionSize(size);
    };
    const int title = 2;
    // The title's design width on page 0 is the width it must return to.
    const int designTitle = BookGridColumns(0)[title].width;
    // At 1000 pixels the grids on pages 0 and 3 cannot keep every design width, so the title
    // shrinks while the size column still ends inside the viewport.
    window->resize(1000, 700);
    settle();
    for (int page : {0, 3}) {
        showPage(page);
        ui::DataGrid *grid = window->BookPanel(page)->Grid;
        EXPECT_LE(sizeColumnEnd(grid), grid->viewport()->width()) << "page " << page;
    }
    EXPECT_LT(window->DBGridEh2->columnWidth(title), designTitle);

    showPage(0);
    // Widening to 1260 gives the title its whole design width again.
    window->resize(1260, 700);
    settle();
    EXPECT_EQ(window->DBGridEh2->columnWidth(title), designTitle);
}

TEST_F(BookPagesTest, ReadBooksAreBoldInTheReadColourWithTheirMarks)
{
    // As the marks checked below show, Night Train ends up read and favourite, and Day Train only
    // read.
    markRead("Night Train", true);
    markRead("Day Train");
    // Lone Star gets a history row for user 1 that is favourite but not read.
    runOnLibrary("insert into history (userid, bookid, readed, favorits) values (1, :id, 0, 1)",
                 {{"id", bookId("Lone Star")}});
    // The book lists are queried again so their read and favourite fields take in the new history.
    BaseWork->ReopenBookQueries();
    settle();
    App->ReadedColor = 0x0000FF; // 0x00BBGGRR: red
    const qint64 readMark = window->ImageList1.icon(images::ReadMark).cacheKey();
    const qint64 favouriteMark = window->ImageList1.icon(images::FavouriteMark).cacheKey();
    ui::DataGrid *grid = window->DBGridEh2;

    const ui::CellLook readFavourite = look(grid, "Night Train", 2);
    EXPECT_TRUE(readFavourite.bold);
    EXPECT_EQ(readFavourite.textColor, QColor(255, 0, 0));
    // Column 0 draws the read mark and column 1 the favourite mark as icons, and the mark column's
    // own value is hidden under its icon.
    EXPECT_EQ(look(grid, "Night Train", 0).icon.cacheKey(), readMark);
    EXPECT_EQ(look(grid, "Night Train", 1).icon.cacheKey(), favouriteMark);
    EXPECT_TRUE(look(grid, "Night Train", 0).textHidden);

    // Boldness covers the whole row of a read book, here the size column 5. A read book that is no
    // favourite gets no favourite icon.
    EXPECT_TRUE(look(grid, "Day Train", 5).bold);
    EXPECT_EQ(look(grid, "Day Train", 0).icon.cacheKey(), readMark);
    EXPECT_TRUE(look(grid, "Day Train", 1).icon.isNull());

    // A favourite mark without a read mark shows nothing, not even the column's value.
    for (int c : {0, 1, 2}) {
        const ui::CellLook unread = look(grid, "Lone Star", c);
        EXPECT_FALSE(unread.bold);
        EXPECT_FALSE(unread.textColor.isValid());
        EXPECT_TRUE(unread.icon.isNull());
    }
    EXPECT_TRUE(look(grid, "Lone Star", 1).textHidden);
}

TEST_F(BookPagesTest, SortMarksRewriteTheOrderOfTheList)
{
    ui::DataGrid *grid = window->DBGridEh2;
    // At start the marks are sequence and number, both ascending, as the statement is designed;
    // each pair is a column and whether it descends.
    EXPECT_EQ(grid->sortHeader()->marking(), (ui::SortMarking{{3, false}, {4, false}}));
    clickTitle(grid, 2); // "Book name" alone, ascending
    // A click on one title drops the other marks and rewrites the statement's last line as its
    // ORDER BY.
    EXPECT_EQ(dm().qBooks.lines().last(), " ORDER BY bookname");
    EXPECT_EQ(column(dm().qBooks, "bookname"), QStringList({"Day Train", "Lone Star", "Night Train"}));
    clickTitle(grid, 2); // descending
    EXPECT_EQ(dm().qBooks.lines().last(), " ORDER BY bookname DESC ");
    EXPECT_EQ(column(dm().qBooks, "bookname"), QStringList({"Night Train", "Lone Star", "Day Train"}));

    // Querying the lists again keeps the rewritten statement, so the order stays descending.
    BaseWork->ReopenBookQueries();
    settle();
    EXPECT_EQ(column(dm().qBooks, "bookname"), QStringList({"Night Train", "Lone Star", "Day Train"}));

    // Opening the library again writes the statement anew; the marks stay as the user left them.
    BaseWork->Open();
    settle();
    EXPECT_EQ(column(dm().qBooks, "bookname"), QStringList({"Lone Star", "Day Train", "Night Train"}));
    EXPECT_EQ(grid->sortHeader()->marking(), (ui::SortMarking{{2, true}}));

    clickTitle(grid, 2); // descending to none: no mark is left
    EXPECT_TRUE(grid->sortHeader()->marking().isEmpty());
    // With no mark the statement has no ORDER BY at all and still returns all three books.
    EXPECT_FALSE(dm().qBooks.sql().contains("order by", Qt::CaseInsensitive));
    EXPECT_EQ(column(dm().qBooks, "bookname").size(), 3);
    clickTitle(grid, 0); // the icon columns are no buttons
    EXPECT_TRUE(grid->sortHeader()->marking().isEmpty());
}

TEST_F(BookPagesTest, ABookGridFindsTheBookTypedAndItsFindDialogSearchesTheColumnsWithText)
{
    markRead("Day Train");
    ui::DataGrid *grid = window->DBGridEh2;
    // Day Train is read so that its read column holds a value for the whole-field search below.
    ASSERT_EQ(column(dm().qBooks, "bookname"), QStringList({"Lone Star", "Day Train", "Night Train"}));
    // The grid stands on the read mark: typing searches the first column with text, the title.
    ASSERT_EQ(grid->currentIndex().column(), 0);
    // Typed letters match the start of a title, case aside, so "nig" moves to Night Train and the
    // panel follows.
    QTest::keyClicks(grid, "nig");
    settle();
    EXPECT_EQ(dm().qBooks.field("bookname").toString(), "Night Train");
    EXPECT_EQ(window->BookPanel(0)->LblTitle->text(), "Night Train");

    ui::GridFindDialog *dialog = openFindDialog(window, grid);
    ASSERT_TRUE(dialog && dialog->isVisible());
    // Only columns with text are offered; the two icon columns are left out.
    EXPECT_EQ(findInChoices(dialog), QStringList({"All columns", "Book name", "Sequence", "Seq Num", "Size"}));

    // "1" is the read mark of "Day Train", drawn as an icon: no cell shows it.
    dialog->findChild<QComboBox *>("cbMatching")->setCurrentIndex(int(ui::FindRequest::Match::WholeField));
    // Matching the whole field, "1" finds nothing because the read mark is not searched and
    // numbers are displayed padded. The cursor stays on Night Train, row 2.
    findNext(dialog, "1");
    EXPECT_TRUE(dialog->findChild<QLabel *>("lblNotFound")->isVisible());
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Day Train's number 1 is displayed as 001 in column 4, so the whole-field search lands there
    // and the panel follows the new row.
    findNext(dialog, "001");
    settle();
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 4));
    EXPECT_EQ(window->BookPanel(0)->LblTitle->text(), "Day Train");
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(BookPagesTest, ThreeMarksOfTheNewsGridGiveTheirFieldsInMarkingOrder)
{
    // The news statement is replaced by one over book, ordered by datein, with null read and
    // favourite fields for the mark columns.
    dm().qNews.setSql({"select a.bookid, a.autorlist, a.bookname, a.sequence, a.seqnumber, a.datein,",
                       " a.filesize, a.coverpage, a.text, a.annotation, a.genrelist as genre,",
                       " cast(null as integer) as readed, cast(null as integer) as favorits",
                       "from book a", "order by datein"});
    dm().qNews.open();
    showPage(4);
    ui::DataGrid *grid = window->DBGridEh9;
    // Date (1), Sequence (2), Number (3) as the statement sorts; Ctrl keeps the others.
    clickTitle(grid, 4, Qt::ControlModifier);
    EXPECT_EQ(dm().qNews.lines().last(), " ORDER BY datein, sequence DESC , seqnumber");
    // The rewritten statement still returns all four books.
    EXPECT_EQ(column(dm().qNews, "bookname").size(), 4);
    // Two Ctrl clicks on the title, column 3, first add it ascending and then turn it descending;
    // a new mark goes to the end of the order.
    clickTitle(grid, 3, Qt::ControlModifier);
    clickTitle(grid, 3, Qt::ControlModifier);
    EXPECT_EQ(dm().qNews.lines().last(), " ORDER BY datein, sequence DESC , seqnumber, bookname DESC ");
    EXPECT_EQ(column(dm().qNews, "bookname").size(), 4);
}

TEST_F(BookPagesTest, TheDoubleClickRunsTheConfiguredActionOnTheAuthorsPageAndReadsElsewhere)
{
    // The reader is a shell script that appends each argument it gets as one line of the record
    // file, so calls() counts what the reader was handed.
    const QString record = sources.filePath("reader-calls.txt");
    const QString reader = sources.filePath("reader.sh");
    QFile script(reader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    App->Reader = reader;
    // Reads the record afresh on each call; an absent file means the reader has not run yet.
    const auto calls = [&] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };

    // Action 1 on the Authors page starts the reader on the book double-clicked.
    App->UserBookAction = 1;
    doubleClick(window->DBGridEh2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().size() == 1; }, 5000));
    // Action 5 on the Authors page starts no reader, while a double click on the Sequences page
    // reads anyway, so the second line comes from page 1.
    App->UserBookAction = 5;
    doubleClick(window->DBGridEh2);
    showPage(1);
    doubleClick(window->DBGridEh3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().size() == 2; }, 5000));
    // Waiting until the script has stopped before the last count makes sure no later run adds a
    // third line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testsupport::ScriptRunning(reader); }, 5000));
    EXPECT_EQ(calls().size(), 2);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(BookPagesTest, TheCoverPanelShowsTheCurrentCoverAndSavesItAsJpeg)
{
    clickRow(window->DBGridEh1, "lastname", "Petrov");
    settle();
    clickRow(window->DBGridEh2, "bookname", "Night Train");
    settle();
    TBookPanel &panel = *window->BookPanel(0);
    // The labels show the current book's fields trimmed.
    EXPECT_EQ(panel.LblAuthors->text(), dm().qBooks.field("autorlist").toString().trimmed());
    EXPECT_EQ(panel.LblSequence->text(), "Rails");
    EXPECT_EQ(panel.LblNumber->text(), dm().qBooks.field("seqnumber").toString().trimmed());
    EXPECT_EQ(panel.MemoAnnotation->toPlainText(), "A train that runs at night.");
    ASSERT_TRUE(window->ImgViewAuth->hasImage());
    // Night Train's cover is 240 by 360, and the cover view is the page's image target.
    EXPECT_EQ(window->ImgViewAuth->image().size(), QSize(240, 360));
    EXPECT_EQ(UserInterface->ActiveImageIO(), window->ImgViewAuth);

    EXPECT_FALSE(panel.CoverOverlay->isVisible());
    // While the overlay is up, viewing is off and saving stays on.
    UserInterface->ShowCoverPanel(0);
    EXPECT_TRUE(panel.CoverOverlay->isVisible());
    EXPECT_FALSE(panel.BtnViewCover->isEnabled());
    ASSERT_TRUE(panel.BtnSaveCover->isEnabled());
    // The save dialog is answered with a name without extension; the file written gets .jpg and
    // JPEG content at full size.
    prompter.answerSaveFileName(sources.filePath("cover"));
    panel.BtnSaveCover->click();
    QImageReader saved(sources.filePath("cover.jpg"));
    EXPECT_EQ(saved.format(), "jpeg");
    EXPECT_EQ(saved.size(), QSize(240, 360));
    UserInterface->HideCoverPanel(0);
    EXPECT_FALSE(panel.CoverOverlay->isVisible());

    // A book without a cover clears the view and turns saving off.
    clickRow(window->DBGridEh2, "bookname", "Lone Star");
    settle();
    EXPECT_FALSE(window->ImgViewAuth->hasImage());
    EXPECT_FALSE(panel.BtnSaveCover->isEnabled());
}

// The panel's labels carry their own colours whatever the skin: the notes count and the grade
// are blue links only while they can be followed, the author and title bands keep their ground.
TEST_F(BookPagesTest, TheBookPanelsLabelsKeepTheirOwnLook)
{
    TBookPanel &panel = *window->BookPanel(0);
    // Each link label is underlined and blue only while enabled; disabled, it loses both the
    // underline and the blue.
    for (QLabel *link : {panel.LblNotesCount, panel.LblAverage}) {
        SCOPED_TRACE(link->objectName().toStdString());
        link->setEnabled(true);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
        link->setEnabled(false);
        EXPECT_FALSE(link->font().underline());
        EXPECT_NE(link->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::blue));
    }
    // The title band paints its own cream ground with dark red bold text, while the authors label
    // is not bold.
    EXPECT_TRUE(panel.LblTitle->autoFillBackground());
    EXPECT_EQ(panel.LblTitle->palette().color(QPalette::Window), QColor(239, 223, 175));
    EXPECT_EQ(panel.LblTitle->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    EXPECT_TRUE(panel.LblTitle->font().bold());
    EXPECT_FALSE(panel.LblAuthors->font().bold());
}

TEST_F(BookPagesTest, ToolbarHintsShowInTheStatusBarAndTheFreeToolbarClearsThem)
{
    // Sends a mouse move straight to the widget at a local point with no button pressed, so no
    // real pointer is needed.
    const auto moveOver = [](QWidget *widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    };
    QWidget *open = window->TeToolBar1->widgetForAction(window->ToolbarActions.first());
    moveOver(open, QPoint(3, 3));
    // The hint is the action's text as written, backslash included.
    EXPECT_EQ(window->StatusHint->text(), "Open\\Select library");
    // A button whose command the program does not have yet is disabled and still explains itself.
    const auto disabled = std::find_if(window->ToolbarActions.begin(), window->ToolbarActions.end(),
                                       [](const QAction *action) { return !action->isEnabled(); });
    // A disabled button gets no mouse events, so the move goes to the toolbar at the button's
    // centre and the hint must come from the action's hint property. With no disabled action this
    // part is skipped.
    if (disabled != window->ToolbarActions.end()) {
        QWidget *button = window->TeToolBar1->widgetForAction(*disabled);
        moveOver(window->TeToolBar1, button->geometry().center());
        EXPECT_EQ(window->StatusHint->text(), (*disabled)->property("hint").toString());
    }
    QWidget *notes = window->TeToolBar1->widgetForAction(window->ToolbarActions[5]);
    moveOver(notes, QPoint(3, 3));
    EXPECT_EQ(window->StatusHint->text(), "Notes");
    // No button stands near the toolbar's right end, so the hint is cleared.
    moveOver(window->TeToolBar1, QPoint(window->TeToolBar1->width() - 3, 3));
    EXPECT_EQ(window->StatusHint->text(), "");
}

TEST_F(BookPagesTest, PagesOtherThanTheSearchResultsHideRemoveFromList)
{
    // The remove item and the search results tab are first made visible directly.
    window->miRemoveFromRead->setVisible(true);
    window->PageMain->setTabVisible(3, true);
    showPage(3);
    EXPECT_TRUE(window->miRemoveFromRead->isVisible());
    // Leaving for another page hides the item, and coming back to the search results does not show
    // it again; page 3 still makes DBGridEh8 and qSearch the active grid and data set.
    showPage(2);
    EXPECT_FALSE(window->miRemoveFromRead->isVisible());
    showPage(3);
    EXPECT_FALSE(window->miRemoveFromRead->isVisible());
    EXPECT_EQ(UserInterface->ActiveGrid(), window->DBGridEh8);
    EXPECT_EQ(UserInterface->ActiveDataSet(), &dm().qSearch);
}

} // namespace
