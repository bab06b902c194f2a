// The three windows of the import tool, shown on the offscreen platform.
#include "ScannerFixture.h"

#include "database/UDMLibrary.h"
#include "import/ScannerIcons.h"
#include "import/UFrmMainScanner.h"
#include "import/UScannerDllForm.h"
#include "import/UUfrmScannerFiles.h"
#include "platform/data/DataSetModel.h"
#include "platform/text/IniFile.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

class ScannerWindowsTest : public ScannerFixture
{
protected:
    void SetUp() override
    {
        windows = new TfrmMainScanner(*DMLibrary);
        windows->show();
        frmScannerFiles->dirFolders->setText(books.path());
    }

    void TearDown() override
    {
        windows->close();
        delete windows;
    }

    TScannerData &shown() { return frmScannerDllform->Data; }

    TfrmMainScanner *windows = nullptr;
};

TEST_F(ScannerWindowsTest, ShowingConnectsAndPlacesTheCompanionsBelow)
{
    EXPECT_TRUE(frmScannerFiles->isVisible());
    EXPECT_TRUE(frmScannerDllform->isVisible());
    EXPECT_TRUE(shown().DBMain.isConnected());
    EXPECT_TRUE(shown().tErrors.isOpen());
    EXPECT_TRUE(shown().Tfound.isOpen());
    EXPECT_GE(frmScannerFiles->y(), windows->frameGeometry().bottom());
    EXPECT_EQ(frmScannerDllform->x(), frmScannerFiles->frameGeometry().width());
    EXPECT_EQ(frmScannerDllform->Label15->text(), "0");

    // The log window's height follows the "Source files" window.
    frmScannerFiles->resize(frmScannerFiles->width(), 520);
    EXPECT_EQ(frmScannerDllform->height(), 520);
}

TEST_F(ScannerWindowsTest, SearchFillsTheGridAndTheCounts)
{
    writeBook("a.fb2", "Alpha");
    writeBook("b.fb2", "Beta");
    windows->TeSpeedButton2->trigger();

    QTableView *grid = frmScannerFiles->Grid2;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(frmScannerDllform->Label15->text(), "2");
    EXPECT_EQ(frmScannerFiles->SB1Panel->text(), "Found: 2 files");
    EXPECT_FALSE(windows->LMDShapeButton4->isVisible());
    EXPECT_TRUE(windows->TeSpeedButton3->isEnabled());
    EXPECT_TRUE(grid->isEnabled());

    // A click on the tick takes the file out of the next run.
    const QRect tick = grid->visualRect(grid->model()->index(0, TfrmScannerFiles::TickColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tick.center());
    EXPECT_EQ(scalar(portal(), "SELECT SUM(CONVERT) FROM FOUNDED").toInt(), 1);
}

TEST_F(ScannerWindowsTest, StopDuringTheRunEndsItAfterTheFileAndTheWindowsStayOpen)
{
    for (const QString title : {"One", "Two", "Three"})
        writeBook(title + ".fb2", title);
    windows->TeSpeedButton2->trigger();
    ASSERT_EQ(founded().size(), 3u);

    // While the first file is imported the user presses Stop and tries to close the tool; the
    // clicks are posted when the run lets events through before the first file, and they wait
    // until it does so again.
    QMetaObject::invokeMethod(
        windows,
        [&] {
            QMetaObject::invokeMethod(windows->LMDShapeButton4, &QAction::trigger, Qt::QueuedConnection);
            QMetaObject::invokeMethod(windows, &QDialog::close, Qt::QueuedConnection);
            QMetaObject::invokeMethod(frmScannerDllform, &QWidget::close, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    windows->TeSpeedButton3->trigger();

    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(scalar(portal(), "SELECT COUNT(*) FROM FOUNDED WHERE FB2 = 6 AND CONVERT = 1").toInt(), 2);
    EXPECT_EQ(frmScannerDllform->lblAdd->text(), "1");
    EXPECT_EQ(frmScannerDllform->Label15->text(), "2");
    EXPECT_TRUE(windows->isVisible());
    EXPECT_TRUE(frmScannerDllform->isVisible());
    EXPECT_TRUE(shown().DBMain.isConnected());
    EXPECT_FALSE(windows->LMDShapeButton4->isVisible());
}

TEST_F(ScannerWindowsTest, SaveLogAddsTheExtensionAndSaysReady)
{
    runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME, ERRDESCRIPT) VALUES (1, 0, '/b/x.zip', 'Is bad Zip...')");
    prompter.answerSaveFileName(books.filePath("log"));
    windows->TeSpeedButton1->trigger();
    EXPECT_TRUE(QFile::exists(books.filePath("log.txt")));
    EXPECT_EQ(prompter.texts(Kind::Information), QStringList{"Ready"});

    prompter.answerSaveFileName(books.filePath("no/such/folder/log.txt"));
    windows->TeSpeedButton1->trigger();
    EXPECT_EQ(prompter.texts(Kind::Error).size(), 1);
    EXPECT_EQ(prompter.texts(Kind::Information).size(), 1);
}

TEST_F(ScannerWindowsTest, ClosingTheCompanionsUnticksTheirItemsAndTheLogSavesTheSettings)
{
    frmScannerFiles->dirFolders->setText("/some/where/");
    windows->chbIncludeSubfolders->trigger();
    frmScannerFiles->close();
    EXPECT_FALSE(windows->CustomItem1->isChecked());
    EXPECT_TRUE(frmScannerDllform->isVisible());

    frmScannerDllform->close();
    EXPECT_FALSE(windows->CustomItem5->isChecked());
    EXPECT_FALSE(shown().DBMain.isConnected());
    const text::IniFile ini(App->IniFileName);
    EXPECT_EQ(ini.readString("Scanner", "LastFolder", ""), "/some/where/");
    EXPECT_FALSE(ini.readBool("Scanner", "IncludeSubfolders", true));

    // Ticking "Log" again shows the window, which reconnects.
    windows->CustomItem5->trigger();
    EXPECT_TRUE(frmScannerDllform->isVisible());
    EXPECT_TRUE(shown().DBMain.isConnected());
    EXPECT_TRUE(windows->CustomItem5->isChecked());
}

TEST(ScannerIconsTest, EachCodeHasItsPicture)
{
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 1}, {5, 5}, {6, 6}, {7, 8}, {9, 0}, {-1, 0}};
    for (const auto &[code, icon] : cases)
        EXPECT_EQ(ScannerIconIndex(code), icon) << code;
}

} // namespace
