#include "MainWindowFixture.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/Skins.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

TEST_F(MainWindowTest, FirstStartInAnEmptyFolderWritesTheSettingsAndShowsTheAuthorsPage)
{
    TFrmMain &main = start(false);
    EXPECT_EQ(FrmLogo, nullptr);
    EXPECT_EQ(setting("Common", "LibraryRoot"), homePath("Library/"));
    EXPECT_EQ(setting("Scanner", "NoFB2Folder"), "");
    EXPECT_TRUE(QFileInfo(homePath("Library/tmp")).isDir());
    EXPECT_EQ(main.PageMain->currentWidget(), main.TabAuto);
    EXPECT_FALSE(main.PageMain->isTabVisible(main.PageMain->indexOf(main.TabSearch)));
    EXPECT_EQ(main.windowTitle(), "Shelvista-[Guest]");
}

TEST_F(MainWindowTest, TheCloseQueryKeepsTheProgramRunningOnNo)
{
    TFrmMain &main = start();
    App->ReadedColor = 255;
    prompter.answerConfirm(false);
    EXPECT_FALSE(main.close());
    EXPECT_NE(App, nullptr);
    EXPECT_EQ(setting("Common", "ReadedColor"), "32768");
    EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Confirmation),
              QStringList{"Do you want to quit?"});

    prompter.answerConfirm(true);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(App, nullptr);
    EXPECT_EQ(setting("Common", "ReadedColor"), "255");
}

TEST_F(MainWindowTest, ATerminationEndsTheOpenDialogAsCancelledAndClosesWithoutTheQuestion)
{
    TFrmMain &main = start();
    App->ReadedColor = 255;
    testsupport::ModalScript dialogs;
    // The signal comes while the login dialog waits for the user.
    dialogs.expect("frmLogin", [&main](QWidget *) { main.PrepareShutdown(); });
    main.Command("ToolButton10")->trigger();
    EXPECT_EQ(App->CurrentUserId, 0);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(App, nullptr);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(setting("Common", "ReadedColor"), "255");
}

TEST_F(MainWindowTest, ATerminationGoesOnPastADialogThatQtStillCountsModalOnceHidden)
{
    TFrmMain &main = start();
    // A dialog whose loop ended while it was shown (as a termination ends every loop) loses its
    // modality shown, and Qt keeps it as the modal window after it is hidden.
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.setWindowModality(Qt::NonModal);
    dialog.hide();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    main.PrepareShutdown();
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(MainWindowTest, WithoutExitConfirmationTheProgramClosesAtOnceLeavingWhatItDidNotWrite)
{
    writeFile("tomestack.ini", "[Common]\nConfirmExit=0\nEmptyTmpFolder=1\n");
    writeFile("Library/tmp/book.fb2", "x");
    writeFile("Library/tmp/keep/inner.fb2", "x");
    TFrmMain &main = start();
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(QFile::exists(homePath("Library/tmp/book.fb2")));
    EXPECT_TRUE(QFile::exists(homePath("Library/tmp/keep/inner.fb2")));
}

TEST_F(MainWindowTest, ChoosingALanguageRelabelsTheWindowAndStoresTheChoice)
{
    writeFile("Language/English.lng", "[DynamicStrings]\nAuthors=Authors\nGuest=Guest\n");
    writeFile("Language/Deutsch.lng", "[DynamicStrings]\nAuthors=Autoren\nGuest=Gast\n");
    writeFile("tomestack.ini", "[Common]\nLanguage=English.lng\n");
    TFrmMain &main = start();
    QAction *deutsch = nullptr;
    QStringList offered;
    for (QAction *item : main.miLanguage->actions()) {
        if (item->isVisible())
            offered << item->text();
        if (item->text() == "Deutsch")
            deutsch = item;
    }
    EXPECT_EQ(offered, QStringList({"Deutsch", "English"}));
    ASSERT_NE(deutsch, nullptr);
    deutsch->trigger();
    EXPECT_EQ(main.PageMain->tabText(0), "Autoren");
    EXPECT_EQ(main.windowTitle(), "Shelvista-[Gast]");
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(setting("Common", "Language"), "Deutsch.lng");
}

// The settings' skin and font reach every window, whether the font was put in place before the
// first window (as the program entry does) or only by start-up; an unreadable skin file is
// reported and the built-in skin applied instead.
TEST_F(MainWindowTest, StartUpGivesEveryWindowTheSkinAndTheFontOfTheSettings)
{
    const QFont applicationFont = QApplication::font();
    writeFile("paper.qss", "QWidget { background: #f6efdc; }");
    struct Case {
        const char *styleFile;
        bool fontBeforeWindows;
        bool sheetApplied;
    };
    for (const Case &c : {Case{"paper.qss", true, true}, Case{"paper.qss", false, true}, Case{"missing.qss", true, false}}) {
        SCOPED_TRACE(std::string(c.styleFile) + (c.fontBeforeWindows ? " font first" : " font at start-up"));
        writeFile("tomestack.ini", "[Common]\nFromFile=1\nStyleFile=" + homePath(c.styleFile).toUtf8()
                                       + "\nFont=Liberation Serif\n");
        if (c.fontBeforeWindows)
            TApp::ApplyFontOfSettings();
        const qsizetype warnings = prompter.texts(testsupport::ScriptedPrompter::Kind::Warning).size();
        TFrmMain &main = start();
        EXPECT_EQ(qApp->styleSheet().contains("#f6efdc"), c.sheetApplied);
        EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Warning).size() - warnings, c.sheetApplied ? 0 : 1);
        for (const QWidget *window : std::initializer_list<const QWidget *>{&main, frmLogin, FrmPortal})
            EXPECT_EQ(window->font().family(), "Liberation Serif") << window->objectName().toStdString();
        stop();
        ui::applyBuiltInSkin(-1, QString());
        QApplication::setFont(applicationFont);
    }
}

// The skin is the application's: a dialog that start-up made but nobody has shown yet, and a
// window made after start-up, are drawn with it when they first show.
TEST_F(MainWindowTest, WindowsFirstShownAfterStartUpAreDrawnWithTheSkin)
{
    writeFile("ink.qss", "QDialog { background: #123456; }");
    writeFile("tomestack.ini", "[Common]\nFromFile=1\nStyleFile=" + homePath("ink.qss").toUtf8() + "\n");
    start();
    QDialog later;
    for (QDialog *dialog : {static_cast<QDialog *>(frmNewUser), &later}) {
        SCOPED_TRACE(dialog == &later ? "made after start-up" : "made at start-up");
        ASSERT_FALSE(dialog->isVisible());
        dialog->show();
        EXPECT_EQ(dialog->grab().toImage().pixelColor(2, 2).name(), "#123456");
        dialog->hide();
    }
    stop();
    ui::applyBuiltInSkin(-1, QString());
}

// A grid's find dialog makes its fields when it first opens, after the windows were translated:
// they come in the program's language all the same, and follow a later switch.
TEST_F(MainWindowTest, AFindDialogFirstOpenedLaterSpeaksTheProgramsLanguage)
{
    writeFile("Language/English.lng", "[DynamicStrings]\nFind next=Find next\n");
    writeFile("Language/Deutsch.lng", "[DynamicStrings]\nFind next=Weitersuchen\n");
    writeFile("tomestack.ini", "[Common]\nLanguage=Deutsch.lng\n");
    TFrmMain &main = start();
    auto *dialog = main.DBGridEh2->findChild<ui::GridFindDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton *>("btnFindNext"), nullptr);
    dialog->Open();
    auto *findNext = dialog->findChild<QPushButton *>("btnFindNext");
    ASSERT_NE(findNext, nullptr);
    EXPECT_EQ(findNext->text(), "Weitersuchen");
    App->Language = "English.lng";
    App->ApplyLanguage();
    EXPECT_EQ(findNext->text(), "Find next");
    dialog->close();
}
