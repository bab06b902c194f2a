/*
 * Tests the Options dialog as the main window opens it, and checks the results in the settings
 * file, in the `App` fields and in the library's `verinfo` row. `options` queues a zero-delay
 * timer before it triggers the command, so its callback runs inside the dialog's modal loop. The
 * callback acts on the dialog and then rejects it if it is still up, which lets the command
 * return. Tests that change the storage set `App->CurrentUserOwner` first. The test that passes
 * from the settings dialog into the conversion dialog uses `ModalScript` to meet each dialog in
 * turn.
 */
#include "BookWindowFixture.h"

#include "database/LibraryLock.h"
#include "database/UDMLibrary.h"
#include "mainwindow/USettings.h"
#include "platform/ui/Skins.h"
#include "support/FindChild.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using Kind = testsupport::ScriptedPrompter::Kind;

class SettingsDialogTest : public BookWindowTest
{
protected:
    // Opens "Options..." and lets `fill` act on the dialog once it is up.
    void options(const std::function<void(QDialog *)> &fill)
    {
        // The callback runs once the dialog's modal loop is processing events; capturing by
        // reference is sound because `trigger` does not return while the dialog is up.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(dialog);
            // A callback that left the dialog open would otherwise keep `trigger` from returning.
            if (dialog->isVisible())
                dialog->reject();
        });
        window->Command("Options1")->trigger();
    }

    // "TeButton1" is the button the tests press as OK.
    static void ok(QDialog *dialog) { child<QPushButton>(dialog, "TeButton1")->click(); }

    // The column name is put straight into the statement; only fixed names are passed.
    QVariant verinfo(const QString &column) { return scalarOnLibrary("select " + column + " from verinfo"); }
};

TEST_F(SettingsDialogTest, OkStoresTheSettingsAndTheOwnersMountPointReachesTheLibrary)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}}, 1);
    // Only the owner may change the library's storage, so the mount point reaches `verinfo`.
    App->CurrentUserOwner = 1;
    const QString moved = mountFolder() + "/moved";
    options([&](QDialog *dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbFileSystem")->isChecked());
        child<QLineEdit>(dialog, "edMountPoint")->setText(moved);
        child<QLineEdit>(dialog, "fnReader")->setText("/usr/bin/fbreader");
        child<QCheckBox>(dialog, "chExitConfirm")->setChecked(false);
        ok(dialog);
    });
    EXPECT_EQ(setting("Common", "MountPoint"), moved);
    EXPECT_EQ(setting("Common", "Reader"), "/usr/bin/fbreader");
    EXPECT_EQ(setting("Common", "ConfirmExit"), "0");
    // The mount point is stored in the library's `verinfo` row as well as in the settings.
    EXPECT_EQ(verinfo("mount").toString().trimmed(), moved);
    EXPECT_EQ(App->MountPoint, moved); // the library was opened again with it
}

// The library's storage record is what a running import or conversion holds: the dialog does not
// wait for it, and keeps the mount point to store once the library is free.
TEST_F(SettingsDialogTest, AMountPointChangedWhileAnImportHoldsTheLibraryWaitsForTheUserNotForTheImport)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}}, 1);
    App->CurrentUserOwner = 1;
    const QString before = verinfo("mount").toString();
    fb::Database importing;
    importing.attach(TDMLibrary::LibraryParams(App->DataBaseFile));
    // A second connection takes the library's lock, as a running import would.
    database::LibraryLock lock(importing);
    ASSERT_TRUE(lock.TryTake());
    const QString moved = mountFolder() + "/moved";
    options([&](QDialog *dialog) {
        child<QLineEdit>(dialog, "edMountPoint")->setText(moved);
        ok(dialog);
        // The first OK neither waits nor closes: it warns and keeps the dialog open with what the
        // user entered.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(prompter.texts(Kind::Warning),
                  QStringList{"An import or a conversion of this library is running; try again when it has ended"});
        // Once the lock is released, the same OK stores the mount point and closes the dialog.
        lock.Release();
        ok(dialog);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_NE(before, moved);
    EXPECT_EQ(verinfo("mount").toString().trimmed(), moved);
}

TEST_F(SettingsDialogTest, TheReaderBoxShowsWhatOpensTheBooksAndAnEmptySettingStaysEmpty)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    const auto readerBox = [](QDialog *dialog) { return child<QLineEdit>(dialog, "fnReader"); };
    // A new installation names no reader, and none lies beside the program.
    ASSERT_EQ(App->Reader, "");
    options([&](QDialog *dialog) {
        EXPECT_EQ(readerBox(dialog)->text(), "");
        // The placeholder says what an empty box means when no reader lies beside the program.
        EXPECT_EQ(readerBox(dialog)->placeholderText(), "None: the desktop opens the books");
        ok(dialog);
    });
    EXPECT_EQ(setting("Common", "Reader"), "");

    // A reader beside the program is what the empty box stands for.
    QFile beside(App->DefaultReader());
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    options([&](QDialog *dialog) {
        EXPECT_EQ(readerBox(dialog)->text(), "");
        EXPECT_EQ(readerBox(dialog)->placeholderText(), App->DefaultReader());
    });

    // Older settings name the default reader: the box shows the default, and an unchanged save
    // keeps the setting.
    App->Reader = App->DefaultReader();
    options([&](QDialog *dialog) {
        EXPECT_EQ(readerBox(dialog)->text(), "");
        ok(dialog);
    });
    EXPECT_EQ(setting("Common", "Reader"), App->DefaultReader());
}

TEST_F(SettingsDialogTest, TheDialogOpensWholeWhereTheScreenHasRoom)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    options([&](QDialog *dialog) {
        // Its panels would scroll on a lower screen; on this one nothing is hidden.
        const QScrollArea *panels = dialog->findChild<QScrollArea *>();
        ASSERT_NE(panels, nullptr);
        // Posted layout events are handled first, so the scroll bar's maximum reflects the final
        // size.
        QApplication::sendPostedEvents();
        EXPECT_EQ(panels->verticalScrollBar()->maximum(), 0);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog->frameGeometry()));
    });
}

TEST_F(SettingsDialogTest, AnOwnersNewStorageTypeWaitsForTheConversion)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    App->CurrentUserOwner = 1;
    const QString store = mountFolder() + "/store";
    // The confirmation that leads into the conversion is answered yes.
    prompter.answerConfirm(true);
    testsupport::ModalScript dialogs;
    dialogs.expect("frmSettings", [&](QWidget *widget) {
        auto *dialog = static_cast<QDialog *>(widget);
        child<QRadioButton>(dialog, "rbFileSystem")->setChecked(true);
        child<QLineEdit>(dialog, "edMountPoint")->setText(mountFolder());
        child<QLineEdit>(dialog, "fnReader")->setText("/usr/bin/other");
        ok(dialog);
        // Only the conversion changes the storage type.
        EXPECT_EQ(setting("Common", "WorkMode"), "0");
        EXPECT_EQ(verinfo("mode").toInt(), 0);
        EXPECT_EQ(setting("Common", "Reader"), "/usr/bin/other");
    });
    dialogs.expect("frmChangeMode", [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("dnMountPoint")->setText(store);
        dialog->findChild<QPushButton *>("btnChange")->click();
    });
    window->Command("Options1")->trigger();
    // The conversion dialog comes up after the settings dialog and makes mode 1 and the new mount
    // point current.
    EXPECT_EQ(dialogs.seen(), QStringList({"frmSettings", "frmChangeMode"}));
    EXPECT_EQ(prompter.texts(Kind::Confirmation).size(), 1);
    EXPECT_EQ(verinfo("mode").toInt(), 1);
    EXPECT_EQ(App->WorkMode, 1);
    EXPECT_EQ(App->MountPoint, store);
}

TEST_F(SettingsDialogTest, AUserWhoIsNotTheOwnerNeverChangesTheLibrarysStorage)
{
    // Without `CurrentUserOwner` set, the same change to the file system leaves the mode at 0.
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    options([&](QDialog *dialog) {
        child<QRadioButton>(dialog, "rbFileSystem")->setChecked(true);
        child<QLineEdit>(dialog, "edMountPoint")->setText(mountFolder());
        ok(dialog);
    });
    EXPECT_EQ(verinfo("mode").toInt(), 0);
    EXPECT_EQ(App->WorkMode, 0); // the reopened library set it back
}

TEST_F(SettingsDialogTest, ABlankMountPointKeepsTheDialogOpenAndStoresNothing)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    const QString reader = App->Reader;
    bool stillOpen = false;
    options([&](QDialog *dialog) {
        child<QRadioButton>(dialog, "rbFileSystem")->setChecked(true);
        // Spaces alone count as a blank mount point: the error keeps the dialog open, and even the
        // changed reader is not stored.
        child<QLineEdit>(dialog, "edMountPoint")->setText("   ");
        child<QLineEdit>(dialog, "fnReader")->setText("/usr/bin/other");
        ok(dialog);
        stillOpen = dialog->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"Enter mount point"});
    EXPECT_EQ(App->Reader, reader);
}

TEST_F(SettingsDialogTest, TheServerPasswordIsStoredButNeverShown)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    options([&](QDialog *dialog) {
        // The dialog never shows the stored password, only an empty box.
        EXPECT_TRUE(child<QLineEdit>(dialog, "edDBPassword")->text().isEmpty());
        // The embedded engine takes any password; another user would lack the rights.
        EXPECT_EQ(child<QLineEdit>(dialog, "edDBUser")->text(), "SYSDBA");
        child<QLineEdit>(dialog, "edDBPassword")->setText("s3cret");
        ok(dialog);
    });
    EXPECT_EQ(App->DBPassword, "s3cret");
    options([&](QDialog *dialog) {
        EXPECT_TRUE(child<QLineEdit>(dialog, "edDBPassword")->text().isEmpty());
        EXPECT_EQ(child<QLineEdit>(dialog, "edDBPassword")->echoMode(), QLineEdit::Password);
        ok(dialog); // an empty password box keeps the stored one
    });
    EXPECT_EQ(App->DBPassword, "s3cret");
}

TEST_F(SettingsDialogTest, OkWithoutChangesKeepsWhatIsInUseAndStoresOnlyWhatTheUserChanged)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    // The index of the last built-in skin; a value above 0 lets the second dialog check that a
    // change to index 0 is stored.
    const int lastSkin = ui::builtInSkins(App->SharedDir + "skins").size() - 1;
    ASSERT_GT(lastSkin, 0);
    App->Style = lastSkin;
    // -1 is not one of the combo's entries; the combo shows the "read book" entry, and an
    // unchanged OK writes back -1.
    App->UserBookAction = -1; // reads the book, as 1 does
    // NameMode has no control in this dialog; both saves must keep it as it is.
    App->NameMode = "Custom";
    options([&](QDialog *dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, "TeThemeSwitcher1")->currentIndex(), lastSkin);
        EXPECT_EQ(child<QComboBox>(dialog, "cbDblClick")->currentText(), "Read book in selected reader");
        ok(dialog);
    });
    EXPECT_EQ(setting("Common", "Style"), QString::number(lastSkin));
    EXPECT_EQ(setting("Common", "UserBookAction"), "-1");
    EXPECT_EQ(setting("Scanner", "NameMode"), "Custom");

    options([&](QDialog *dialog) {
        // The index that was chosen is stored as it stands: 4.
        child<QComboBox>(dialog, "cbDblClick")->setCurrentIndex(4);
        child<QComboBox>(dialog, "TeThemeSwitcher1")->setCurrentIndex(0);
        ok(dialog);
    });
    EXPECT_EQ(setting("Common", "UserBookAction"), "4");
    EXPECT_EQ(setting("Common", "Style"), "0");
    EXPECT_EQ(setting("Scanner", "NameMode"), "Custom");
}
