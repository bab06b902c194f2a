// The Library and Tools commands that make a library, convert its storage and load a genre
// list, driven through the main window.
#include "BookWindowFixture.h"

#include "../database/ConversionLibrary.h"
#include "database/StorageConversion.h"
#include "database/UfrmNewBase.h"
#include "import/ImportResult.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "support/FindChild.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// Each expect in dialogs gives steps to run inside the modal dialog with that object name; seen()
// lists the dialogs that came up, in order.
class LibraryCommandsTest : public BookWindowTest
{
protected:
    QString genreFile(const char *name) const
    {
        // The macro is joined to the literal at compile time, so the genre lists are read from the
        // source tree itself.
        return QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/genres/") + QString::fromLatin1(name);
    }

    testsupport::ModalScript dialogs;
};

TEST_F(LibraryCommandsTest, ChangeStorageTypeMovesTheBooksToFilesAndBackKeepingEveryByte)
{
    // Three books by two authors, with no sequence and the default genre, so both authors appear
    // in the author list after each conversion.
    startWithBooks({{"Солярис", "Станислав", "Лем"}, {"Эдем", "Станислав", "Лем"},
                    {"Пикник на обочине", "Аркадий", "Стругацкий"}});
    // The two commands here refuse anyone who is not the owner, as
    // OnlyTheOwnerConvertsOrLoadsGenres shows.
    App->CurrentUserOwner = 1;
    // The bytes of every book, read before anything changes, are compared after each direction of
    // the conversion.
    const std::map<qint64, QByteArray> before = readableBooks(App->DataBaseFile);
    ASSERT_EQ(before.size(), 3u);
    const QString store = mountFolder() + "/store";

    dialogs.expect("frmChangeMode", [&](QWidget *dialog) {
        child<QLineEdit>(dialog, "dnMountPoint")->setText(store);
        // With chEmpty ticked, the contents in the database are cleared once the files are
        // written; this is checked for every book below.
        child<QCheckBox>(dialog, "chEmpty")->setChecked(true);
        child<QPushButton>(dialog, "btnChange")->click();
    });
    // The command runs its dialog modally, so the script above runs inside this call, and the
    // checks that follow see the finished conversion.
    window->Command("CustomItem2")->trigger();
    EXPECT_EQ(App->WorkMode, 1); // the reopened library says so too
    EXPECT_EQ(App->MountPoint, store);
    EXPECT_EQ(setting("Common", "WorkMode"), "1");
    EXPECT_TRUE(readableBooks(App->DataBaseFile) == before);
    for (const auto &[id, isNull] : contentIsNull(App->DataBaseFile))
        EXPECT_TRUE(isNull) << id;
    // One zip archive per book: three books give three.
    EXPECT_EQ(entriesUnder(store).filter(".zip").size(), 3);
    EXPECT_TRUE(column(DMLibrary->qAuthors, "LASTNAME").contains("Стругацкий"));

    dialogs.expect("frmChangeMode", [&](QWidget *dialog) {
        // Now that the library is in files, the mount point can no longer be edited and shows the
        // store that was just used.
        EXPECT_FALSE(child<QLineEdit>(dialog, "dnMountPoint")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(dialog, "dnMountPoint")->text(), store);
        // chDelete removes the stored files on the way back, which leaves the store empty.
        child<QCheckBox>(dialog, "chDelete")->setChecked(true);
        child<QPushButton>(dialog, "btnChange")->click();
    });
    window->Command("CustomItem2")->trigger();
    EXPECT_EQ(App->WorkMode, 0);
    EXPECT_EQ(setting("Common", "WorkMode"), "0");
    EXPECT_TRUE(readableBooks(App->DataBaseFile) == before);
    EXPECT_EQ(entriesUnder(store), QStringList());
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty());
}

TEST_F(LibraryCommandsTest, ChangeStorageTypeFollowsTheModeAnotherProgramGaveTheLibrary)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}, {"Эдем", "Станислав", "Лем"}});
    App->CurrentUserOwner = 1;
    const std::map<qint64, QByteArray> before = readableBooks(App->DataBaseFile);
    const QString store = mountFolder() + "/store";
    // Another program converts the library to files while this one has it open.
    const auto convertElsewhere = [&](StorageConversionParams::Direction direction) {
        StorageConversionParams params;
        params.direction = direction;
        params.library = libraryParams(App->DataBaseFile);
        params.MountPoint = store;
        params.EmptyField = true;
        ASSERT_TRUE(TStorageConversion(params).Run().Completed);
    };
    convertElsewhere(StorageConversionParams::Direction::ToFiles);
    // The window still holds mode 0, while the library record already says files.
    ASSERT_EQ(App->WorkMode, 0);

    // The dialog shows the library's mode and offers the way back.
    dialogs.expect("frmChangeMode", [&](QWidget *dialog) {
        // The dialog reads the mode from the library, not from App, and shows file storage.
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbFileSystem")->isChecked());
        EXPECT_EQ(child<QLineEdit>(dialog, "dnMountPoint")->text(), store);
        EXPECT_TRUE(child<QCheckBox>(dialog, "chDelete")->isEnabled());
        child<QPushButton>(dialog, "btnChange")->click();
    });
    window->Command("CustomItem2")->trigger();
    // Changing from file storage moved the books back into the database, which is why the next
    // dialog shows rbDatabase as checked.
    EXPECT_EQ(App->WorkMode, 0);
    EXPECT_TRUE(readableBooks(App->DataBaseFile) == before);

    // Converted again by the other program after the dialog opened: the dialog's "to files"
    // finds the library in files already and leaves it so.
    dialogs.expect("frmChangeMode", [&](QWidget *dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbDatabase")->isChecked());
        // The library is converted again after the dialog has read its mode, so the dialog's
        // choice of files now meets a library that is already in files.
        convertElsewhere(StorageConversionParams::Direction::ToFiles);
        child<QLineEdit>(dialog, "dnMountPoint")->setText(mountFolder() + "/elsewhere");
        child<QPushButton>(dialog, "btnChange")->click();
    });
    window->Command("CustomItem2")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{"The library already keeps its books this way; nothing was changed"});
    EXPECT_EQ(App->WorkMode, 1);
    // The mount point typed into the dialog is ignored; the one the library already has stays, and
    // no folder "elsewhere" is made.
    EXPECT_EQ(App->MountPoint, store);
    EXPECT_TRUE(readableBooks(App->DataBaseFile) == before);
    EXPECT_FALSE(QFileInfo::exists(mountFolder() + "/elsewhere"));
}

// A conversion to files that left the contents (unticked, or stopped after recording the mode):
// the dialog shows the library in files, and its "Empty Field" finishes it.
TEST_F(LibraryCommandsTest, ChangeStorageTypeFinishesAConversionThatLeftTheContentsAndSaysWhatStayed)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}, {"Эдем", "Станислав", "Лем"},
                    {"Пикник на обочине", "Аркадий", "Стругацкий"}});
    App->CurrentUserOwner = 1;
    const qint64 eden = bookId("Эдем");
    const QString store = mountFolder() + "/store";
    // EmptyField is left at its default here, so this conversion writes the files but keeps every
    // content in the database.
    StorageConversionParams params;
    params.direction = StorageConversionParams::Direction::ToFiles;
    params.library = libraryParams(App->DataBaseFile);
    params.MountPoint = store;
    ASSERT_TRUE(TStorageConversion(params).Run().Completed);
    // Eden's stored file is overwritten with other bytes, so that one book no longer matches its
    // file.
    QFile file(store + "/" + storedFileNames(App->DataBaseFile).at(eden));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("another book");
    file.close();

    dialogs.expect("frmChangeMode", [&](QWidget *dialog) {
        EXPECT_TRUE(child<QRadioButton>(dialog, "rbFileSystem")->isChecked());
        auto *empty = child<QCheckBox>(dialog, "chEmpty");
        auto *del = child<QCheckBox>(dialog, "chDelete");
        EXPECT_TRUE(empty->isEnabled());
        del->setChecked(true);
        empty->setChecked(true);
        // Ticking chEmpty unticks chDelete: the two choices exclude each other.
        EXPECT_FALSE(del->isChecked());
        child<QPushButton>(dialog, "btnChange")->click();
    });
    window->Command("CustomItem2")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{"The library already keeps its books in the file system; the content of 2 book(s) "
                          "whose files hold the same bytes was cleared\n"
                          "1 book(s) keep their content: their files are missing or hold other bytes"});
    EXPECT_EQ(App->WorkMode, 1);
    EXPECT_EQ(App->MountPoint, store);
    for (const auto &[id, isNull] : contentIsNull(App->DataBaseFile))
        EXPECT_EQ(isNull, id != eden) << id;
    // The library record still holds mode 1 and the same store.
    EXPECT_EQ(storageRecord(App->DataBaseFile), std::make_pair(1, store));
}

TEST_F(LibraryCommandsTest, OnlyTheOwnerConvertsOrLoadsGenres)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    // Without owner rights, each command gives one warning, two in all, and no dialog opens.
    App->CurrentUserOwner = 0;
    window->Command("CustomItem2")->trigger();
    window->Command("CustomItem7")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList({"You have not access rights to this operation",
                                                          "You have not access rights to this operation"}));
    EXPECT_TRUE(dialogs.seen().isEmpty());
    EXPECT_EQ(App->WorkMode, 0);
}

TEST_F(LibraryCommandsTest, CreateMakesALibraryThatOpensImportsAndShowsBooksButNeverOverAFile)
{
    start();
    const QString path = homePath("made/new library.fdb");
    QDir().mkpath(homePath("made"));
    QAction *create = window->Command("Create1");
    ASSERT_TRUE(create->isEnabled());
    ASSERT_TRUE(window->findChild<QAction *>("TbCreateLib")->isEnabled());
    dialogs.expect("frmNewBase", [&](QWidget *dialog) {
        // Spaces around the path are trimmed, because the library appears at the path itself.
        child<QLineEdit>(dialog, "edtPath")->setText("  " + path + " ");
        child<QRadioButton>(dialog, "rbFileSystem")->setChecked(true);
        // The first Ok, given file storage but no mount point, gives the warning "Select mount
        // point", and the file is not made; the second Ok, after the root folder is filled in,
        // goes through.
        child<QPushButton>(dialog, "btnOk")->click(); // no mount point yet: nothing is made
        EXPECT_FALSE(QFile::exists(path));
        child<QLineEdit>(dialog, "dnRootFolder")->setText(mountFolder());
        child<QPushButton>(dialog, "btnOk")->click();
    });
    // Creating goes on to the library list, where Connect opens the new library.
    dialogs.expect("FrmPortal", [](QWidget *) { FrmPortal->btnConnect->click(); });
    create->trigger();
    EXPECT_EQ(dialogs.seen(), QStringList({"frmNewBase", "FrmPortal"}));
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{"Select mount point"});
    ASSERT_EQ(App->DataBaseFile, path);
    EXPECT_EQ(App->WorkMode, 1);
    EXPECT_EQ(App->MountPoint, mountFolder());

    // The new library takes books and shows them.
    App->CurrentUserId = 1;
    {
        TScannerData scanner(*DMLibrary);
        // The import gets its own connection, made with libraryParams for the new path.
        scanner.DBMain.attach(libraryParams(path));
        TFileImport import(scanner);
        const QString source = sources.filePath("new.fb2");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sampleFb2({"Непобедимый", "Станислав", "Лем"}));
        file.close();
        FileImportOutcome outcome;
        import.ProcessFile(source, false, outcome);
        EXPECT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
    }
    BaseWork->Open();
    settle();
    clickRow(window->DBGridEh1, "LASTNAME", "Лем");
    settle();
    EXPECT_EQ(column(DMLibrary->qBooks, "BOOKNAME"), QStringList{"Непобедимый"});
    // The new library was made in file storage, so the imported book lands as one zip under the
    // mount folder.
    EXPECT_EQ(entriesUnder(mountFolder()).filter(".zip").size(), 1);

    // The same path again is refused and the library stays as it is.
    const QByteArray made = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    dialogs.expect("frmNewBase", [&](QWidget *dialog) {
        child<QLineEdit>(dialog, "edtPath")->setText(path);
        child<QRadioButton>(dialog, "rbDataBase")->setChecked(true);
        child<QPushButton>(dialog, "btnOk")->click();
        // When the file already exists, Ok leaves the dialog open with a warning, and only Cancel
        // closes it.
        EXPECT_TRUE(dialog->isVisible());
        child<QPushButton>(dialog, "btnCancel")->click();
    });
    create->trigger();
    ASSERT_EQ(prompter.texts(Kind::Warning).size(), 2);
    EXPECT_TRUE(prompter.texts(Kind::Warning)[1].startsWith("The file already exists"));
    // The existing library keeps its file-storage mode; the refused create wrote nothing over it.
    EXPECT_EQ(scalarOnLibrary("select mode from verinfo").toInt(), 1);
}

TEST_F(LibraryCommandsTest, AGenreListExtendsOrReplacesTheCatalogueAndBooksKeepTheirGenres)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    App->CurrentUserOwner = 1;
    // The counts taken before loading: book-to-genre links must survive even a full replace, and
    // more than two groups are needed for the extend check.
    const qint64 links = scalarOnLibrary("select count(*) from book_genre").toLongLong();
    const qint64 groups = scalarOnLibrary("select count(*) from grgenre").toLongLong();
    ASSERT_GT(groups, 2);

    // Extending: known codes are updated in place, new ones added.
    prompter.answerOpenFileName(genreFile("two-groups.xml"));
    // Declining "Delete old genres?" extends the catalogue: codes already known are updated, and
    // new ones are added, one group more here.
    prompter.answerConfirm(false);
    window->Command("CustomItem7")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Confirmation), QStringList{"Delete old genres?"});
    EXPECT_EQ(scalarOnLibrary("select count(*) from grgenre").toLongLong(), groups + 1);
    EXPECT_EQ(scalarOnLibrary("select trim(engname) from grgenre where grgenreid = 'sf'").toString(), "SF");
    EXPECT_EQ(scalarOnLibrary("select trim(grgenreid) from genre where genreid = 'sf_space'").toString(), "det_all");
    EXPECT_EQ(scalarOnLibrary("select count(*) from genrealt where altid = 'fantasy_alt_hist'").toLongLong(), 1);
    EXPECT_EQ(scalarOnLibrary("select trim(genreid) from genrealt where altid = 'fantasy_alt_hist'").toString(),
              "sf_space");
    // Loading the same list again changes no count.
    const qint64 genres = scalarOnLibrary("select count(*) from genre").toLongLong();
    prompter.answerOpenFileName(genreFile("two-groups.xml"));
    prompter.answerConfirm(false);
    window->Command("CustomItem7")->trigger();
    // A second load of the same list matches every code already present, so the number of genres
    // stays the same.
    EXPECT_EQ(scalarOnLibrary("select count(*) from genre").toLongLong(), genres);

    // Replacing: only the file's catalogue is left, and the Genres page shows it.
    prompter.answerOpenFileName(genreFile("one-group.xml"));
    // Agreeing replaces the catalogue, so only the file's one group, two genres and four alternate
    // codes remain.
    prompter.answerConfirm(true);
    window->Command("CustomItem7")->trigger();
    EXPECT_EQ(scalarOnLibrary("select count(*) from grgenre").toLongLong(), 1);
    EXPECT_EQ(scalarOnLibrary("select count(*) from genre").toLongLong(), 2);
    EXPECT_EQ(scalarOnLibrary("select count(*) from genrealt").toLongLong(), 4);
    EXPECT_EQ(scalarOnLibrary("select count(*) from book_genre").toLongLong(), links);
    // Page 2 shows the genre groups; showPage lets that list reopen over the new catalogue.
    showPage(2);
    EXPECT_EQ(column(DMLibrary->qGrGenre, "GRGENREID"), QStringList{"sf_all"});
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty());
}

// A file that is no genre list is refused before anything is asked: the old catalogue stays
// whole and the owner is told why.
TEST_F(LibraryCommandsTest, AFileThatIsNoGenreListChangesNothingAndSaysWhy)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}});
    App->CurrentUserOwner = 1;
    // The row counts of the three catalogue tables, taken again after each case and compared with
    // the counts from the start.
    const auto catalogueRows = [this] {
        std::vector<qint64> rows;
        for (const char *table : {"grgenre", "genre", "genrealt"})
            rows.push_back(scalarOnLibrary(QStringLiteral("select count(*) from ") + table).toLongLong());
        return rows;
    };
    const std::vector<qint64> catalogue = catalogueRows();
    ASSERT_GT(catalogue.front(), 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile noGenres(folder.filePath("book.xml"));
    ASSERT_TRUE(noGenres.open(QIODevice::WriteOnly));
    noGenres.write("<?xml version=\"1.0\"?>\n<FictionBook><description/></FictionBook>\n");
    noGenres.close();
    const struct
    {
        QString file;
        QString error;
        QString reason; // the last line; the parser's own for a file it cannot read
    } cases[] = {
        {genreFile("broken.xml"), "The genre list cannot be read: ", ""},
        {folder.filePath("missing.xml"), "The genre list cannot be read: ", ""},
        {noGenres.fileName(), "The file holds no genre list: ",
         "No genre group with a code was found in it."},
        // Groups, but not one genre the load would write: a playlist, and groups without genres.
        {genreFile("playlist.xml"), "The file holds no genre list: ",
         "Its genre groups hold no genre with a code."},
        {genreFile("empty-groups.xml"), "The file holds no genre list: ",
         "Its genre groups hold no genre with a code."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The count of prompts before this case, so that only what this case shows is checked.
        const qsizetype shownBefore = prompter.shown().size();
        prompter.answerOpenFileName(c.file);

        window->Command("CustomItem7")->trigger();

        // Exactly two more prompts, and the last one is an error, so the "Delete old genres?"
        // question a valid list brings never comes.
        ASSERT_EQ(prompter.shown().size(), shownBefore + 2) << "no question, one message";
        EXPECT_EQ(prompter.shown().back().kind, Kind::Error);
        EXPECT_TRUE(prompter.shown().back().text.startsWith(c.error)) << prompter.shown().back().text.toStdString();
        EXPECT_GT(prompter.shown().back().text.size(), c.error.size()) << "the reason follows";
        // Files that cannot be read carry the parser's own reason, which is not fixed, so only its
        // presence is checked.
        if (!c.reason.isEmpty())
            EXPECT_TRUE(prompter.shown().back().text.endsWith(u'\n' + c.reason))
                << prompter.shown().back().text.toStdString();
        // Each refused file leaves all three tables as they were, case after case.
        EXPECT_EQ(catalogueRows(), catalogue);
    }
}

} // namespace
