// Sending books to a device mounted as a folder and to the Palm folder, from the main window's
// commands with their destination dialogs: the names the copies get, what a failure reports,
// and what an absent device says.
#include "ReaderWindowFixture.h"

#include "mainwindow/BookFiles.h"
#include "mainwindow/UUserInterface.h"
#include "reader/UfrmDestCE.h"
#include "reader/UfrmPalm.h"
#include "support/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// Each test gets a fresh temporary folder playing the device, and a script that answers the modal
// destination dialogs by object name.
class DeviceTransferTest : public ReaderWindowTest
{
protected:
    // Tests that need the device present create this folder themselves; the unmounted-device test
    // leaves it absent.
    QString devicePath() const { return device.filePath("Books"); }

    // Plays the user in a destination dialog: types the folder and presses the button.
    void answerDialog(const char *dialog, const char *edit, const QString &typed, const char *button = "TeButton1")
    {
        // The lambda captures by value because it runs later, when the named dialog is shown.
        // TeButton1 accepts; in these tests TeButton2 closes without accepting.
        dialogs.expect(dialog, [=](QWidget *shown) {
            shown->findChild<QLineEdit *>(edit)->setText(typed);
            shown->findChild<QPushButton *>(button)->click();
        });
    }

    QStringList exportNames(const QStringList &titles)
    {
        QStringList names;
        for (const QString &title : titles)
            names << exportName(title);
        // Sorted so the names can be compared with filesIn(), which sorts as well.
        names.sort();
        return names;
    }

    // The stored file of a book under the mount point (storage mode 1).
    QString storedFile(const QString &title)
    {
        data::DataSet &books = DMLibrary->qBooks;
        const int row = int(column(books, "bookname").indexOf(title));
        // The book's row is found by title in qBooks, and its stored file name is trimmed before
        // it is joined to the mount folder.
        return mountFolder() + "/" + books.value(row, "filename").toString().trimmed();
    }

    static QStringList filesIn(const QString &folder)
    {
        // Hidden files are listed too, so dot-files left behind would show up.
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir device;
    testsupport::ModalScript dialogs;
};

TEST_F(DeviceTransferTest, SelectedBooksReachTheDeviceFolderUnderTheirExportNames)
{
    // The third title carries ':' and '?', so the expected names come from exportName() rather
    // than the titles.
    startWithBooks(PetrovShelf);
    QDir().mkpath(devicePath());
    selectPetrov("Lone Star");
    selectBooks({"Night Train", "Lone Star", "Day Train: Part?"});
    QAction *send = window->Command("MenuItem41");
    ASSERT_TRUE(send->isEnabled());
    QAction *dropDownItem = window->findChild<QAction *>("TeItemSendCE");
    ASSERT_TRUE(dropDownItem->isEnabled());

    // Typed without the final separator: the setting gets one, and the settings file keeps it.
    answerDialog("frmDestCE", "edCEFolder", "  " + devicePath() + "  ");
    dropDownItem->trigger();

    // The dialog is shown exactly once for the whole selection.
    EXPECT_EQ(dialogs.seen(), QStringList{"frmDestCE"});
    EXPECT_EQ(App->CEFolder, devicePath() + "/");
    EXPECT_EQ(setting("Common", "CEFolder"), devicePath() + "/");
    const QStringList names = exportNames({"Night Train", "Lone Star", "Day Train: Part?"});
    EXPECT_EQ(filesIn(devicePath()), names);
    // The copy made in the temporary folder on the way stays there.
    for (const QString &name : names)
        EXPECT_EQ(bytesOf(devicePath() + "/" + name), bytesOf(App->TmpFolder + "/" + name)) << name.toStdString();
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList{"Book(s) was transfered on CE device"});
    EXPECT_TRUE(prompter.texts(Kind::Warning).isEmpty());
    // Sending a multi-row selection leaves the current row where it was.
    EXPECT_EQ(DMLibrary->qBooks.field("bookname").toString(), "Lone Star");
}

TEST_F(DeviceTransferTest, TheDoubleClickCanSendTheCurrentBookAndCancelSendsNothing)
{
    startWithBooks(PetrovShelf, 1);
    QDir().mkpath(devicePath());
    selectPetrov("Night Train");
    // With book action 3 the double-click action sends the current book, after the same dialog.
    App->UserBookAction = 3;
    App->CEFolder = devicePath() + "/";

    // Escape closes the dialog without a folder, so nothing is written and no message follows.
    dialogs.expect("frmDestCE", [](QWidget *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    window->RunBookAction();
    EXPECT_TRUE(filesIn(devicePath()).isEmpty());
    EXPECT_TRUE(prompter.shown().empty());

    answerDialog("frmDestCE", "edCEFolder", devicePath() + "/");
    window->RunBookAction();
    // Stored files go under their own names.
    const QString stored = storedFile("Night Train");
    // In storage mode 1 the copy keeps the stored file's own name, not its export name.
    EXPECT_EQ(filesIn(devicePath()), QStringList{QFileInfo(stored).fileName()});
    EXPECT_EQ(bytesOf(devicePath() + "/" + QFileInfo(stored).fileName()), bytesOf(stored));
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList{"Book(s) was transfered on CE device"});
}

TEST_F(DeviceTransferTest, BooksThatDidNotReachTheDeviceAreReportedWithHowManyDid)
{
    startWithBooks(PetrovShelf, 1);
    QDir().mkpath(devicePath());
    selectPetrov("Night Train");
    selectBooks({"Night Train", "Lone Star", "Day Train: Part?"});
    // The missing stored file makes exactly one of the three books fail in the first send.
    ASSERT_TRUE(QFile::remove(storedFile("Lone Star")));
    answerDialog("frmDestCE", "edCEFolder", devicePath());
    window->Command("MenuItem41")->trigger();

    // A device that refuses every write: a folder without write permission, or, for root, who
    // writes whatever the permissions say, a file system that takes no new files.
    const bool root = geteuid() == 0;
    const QString readOnly = root ? QStringLiteral("/proc") : device.filePath("ReadOnly");
    if (!root) {
        QDir().mkpath(readOnly);
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    }
    answerDialog("frmDestCE", "edCEFolder", readOnly);
    window->Command("MenuItem41")->trigger();

    const QStringList warnings = prompter.texts(Kind::Warning);
    ASSERT_EQ(warnings.size(), 2);
    // The first warning counts two sent books of three and names the missing file by its cleaned
    // path.
    EXPECT_TRUE(warnings[0].startsWith("Failed to transfer on CE device\nSent 2 of 3 book(s).")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QDir::cleanPath(storedFile("Lone Star")) + ": The book file is not found."))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith("Failed to transfer on CE device\nSent 0 of 3 book(s).")) << warnings[1].toStdString();
    EXPECT_TRUE(warnings[1].contains("The book cannot be written on the device:")) << warnings[1].toStdString();
    // Only the first send put files on the device: two of them.
    EXPECT_EQ(filesIn(devicePath()).size(), 2);
    EXPECT_TRUE(prompter.texts(Kind::Message).isEmpty());
    if (!root)
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DeviceTransferTest, ABookAlreadyOnTheDeviceIsReplacedOnlyWhenTheUserSaysSo)
{
    startWithBooks(PetrovShelf);
    QDir().mkpath(devicePath());
    selectPetrov("Lone Star");
    const QString onDevice = devicePath() + "/" + exportName("Lone Star");
    QFile old(onDevice);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the reader's own copy");
    old.close();
    App->CEFolder = devicePath() + "/";

    // The refusal is queued before the send. The file stays as the reader's copy, and the result
    // is reported as 0 of 1.
    prompter.answerConfirm(false);
    answerDialog("frmDestCE", "edCEFolder", devicePath());
    window->Command("MenuItem41")->trigger();
    EXPECT_EQ(bytesOf(onDevice), "the reader's own copy");
    ASSERT_EQ(prompter.texts(Kind::Warning).size(), 1);
    EXPECT_TRUE(prompter.texts(Kind::Warning)[0].contains("Sent 0 of 1 book(s)."));

    prompter.answerConfirm(true);
    answerDialog("frmDestCE", "edCEFolder", devicePath());
    window->Command("MenuItem41")->trigger();
    // After consent, the device file matches the temporary copy; each send asked once, which makes
    // two confirmations.
    EXPECT_EQ(bytesOf(onDevice), bytesOf(App->TmpFolder + "/" + exportName("Lone Star")));
    EXPECT_EQ(prompter.texts(Kind::Confirmation).size(), 2);
    EXPECT_EQ(prompter.texts(Kind::Message), QStringList{"Book(s) was transfered on CE device"});
}

TEST_F(DeviceTransferTest, AnUnmountedDeviceIsSaidSoAndNothingIsWritten)
{
    startWithBooks(PetrovShelf);
    selectPetrov("Lone Star");
    answerDialog("frmDestCE", "edCEFolder", device.filePath("media/CARD"));
    window->Command("MenuItem41")->trigger();
    const QStringList warnings = prompter.texts(Kind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    // The folder is shown with a final separator added, as the dialog stores it.
    EXPECT_EQ(warnings[0], "The device folder is not found. Is the device connected and mounted?\n"
                               + device.filePath("media/CARD") + "/");
    // Nothing along the missing path is created, not even its first folder.
    EXPECT_FALSE(QFile::exists(device.filePath("media")));
    EXPECT_TRUE(prompter.texts(Kind::Message).isEmpty());
}

TEST_F(DeviceTransferTest, BooksGoToThePalmFolderAfterItsDialog)
{
    startWithBooks(PetrovShelf);
    const QString palm = device.filePath("Palm");
    QDir().mkpath(palm);
    selectPetrov("Night Train");
    QAction *send = window->Command("CustomItem9");
    ASSERT_TRUE(send->isEnabled());

    // TeButton2 closes the Palm dialog: nothing is saved and nothing is said.
    dialogs.expect("frmPalm", [](QWidget *shown) { shown->findChild<QPushButton *>("TeButton2")->click(); });
    send->trigger();
    EXPECT_TRUE(filesIn(palm).isEmpty());
    EXPECT_TRUE(prompter.shown().empty());

    answerDialog("frmPalm", "dePalmFolder", palm);
    send->trigger();
    EXPECT_EQ(App->PalmFolder, palm + "/");
    EXPECT_EQ(setting("Common", "PalmFolder"), palm + "/");
    const QString name = exportName("Night Train");
    EXPECT_EQ(filesIn(palm), QStringList{name});
    EXPECT_EQ(prompter.texts(Kind::Information), QStringList{"Book(s) saved"});

    // A folder edited by hand without its final separator still takes the files inside it.
    selectBooks({"Lone Star", "Day Train: Part?"});
    // The setting is set directly, without the dialog that would add the separator, so the save
    // itself must handle a folder without it.
    App->PalmFolder = palm;
    UserInterface->SaveBooksToPalm();
    EXPECT_EQ(filesIn(palm), exportNames({"Night Train", "Lone Star", "Day Train: Part?"}));
}

TEST_F(DeviceTransferTest, PalmFailuresAreReportedWithHowManyWereSaved)
{
    startWithBooks(PetrovShelf, 1);
    const QString palm = device.filePath("Palm");
    selectPetrov("Night Train");
    selectBooks({"Night Train", "Lone Star"});
    App->PalmFolder = palm + "/";
    UserInterface->SaveBooksToPalm();
    // A missing Palm folder is reported with the folder as set.
    ASSERT_EQ(prompter.texts(Kind::Warning), QStringList{"The Palm folder is not found:\n" + palm + "/"});

    QDir().mkpath(palm);
    ASSERT_TRUE(QFile::remove(storedFile("Lone Star")));
    UserInterface->SaveBooksToPalm();
    const QStringList warnings = prompter.texts(Kind::Warning);
    ASSERT_EQ(warnings.size(), 2);
    // The second warning counts one book saved of two; no "Book(s) saved" information follows a
    // partial save.
    EXPECT_TRUE(warnings[1].startsWith("Saved 1 of 2 book(s).")) << warnings[1].toStdString();
    EXPECT_EQ(filesIn(palm), QStringList{QFileInfo(storedFile("Night Train")).fileName()});
    EXPECT_TRUE(prompter.texts(Kind::Information).isEmpty());
}

TEST(DestinationDialogs, TheTypedFolderIsStoredWithOneFinalSeparator)
{
    // The CE folder is trimmed and gets '/' only when it lacks one; a folder of blanks alone gives
    // no value.
    EXPECT_EQ(TfrmDestCE::AcceptedFolder("/media/card"), "/media/card/");
    EXPECT_EQ(TfrmDestCE::AcceptedFolder(" /media/card/ "), "/media/card/");
    EXPECT_EQ(TfrmDestCE::AcceptedFolder("   "), std::nullopt);
    EXPECT_EQ(TfrmPalm::AcceptedFolder("/home/me/palm"), "/home/me/palm/");
    EXPECT_EQ(TfrmPalm::AcceptedFolder("/home/me/palm/"), "/home/me/palm/");
    // The Palm folder is stored as typed, a trailing blank included.
    EXPECT_EQ(TfrmPalm::AcceptedFolder("/home/me/palm "), "/home/me/palm /");
    EXPECT_EQ(TfrmPalm::AcceptedFolder(" \t"), std::nullopt);
}

TEST_F(DeviceTransferTest, ABlankFolderKeepsTheDialogOpenAndTheSettingAsItWas)
{
    // Settings are saved first so the file holds the old folder that must survive.
    start();
    App->CEFolder = "/media/card/";
    App->SaveSettings();
    // Accepting a blank folder leaves the dialog open, and TeButton2 then closes it.
    dialogs.expect("frmDestCE", [](QWidget *shown) {
        EXPECT_EQ(shown->findChild<QLineEdit *>("edCEFolder")->text(), "/media/card/");
        shown->findChild<QLineEdit *>("edCEFolder")->setText("  ");
        shown->findChild<QPushButton *>("TeButton1")->click();
        EXPECT_TRUE(shown->isVisible());
        shown->findChild<QPushButton *>("TeButton2")->click();
    });
    EXPECT_EQ(frmDestCE->exec(), 99);
    EXPECT_EQ(App->CEFolder, "/media/card/");
    EXPECT_EQ(setting("Common", "CEFolder"), "/media/card/");
    EXPECT_EQ(frmDestCE->windowTitle(), "Destination folder");
    EXPECT_EQ(frmPalm->windowTitle(), "Destination folder");
}

} // namespace
