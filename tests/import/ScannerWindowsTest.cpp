// The three windows of the import tool, shown on the offscreen platform.
#include "ScannerFixture.h"

#include "database/LibraryLock.h"
#include "database/UDMLibrary.h"
#include "import/ScannerIcons.h"
#include "import/UFrmMainScanner.h"
#include "import/UScannerDllForm.h"
#include "import/UUfrmScannerFiles.h"
#include "platform/data/DataSetModel.h"
#include "platform/text/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"
#include "support/GridFindSteps.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// The tool's main window is created and shown before each test. The global frmScannerFiles and
// frmScannerDllform are its companion windows, and the search folder points at the test's own book
// folder.
class ScannerWindowsTest : public ScannerFixture
{
protected:
    void SetUp() override
    {
        windows = new TfrmMainScanner(*DMLibrary);
        windows->show();
        // Restricting the search to the temporary folder means it finds only the books the test
        // writes.
        child<QLineEdit>(frmScannerFiles, "dirFolders")->setText(books.path());
    }

    void TearDown() override
    {
        windows->close();
        delete windows;
    }

    // The data the log window shows, not the one the fixture's data() builds.
    TScannerData &shown() { return frmScannerDllform->Data; }

    TfrmMainScanner *windows = nullptr;
};

// Showing the tool connects the log window's data and opens its two tables. Label15 counts the
// queued files, which is zero at this point.
TEST_F(ScannerWindowsTest, ShowingConnectsAndPlacesTheCompanionsBelow)
{
    EXPECT_TRUE(frmScannerFiles->isVisible());
    EXPECT_TRUE(frmScannerDllform->isVisible());
    EXPECT_TRUE(shown().DBMain.isConnected());
    EXPECT_TRUE(shown().tErrors.isOpen());
    EXPECT_TRUE(shown().Tfound.isOpen());
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "Label15")->text(), "0");

    // The log window's height follows the "Source files" window.
    frmScannerFiles->resize(frmScannerFiles->width(), 520);
    EXPECT_EQ(frmScannerDllform->height(), 520);
}

TEST_F(ScannerWindowsTest, TheThreeWindowsShareTheScreenWithoutCoveringEachOtherOrGoingPastIt)
{
    const QRect area = windows->screen()->availableGeometry();
    const QRect toolbar = windows->frameGeometry();
    const QRect files = frmScannerFiles->frameGeometry();
    const QRect log = frmScannerDllform->frameGeometry();
    for (const QRect &frame : {toolbar, files, log})
        EXPECT_TRUE(area.contains(frame)) << frame.top() << ' ' << frame.bottom();
    // The toolbar across the top, "Source files" below it on the left, the log on the right; both
    // down to the bottom of the area.
    EXPECT_EQ(toolbar.width(), area.width());
    // QRect's bottom() and right() are inclusive, so the neighbouring window starts one pixel
    // later.
    EXPECT_EQ(files.top(), toolbar.bottom() + 1);
    EXPECT_EQ(log.top(), files.top());
    EXPECT_EQ(log.left(), files.right() + 1);
    EXPECT_EQ(log.right(), area.right());
    EXPECT_EQ(files.bottom(), area.bottom());
    EXPECT_EQ(log.bottom(), area.bottom());

    // Both stay above the toolbar window, and so above the window that owns it: the window
    // manager keeps a dialog or tool window over its transient parent, not an ordinary one.
    for (QWidget *companion : {static_cast<QWidget *>(frmScannerFiles), static_cast<QWidget *>(frmScannerDllform)}) {
        const QWindow *handle = companion->windowHandle();
        EXPECT_EQ(handle->transientParent(), windows->windowHandle()) << companion->objectName().toStdString();
        EXPECT_TRUE(handle->type() == Qt::Dialog || handle->type() == Qt::Tool)
            << companion->objectName().toStdString();
    }
}

// The visible sections always add up to the viewport width, so the file name column takes whatever
// the other columns leave. Widening the window widens only that column.
TEST_F(ScannerWindowsTest, TheLogsFileNameTakesTheWidthTheOtherColumnsLeaveFromTheStart)
{
    const auto *grid = child<QTableView>(frmScannerDllform, "Grid1");
    const QHeaderView &header = *grid->horizontalHeader();
    const auto shownWidth = [&header] {
        int shown = 0;
        for (int column = 0; column < header.count(); ++column)
            shown += header.isSectionHidden(column) ? 0 : header.sectionSize(column);
        return shown;
    };
    // Column 2 is the file name.
    const int fileName = 2;
    EXPECT_EQ(shownWidth(), grid->viewport()->width());
    EXPECT_GT(header.sectionSize(fileName), 80);

    const int before = header.sectionSize(fileName);
    frmScannerDllform->resize(frmScannerDllform->width() + 150, frmScannerDllform->height());
    // Lets the resize reach the header before its section sizes are read.
    QCoreApplication::processEvents();
    EXPECT_GT(header.sectionSize(fileName), before);
    EXPECT_EQ(shownWidth(), grid->viewport()->width());
}

// The search fills the found grid with one row per book and updates both counters. It hides Stop
// and enables the run.
TEST_F(ScannerWindowsTest, SearchFillsTheGridAndTheCounts)
{
    writeBook("a.fb2", "Alpha");
    writeBook("b.fb2", "Beta");
    command(windows, "TeSpeedButton2")->trigger();

    QTableView *grid = child<QTableView>(frmScannerFiles, "Grid2");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "Label15")->text(), "2");
    EXPECT_EQ(child<QLabel>(frmScannerFiles, "SB1Panel")->text(), "Found: 2 files");
    EXPECT_FALSE(command(windows, "LMDShapeButton4")->isVisible());
    EXPECT_TRUE(command(windows, "TeSpeedButton3")->isEnabled());
    EXPECT_TRUE(grid->isEnabled());

    // A click on the tick takes the file out of the next run.
    const QRect tick = grid->visualRect(grid->model()->index(0, TfrmScannerFiles::TickColumn));
    // Unticking is written to FOUNDED at once, leaving one of the two rows ticked.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tick.center());
    EXPECT_EQ(scalar(portal(), "SELECT SUM(CONVERT) FROM FOUNDED").toInt(), 1);
}

// Three files are queued and the run starts. Stop and both close requests arrive after the first
// file, so only it is logged. The other two stay ticked and waiting, and the tool stays open and
// connected.
TEST_F(ScannerWindowsTest, StopDuringTheRunEndsItAfterTheFileAndTheWindowsStayOpen)
{
    for (const QString title : {"One", "Two", "Three"})
        writeBook(title + ".fb2", title);
    command(windows, "TeSpeedButton2")->trigger();
    ASSERT_EQ(founded().size(), 3u);

    // While the first file is imported the user presses Stop and tries to close the tool; the
    // clicks are posted when the run lets events through before the first file, and they wait
    // until it does so again.
    QMetaObject::invokeMethod(
        windows,
        [&] {
            // The outer queued call runs at the run's first event pass, before the first file.
            // These inner calls are posted then and run only at the next pass, after that file.
            QMetaObject::invokeMethod(command(windows, "LMDShapeButton4"), &QAction::trigger, Qt::QueuedConnection);
            QMetaObject::invokeMethod(windows, &QDialog::close, Qt::QueuedConnection);
            QMetaObject::invokeMethod(frmScannerDllform, &QWidget::close, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    command(windows, "TeSpeedButton3")->trigger();

    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(scalar(portal(), "SELECT COUNT(*) FROM FOUNDED WHERE FB2 = 6 AND CONVERT = 1").toInt(), 2);
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "lblAdd")->text(), "1");
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "Label15")->text(), "2");
    EXPECT_TRUE(windows->isVisible());
    EXPECT_TRUE(frmScannerDllform->isVisible());
    EXPECT_TRUE(shown().DBMain.isConnected());
    EXPECT_FALSE(command(windows, "LMDShapeButton4")->isVisible());
}

// A name without an extension gets ".txt", and success shows "Ready". Saving into a folder that
// does not exist shows one error and no second "Ready".
TEST_F(ScannerWindowsTest, SaveLogAddsTheExtensionAndSaysReady)
{
    runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME, ERRDESCRIPT) VALUES (1, 0, '/b/x.zip', 'Is bad Zip...')");
    prompter.answerSaveFileName(books.filePath("log"));
    command(windows, "TeSpeedButton1")->trigger();
    EXPECT_TRUE(QFile::exists(books.filePath("log.txt")));
    EXPECT_EQ(prompter.texts(Kind::Information), QStringList{"Ready"});

    prompter.answerSaveFileName(books.filePath("no/such/folder/log.txt"));
    command(windows, "TeSpeedButton1")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Error).size(), 1);
    EXPECT_EQ(prompter.texts(Kind::Information).size(), 1);
}

// Clicking btnAdd releases the "Added" filter, so only the duplicate is saved. Each saved row ends
// in CRLF, so one CRLF means one row.
TEST_F(ScannerWindowsTest, SaveLogWritesTheRowsTheLegendShows)
{
    runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME) VALUES (0, 0, '/b/added.fb2')");
    runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME) VALUES (4, 0, '/b/dupe.fb2')");
    child<QToolButton>(frmScannerDllform, "btnAdd")->click();
    prompter.answerSaveFileName(books.filePath("dupes.txt"));
    command(windows, "TeSpeedButton1")->trigger();
    QFile saved(books.filePath("dupes.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("/b/dupe.fb2"));
    EXPECT_FALSE(text.contains("/b/added.fb2"));
    EXPECT_EQ(text.count("\r\n"), 1);
}

// A date shown in full needs the cell's width plus the grid line, and the column must also fit its
// header.
TEST_F(ScannerWindowsTest, TheDateColumnsShowTheirDatesWhole)
{
    writeBook("a.fb2", "Alpha");
    command(windows, "TeSpeedButton2")->trigger();
    runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME, DATEPROCESS, FILEDATE) "
                     "VALUES (4, 0, '/b/a.fb2', '2026-12-13 05:21:33', '2026-09-28 23:58:58')");
    child<QToolButton>(frmScannerDllform, "btnAdd")->click();
    auto *found = child<QTableView>(frmScannerFiles, "Grid2");
    auto *log = child<QTableView>(frmScannerDllform, "Grid1");
    ASSERT_EQ(found->model()->rowCount(), 1);
    ASSERT_EQ(log->model()->rowCount(), 1);
    // The found list's date, and the log's date of processing and file date.
    const std::pair<QTableView *, int> columns[] = {{found, TfrmScannerFiles::DateColumn}, {log, 3}, {log, 4}};
    for (const auto &[grid, column] : columns) {
        SCOPED_TRACE(grid->objectName().toStdString() + " " + std::to_string(column));
        const QModelIndex cell = grid->model()->index(0, column);
        EXPECT_FALSE(cell.data().toString().isEmpty());
        // The width the cell's text needs, and the grid line, as the view counts them.
        EXPECT_LE(grid->sizeHintForIndex(cell).width() + 1, grid->columnWidth(column)) << cell.data().toString().toStdString();
        EXPECT_LE(grid->horizontalHeader()->sectionSizeHint(column), grid->columnWidth(column));
    }
}

// Closing "Source files" unticks its menu item while the log stays open. Closing the log unticks
// its item, disconnects and writes the folder and subfolder settings to the INI file.
TEST_F(ScannerWindowsTest, ClosingTheCompanionsUnticksTheirItemsAndTheLogSavesTheSettings)
{
    child<QLineEdit>(frmScannerFiles, "dirFolders")->setText("/some/where/");
    command(windows, "chbIncludeSubfolders")->trigger();
    frmScannerFiles->close();
    EXPECT_FALSE(command(windows, "CustomItem1")->isChecked());
    EXPECT_TRUE(frmScannerDllform->isVisible());

    frmScannerDllform->close();
    EXPECT_FALSE(command(windows, "CustomItem5")->isChecked());
    EXPECT_FALSE(shown().DBMain.isConnected());
    const text::IniFile ini(App->IniFileName);
    EXPECT_EQ(ini.readString("Scanner", "LastFolder", ""), "/some/where/");
    // The read defaults to true, so false can only come from the saved setting.
    EXPECT_FALSE(ini.readBool("Scanner", "IncludeSubfolders", true));

    // Ticking "Log" again shows the window, which reconnects.
    command(windows, "CustomItem5")->trigger();
    EXPECT_TRUE(frmScannerDllform->isVisible());
    EXPECT_TRUE(shown().DBMain.isConnected());
    EXPECT_TRUE(command(windows, "CustomItem5")->isChecked());
}

// Five log rows and one queued file are written straight through SQL, behind the windows.
// RefreshCounters is needed before the labels show them: one count per code, plus the one waiting
// file.
TEST_F(ScannerWindowsTest, TheLegendCountsEachCodeAndItsButtonsFilterTheLog)
{
    for (int code : {irAdded, irBadArchive, irDuplicate, irDuplicate, irUpdated})
        runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME) VALUES (:C, 0, :F)",
               {{"C", code}, {"F", QStringLiteral("/b/%1.fb2").arg(code)}});
    queue(books.filePath("waiting.fb2"));
    frmScannerDllform->RefreshCounters();
    const std::vector<std::pair<const char *, const char *>> counts{
        {"Label15", "1"}, {"lblAdd", "1"}, {"lblBadArc", "1"}, {"lblXML", "0"}, {"lblParse", "0"},
        {"lblDupe", "2"}, {"lblDB", "0"}, {"lblUpd", "1"}};
    for (const auto &[label, count] : counts)
        EXPECT_EQ(child<QLabel>(frmScannerDllform, label)->text(), count) << label;

    // Every filter button but "Duplicate" released: the duplicates alone.
    QTableView *grid = child<QTableView>(frmScannerDllform, "Grid1");
    // Releasing these six filters leaves only "Duplicate" pressed, which shows the two duplicate
    // rows.
    for (const char *button : {"btnUpd", "btnAdd", "btnArc", "btnXML", "btnParse", "btnData"})
        child<QToolButton>(frmScannerDllform, button)->click();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // "Ready for process" is no filter.
    child<QToolButton>(frmScannerDllform, "btnReady")->click();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // None pressed: every row.
    child<QToolButton>(frmScannerDllform, "btnDupe")->click();
    EXPECT_EQ(grid->model()->rowCount(), 5);
}

TEST_F(ScannerWindowsTest, TheLogFindsAFileTypedOrSoughtInItsFindDialog)
{
    for (const auto &[code, name] : std::vector<std::pair<int, const char *>>{
             {irDuplicate, "/b/first.fb2"}, {irAdded, "/b/4 seasons.fb2"}, {irBadArchive, "/b/zeta.fb2"}})
        runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME) VALUES (:C, 0, :F)",
               {{"C", code}, {"F", QString::fromLatin1(name)}});
    frmScannerDllform->btnUpdClick();
    auto *grid = child<ui::DataGrid>(frmScannerDllform, "Grid1");
    ASSERT_EQ(grid->model()->rowCount(), 3);

    // Typing searches the file names: the columns before them are hidden or icons.
    QTest::keyClicks(grid, "/B/Z");
    EXPECT_EQ(shown().tErrors.field("FILENAME").toString(), "/b/zeta.fb2");

    ui::GridFindDialog *dialog = openFindDialog(frmScannerDllform, grid);
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(findInChoices(dialog), QStringList({"All columns", "File name", "Date", "File date"}));
    // The code 4 of "first.fb2" is drawn as its icon, so "4" is the other file's name.
    findNext(dialog, "4");
    EXPECT_EQ(shown().tErrors.field("FILENAME").toString(), "/b/4 seasons.fb2");
    // The match also moves the current cell to the file name column.
    EXPECT_EQ(grid->currentIndex().column(), 2);

    // The find dialog closes together with the log window.
    frmScannerDllform->close();
    EXPECT_FALSE(dialog->isVisible());
}

// A second connection holds the library's import lock, so the run waits and says so in the log
// window's status. After Stop the queued file is still ticked and ready, and no book was added.
TEST_F(ScannerWindowsTest, ARunWaitingForAnotherImportSaysSoInTheLogWindowAndStopEndsIt)
{
    writeBook("a.fb2", "Waiting");
    command(windows, "TeSpeedButton2")->trigger();
    fb::Database otherProgram;
    otherProgram.attach(TDMLibrary::LibraryParams(library.path()));
    database::LibraryLock importing(otherProgram);
    ASSERT_TRUE(importing.TryTake());

    auto *status = child<QLabel>(frmScannerDllform, "StatusPanel1");
    QString shownWhileWaiting;
    int looks = 0;
    // Served by the waiting run: once it says that it waits (or it never does), the user clicks
    // Stop.
    std::function<void()> watch = [&] {
        // The look count caps the wait at about five seconds, 101 looks 50 ms apart. Stop is then
        // pressed regardless, so the test cannot hang.
        if (status->text().startsWith("Waiting") || ++looks > 100) {
            shownWhileWaiting = status->text();
            command(windows, "LMDShapeButton4")->trigger();
        } else {
            QTimer::singleShot(50, watch);
        }
    };
    QTimer::singleShot(50, watch);
    command(windows, "TeSpeedButton3")->trigger();

    EXPECT_EQ(shownWhileWaiting,
              "Waiting for another import or conversion of this library to end...");
    EXPECT_EQ(founded(), (Lines{row(books.filePath("a.fb2"), irReady, 1)}));
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 0);
}

// Two books with the same title and author give one duplicate. The third book's source is deleted
// after the run, so its row shows a notice, offers no replacement and hides the stored-book grid.
// Replacing the duplicate turns its log code into "updated", keeps its source file when the
// confirmation is declined, and leaves one "Same" book.
TEST_F(ScannerWindowsTest, ADuplicateShowsItsStoredBookAndIsReplacedFromThePopupMenu)
{
    writeBook("a.fb2", "Same");
    writeBook("b.fb2", "Same");
    writeBook("c.fb2", "Other");
    command(windows, "TeSpeedButton2")->trigger();
    command(windows, "TeSpeedButton3")->trigger();
    ASSERT_EQ(child<QLabel>(frmScannerDllform, "lblDupe")->text(), "1");
    QFile::remove(books.filePath("c.fb2"));

    auto *grid = child<QTableView>(frmScannerDllform, "Grid1");
    QAction *replace = child<QAction>(frmScannerDllform, "CustomItem5");
    QAction *replaceButton = child<QAction>(frmScannerDllform, "TeSpeedButton6");
    QWidget *bookGrid = child<QWidget>(frmScannerDllform, "DBGridEh2");
    QLabel *notice = child<QLabel>(frmScannerDllform, "Label9");
    // Matches the end of the file name column. When several rows match, the last one stays
    // current.
    const auto select = [&](const QString &name) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 2).data().toString().endsWith(name))
                grid->setCurrentIndex(grid->model()->index(row, 2));
    };

    select("c.fb2");
    EXPECT_EQ(notice->text(), "File does not exists");
    EXPECT_FALSE(replace->isEnabled());
    EXPECT_FALSE(bookGrid->isVisibleTo(frmScannerDllform));

    const QString duplicate = scalar(portal(), "SELECT FILENAME FROM ERRORS WHERE FB2 = 4").toString();
    select(QFileInfo(duplicate).fileName());
    EXPECT_EQ(notice->text(), "");
    EXPECT_TRUE(replace->isEnabled());
    EXPECT_TRUE(replaceButton->isEnabled());
    EXPECT_TRUE(bookGrid->isVisibleTo(frmScannerDllform));
    EXPECT_EQ(child<QTableView>(frmScannerDllform, "DBGridEh2")->model()->index(0, 1).data().toString(), "Same");

    prompter.answerConfirm(false); // keep the source file
    replace->trigger();
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "lblUpd")->text(), "1");
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "lblDupe")->text(), "0");
    EXPECT_EQ(scalar(portal(), "SELECT FB2 FROM ERRORS WHERE FILENAME = :F", {{"F", duplicate}}).toInt(), irUpdated);
    EXPECT_FALSE(replace->isEnabled());
    EXPECT_TRUE(QFile::exists(duplicate));
    EXPECT_EQ(scalar(library.db(), "SELECT COUNT(*) FROM BOOK WHERE BOOKNAME = 'Same'").toInt(), 1);
}

// The popup's tick commands act on every row. miClearSuccess removes the rows whose FB2 is 0, and
// ClearList1_old removes them all. Label15 follows each removal.
TEST_F(ScannerWindowsTest, TheFoundListPopupTicksAndEmptiesTheQueue)
{
    for (const QString title : {"One", "Two", "Three"})
        writeBook(title + ".fb2", title);
    command(windows, "TeSpeedButton2")->trigger();
    const auto ticked = [this] { return scalar(portal(), "SELECT SUM(CONVERT) FROM FOUNDED").toInt(); };
    ASSERT_EQ(ticked(), 3);
    child<QAction>(frmScannerFiles, "UnselectAll1_old")->trigger();
    EXPECT_EQ(ticked(), 0);
    child<QAction>(frmScannerFiles, "InvertSelection1_old")->trigger();
    EXPECT_EQ(ticked(), 3);

    // Setting FB2 to 0 on "One" is what makes that row the one miClearSuccess removes.
    runSql(portal(), "UPDATE FOUNDED SET FB2 = 0 WHERE FILENAME LIKE '%One.fb2'");
    child<QAction>(frmScannerFiles, "miClearSuccess")->trigger();
    QTableView *grid = child<QTableView>(frmScannerFiles, "Grid2");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "Label15")->text(), "2");
    child<QAction>(frmScannerFiles, "ClearList1_old")->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(frmScannerDllform, "Label15")->text(), "0");
}

// Codes 0, 1, 5 and 6 keep their own index, code 7 takes 8, and 9 and -1 both fall back to 0.
TEST(ScannerIconsTest, EachCodeHasItsPicture)
{
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 1}, {5, 5}, {6, 6}, {7, 8}, {9, 0}, {-1, 0}};
    for (const auto &[code, icon] : cases)
        EXPECT_EQ(ScannerIconIndex(code), icon) << code;
}

} // namespace
