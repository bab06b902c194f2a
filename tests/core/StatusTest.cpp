/*
 * Checks where status texts appear and how the status window behaves around other windows. A
 * status text goes first to the splash form, then, once that is gone, to the status window that a
 * StatusWindowScope keeps up while it lives, and both times it is translated. Further tests cover
 * where the status window is placed beside a modal dialog and how it hides while any message box
 * is up. The last ones check the splash's version label and TgsFileVersionInfo's build text and
 * missing-file error.
 */
#include "support/AppFixture.h"

#include "core/UStatus.h"
#include "core/UVerInfo.h"

#include "platform/ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>

using StatusTest = AppFixture;

TEST_F(StatusTest, StatusTextsGoToTheSplashThenToTheStatusWindowTranslated)
{
    writeFile("Language/English.lng", "[DynamicStrings]\nConnecting to database=Connecting...\n");
    TApp &app = makeApp();
    app.Language = "English.lng";
    app.LoadLanguages(nullptr);

    // The splash must exist here, or the first ShowStatus has no label this test can read.
    ASSERT_NE(FrmLogo, nullptr);
    app.ShowStatus("Connecting to database");
    EXPECT_EQ(FrmLogo->LblLoadStatus->text(), "Connecting...");

    // Deleting the splash and clearing FrmLogo sends the next ShowStatus to the status window
    // instead.
    delete FrmLogo;
    FrmLogo = nullptr;
    {
        StatusWindowScope status;
        app.ShowStatus("Connecting to database");
        EXPECT_EQ(frmStatus->LblLoadStatus->text(), "Connecting...");
    }
    // Leaving the scope destroys the status window and sets frmStatus back to null.
    EXPECT_EQ(frmStatus, nullptr);
}

TEST_F(StatusTest, TheStatusWindowLiesClearOfTheDialogItReportsForAsThatDialogsOwn)
{
    makeApp();
    // The dialog stands where a status window that nobody placed would come up.
    QRect unplaced;
    {
        // A status window shown with no dialog around records the spot an unplaced one takes, and
        // the block destroys it again.
        TfrmStatus probe;
        probe.show();
        unplaced = probe.frameGeometry();
    }
    QDialog dialog;
    dialog.setGeometry(QRect(unplaced.topLeft(), QSize(600, 400)));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // This confirms the premise: left where it would come up, the status window would overlap the
    // dialog.
    ASSERT_TRUE(ui::FrameRect(&dialog).intersects(unplaced));
    StatusWindowScope status;
    EXPECT_TRUE(frmStatus->isVisible());
    EXPECT_FALSE(frmStatus->windowFlags() & Qt::WindowStaysOnTopHint);
    // The dialog becomes its transient parent, which keeps the status window tied to that dialog
    // without the stays-on-top flag checked above.
    EXPECT_EQ(frmStatus->windowHandle()->transientParent(), dialog.windowHandle());
    EXPECT_FALSE(frmStatus->frameGeometry().intersects(ui::FrameRect(&dialog)))
        << "status at " << frmStatus->frameGeometry().y() << ", dialog at " << ui::FrameRect(&dialog).y();
}

TEST_F(StatusTest, TheStatusWindowMakesWayForEveryMessageBoxAndComesBackAfterTheLast)
{
    makeApp();
    StatusWindowScope status;
    QMessageBox box(QMessageBox::Critical, "Shelvista", "The library cannot be opened");
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    EXPECT_FALSE(frmStatus->isVisible());
    QMessageBox question(QMessageBox::Question, "Shelvista", "Try again?");
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    question.hide();
    // Hiding the second box alone must not bring the status back; it returns only when box, the
    // last modal one, is hidden.
    EXPECT_FALSE(frmStatus->isVisible()) << "the first box is still up";
    box.hide();
    EXPECT_TRUE(frmStatus->isVisible());
    // A window that is not modal is no message box: the status stays.
    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    EXPECT_TRUE(frmStatus->isVisible());
}

TEST_F(StatusTest, TheSplashShowsTheProgramVersion)
{
    makeApp();
    // The version label is the file version followed by a fixed " RC2" suffix.
    EXPECT_EQ(FrmLogo->lblVersion->text(), FrmLogo->verinfo.FileVersion + " RC2");
    EXPECT_FALSE(FrmLogo->verinfo.FileVersion.isEmpty());
    EXPECT_EQ(FrmLogo->verinfo.Comments, "n/a");
}

TEST(TgsFileVersionInfo, BuildIsTheTextAfterTheLastPoint)
{
    TgsFileVersionInfo info;
    info.FileVersion = "1.0.0.12";
    // GetBuildOnly gives the text after the last point, so a version with no point comes back
    // whole.
    EXPECT_EQ(info.GetBuildOnly(), "12");
    info.FileVersion = "7";
    EXPECT_EQ(info.GetBuildOnly(), "7");
}

TEST(TgsFileVersionInfo, AMissingFileIsReported)
{
    TgsFileVersionInfo info;
    // setFilename throws std::runtime_error for a path with no file.
    EXPECT_THROW(info.setFilename("/nonexistent/shelvista"), std::runtime_error);
}
