// The book actions behind the main window: reading a book in the outside reader in both storage
// modes, saving selected books to a folder, and putting a list back on its row after a reopen.
#include "BookWindowFixture.h"

#include "database/UDMLibrary.h"
#include "fb2/UZipUnzip.h"
#include "mainwindow/BookFiles.h"
#include "core/ReaderChoice.h"
#include "mainwindow/UUserInterface.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <ostream>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// Stands in for the desktop's handler of files.
class DesktopCatcher : public QObject
{
    Q_OBJECT
public:
    // Registering as the handler for the file scheme makes QDesktopServices call open instead of
    // the desktop. The destructor unregisters it, so no later test reaches this object.
    DesktopCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~DesktopCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
    // Q_INVOKABLE is needed because QDesktopServices calls the handler by its method name.
    Q_INVOKABLE void open(const QUrl &url) { opened.append(url); }
};

class BookActionsTest : public BookWindowTest
{
protected:
    // A stand-in reader: a script that records its arguments, one a line, and a copy of the file
    // it was given. Both are written under other names and renamed when complete, the record
    // last, so that a record in place tells that the reader is done.
    void installReader()
    {
        const QString script = sources.filePath("reader.sh");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray args = sources.filePath("args.txt").toUtf8();
        const QByteArray copy = sources.filePath("copy.bin").toUtf8();
        // The script prints each argument on its own line and copies its first argument's file.
        // The paths sit inside single quotes, so they must not contain one.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args + ".part'\ncat \"$1\" > '" + copy + ".part'\nmv '"
                   + copy + ".part' '" + copy + "'\nmv '" + args + ".part' '" + args + "'\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        App->Reader = script;
    }

    // What the reader was started with, once it has run.
    QStringList readerArguments()
    {
        const QString record = sources.filePath("args.txt");
        // The reader runs as a separate process, so the record is waited for up to five seconds.
        // An empty list means the reader never finished.
        if (!QTest::qWaitFor([&] { return QFile::exists(record); }, 5000))
            return {};
        QFile file(record);
        file.open(QIODevice::ReadOnly);
        // SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QByteArray readerCopy()
    {
        QFile file(sources.filePath("copy.bin"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The book's archive is read straight from the text column over a connection of its own, so
    // tests compare against what is really stored.
    QByteArray storedArchive(const QString &title)
    {
        fb::ConnectParams connection;
        connection.database = App->DataBaseFile;
        fb::Database library;
        library.attach(connection);
        fb::Transaction transaction(library);
        transaction.start();
        fb::Statement query(library, transaction, "select text from book where bookname = :title");
        query.setString("title", title);
        query.open();
        return query.fetch() ? query.bytes(0) : QByteArray();
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(BookActionsTest, ABookStoredInTheLibraryIsWrittenToTheTempFolderAndOpenedInTheReader)
{
    startWithBooks(PetrovShelf);
    installReader();
    selectPetrov("Day Train: Part?");
    const QByteArray archive = storedArchive("Day Train: Part?");
    // Byte 0x98 has no character in code page 1251: read as text, the archive would lose it.
    ASSERT_TRUE(archive.contains('\x98'));

    UserInterface->ReadBook();
    // The copy is named from the author list plus the title with its colon and question mark
    // dropped: "Day Train: Part?" becomes "Day Train Part" followed by ".fb2.zip".
    const QString copy = App->TmpFolder + "/" + DMLibrary->qBooks.field("autorlist").toString().trimmed()
                         + "Day Train Part.fb2.zip";
    EXPECT_EQ(readerArguments(), QStringList{copy});
    EXPECT_EQ(readerCopy(), archive);
    QDateTime date;
    // Unpacking the reader's copy checks that the book inside is the sample book itself, not just
    // an identical archive.
    ASSERT_TRUE(UnzipBookBytes(readerCopy(), sources.path(), date));
    EXPECT_EQ(fileBytes(sources.filePath(TempBookName)),
              sampleFb2({"Day Train: Part?", "Ivan", "Petrov", "Rails", 1}));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(BookActionsTest, ExitRemovesOnlyTheReadingCopiesItMadeEvenFromTheLibrarysOwnFolder)
{
    startWithBooks(PetrovShelf);
    installReader();
    // The settings let the temporary folder be any folder, the library's own one too.
    const QString folder = QFileInfo(App->DataBaseFile).absolutePath();
    App->TmpFolder = folder;
    // EmptyTmpFolder asks for the reading copies to be removed on exit, and ConfirmExit off lets
    // close() go through without a prompt.
    App->EmptyTmpFolder = true;
    App->ConfirmExit = false;
    writeFile("Library/notes.txt", "the user's own");
    // The symlink to the database is named like a reading copy. It must survive, and the database
    // must still attach afterwards.
    ASSERT_TRUE(QFile::link(App->DataBaseFile, folder + "/link.fb2.zip"));

    QStringList copies;
    for (const QString title : {"Day Train: Part?", "Night Train"}) {
        // The records of the previous run are removed, so that readerArguments waits for this
        // run's reader.
        QFile::remove(sources.filePath("args.txt"));
        QFile::remove(sources.filePath("copy.bin"));
        selectPetrov(title);
        UserInterface->ReadBook();
        copies << readerArguments().value(0);
        ASSERT_TRUE(copies.last().startsWith(folder + "/")) << copies.last().toStdString();
    }
    // A copy the user has changed since is the user's.
    QFile changed(copies[1]);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("my notes in the margin");
    changed.close();

    const QString library = App->DataBaseFile;
    ASSERT_TRUE(window->close());
    // The untouched copy is removed. The changed copy, the user's notes and the symlink all stay.
    EXPECT_FALSE(QFile::exists(copies[0]));
    EXPECT_EQ(fileBytes(copies[1]), "my notes in the margin");
    EXPECT_EQ(fileBytes(folder + "/notes.txt"), "the user's own");
    EXPECT_TRUE(QFileInfo(folder + "/link.fb2.zip").isSymLink());
    fb::ConnectParams connection;
    connection.database = library;
    fb::Database stillThere;
    EXPECT_NO_THROW(stillThere.attach(connection));
}

TEST_F(BookActionsTest, ABookFileUnderTheMountPointIsOpenedWhereItLies)
{
    startWithBooks(PetrovShelf, 1);
    installReader();
    selectPetrov("Night Train");
    // In this mode the book is a file under the mount folder, named by the filename column.
    const QString stored = mountFolder() + "/" + DMLibrary->qBooks.field("filename").toString().trimmed();
    ASSERT_TRUE(QFileInfo(stored).isFile()) << stored.toStdString();

    UserInterface->ReadBook();
    // The reader is given the cleaned path of the stored file itself, not a copy.
    EXPECT_EQ(readerArguments(), QStringList{QDir::cleanPath(stored)});
    EXPECT_EQ(readerCopy(), fileBytes(stored));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(BookActionsTest, AMissingReaderAMissingFileOrAPathOutOfTheMountPointIsReported)
{
    startWithBooks(PetrovShelf, 1);
    selectPetrov("Night Train");
    const QString stored = mountFolder() + "/" + DMLibrary->qBooks.field("filename").toString().trimmed();

    // The first ReadBook names a reader that does not exist. The second has a reader but no book
    // file.
    App->Reader = sources.filePath("no-reader");
    UserInterface->ReadBook();
    installReader();
    QFile::remove(stored);
    UserInterface->ReadBook();

    // A stored name that climbs out of the library folder reaches no file, even one that exists.
    QFile outside(QFileInfo(mountFolder()).absolutePath() + "/outside.fb2.zip");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The name ../outside.fb2.zip climbs one level above the mount folder, to the file made just
    // above.
    runOnLibrary("update book set filename = '../outside.fb2.zip' where bookname = 'Lone Star'");
    // Reopening makes the grid see the changed filename before the row is clicked again.
    DMLibrary->qBooks.reopen();
    clickRow(window->DBGridEh2, "bookname", "Lone Star");
    UserInterface->ReadBook();
    outside.remove();

    const QStringList warnings = prompter.texts(Kind::Warning);
    // The three warnings come in the order of the three attempts, and none of them started the
    // reader.
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings[0].contains("reader program is not found")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(sources.filePath("no-reader")));
    EXPECT_TRUE(warnings[1].contains("book file is not found")) << warnings[1].toStdString();
    EXPECT_TRUE(warnings[1].contains(QDir::cleanPath(stored)));
    EXPECT_TRUE(warnings[2].contains("outside the library folder")) << warnings[2].toStdString();
    EXPECT_FALSE(QFile::exists(sources.filePath("args.txt")));
}

TEST_F(BookActionsTest, OnAFreshInstallTheDesktopOpensTheBookAndANamedReaderStillWins)
{
    startWithBooks(PetrovShelf, 1);
    selectPetrov("Night Train");
    const QString stored = QDir::cleanPath(mountFolder() + "/" + DMLibrary->qBooks.field("filename").toString().trimmed());
    DesktopCatcher desktop;

    // The settings of a new installation name the default reader, which is not there.
    App->Reader = App->DefaultReader();
    ASSERT_FALSE(QFile::exists(App->Reader));
    UserInterface->ReadBook();
    // A reader that is absent but equal to the default falls back to the desktop, which opens the
    // stored file as a file URL.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(stored)});
    EXPECT_TRUE(prompter.shown().empty());

    installReader();
    UserInterface->ReadBook();
    EXPECT_EQ(readerArguments(), QStringList{stored});
    // Once a reader exists, it is used, and the desktop's list stays at the one earlier URL.
    EXPECT_EQ(desktop.opened.size(), 1);
}

// The table checks each rule of ChooseReader. A blank or space-only reader uses the default if it
// exists and otherwise the desktop. A reader equal to an absent default, even written with ./,
// also goes to the desktop. A present reader is trimmed and run. A named reader that is absent and
// not the default is Missing.
TEST(ReaderChoice, WithNoReaderSetTheDefaultReaderOrElseTheDesktopOpensTheBook)
{
    QTemporaryDir folder;
    const QString present = folder.filePath("reader");
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString absent = folder.filePath("fbreader");
    using K = ReaderChoice::Kind;
    struct Case
    {
        QString reader;
        QString defaultReader;
        K kind;
        QString program;
    };
    const Case cases[] = {
        {"", absent, K::Desktop, ""},
        {"", present, K::Program, present},
        {"   ", absent, K::Desktop, ""},
        {absent, absent, K::Desktop, ""},
        {folder.path() + "/./fbreader", absent, K::Desktop, ""},
        {present, present, K::Program, present},
        {present, absent, K::Program, present},
        {" " + present + " ", absent, K::Program, present},
        {folder.filePath("okular"), absent, K::Missing, folder.filePath("okular")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reader.toStdString());
        const ReaderChoice choice = ChooseReader(c.reader, c.defaultReader);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.program, c.program);
    }
}

TEST(ReaderChoice, TheDialogShowsTheDefaultAsAnEmptyBox)
{
    const QString defaultReader = "/opt/shelvista/fbreader";
    // The default reader, also written with ./ in it, shows as an empty box. Only another program
    // shows its path.
    EXPECT_EQ(ShownReader("", defaultReader), "");
    EXPECT_EQ(ShownReader(defaultReader, defaultReader), "");
    EXPECT_EQ(ShownReader("/opt/shelvista/./fbreader", defaultReader), "");
    EXPECT_EQ(ShownReader("/usr/bin/okular", defaultReader), "/usr/bin/okular");
}

TEST_F(BookActionsTest, SelectedBooksAreSavedUnderTheirExportNamesInSelectionOrder)
{
    startWithBooks(PetrovShelf);
    selectPetrov("Lone Star");
    // The current row is remembered, to check that saving leaves it where it was.
    const int current = DMLibrary->qBooks.recNo();
    selectBooks({"Night Train", "Lone Star", "Day Train: Part?"});
    EXPECT_EQ(window->DBGridEh2->selectedBookmarks().size(), 3);
    const QString folder = sources.filePath("saved");
    QDir().mkpath(folder);
    prompter.answerFolder(folder);

    UserInterface->SaveBooksToFolder();
    EXPECT_EQ(prompter.texts(Kind::Information), QStringList{"Book(s) saved"});
    QStringList written = QDir(folder).entryList(QDir::Files);
    QStringList expected;
    for (const QString title : {"Night Train", "Lone Star", "Day Train: Part?"}) {
        expected << exportName(title);
        // Each saved file must be the stored archive byte for byte, under the name exportName
        // gives its title.
        EXPECT_EQ(fileBytes(folder + "/" + exportName(title)), storedArchive(title)) << title.toStdString();
    }
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    // Spaces in the title become underscores, and the sequence and its number follow in
    // parentheses. Night Train is row 2 of qBooks.
    EXPECT_TRUE(exportName("Night Train").endsWith("_Night_Train(Rails-" + DMLibrary->qBooks.value(2, "seqnumber").toString().trimmed() + ").fb2.zip"))
        << exportName("Night Train").toStdString();
    EXPECT_TRUE(exportName("Lone Star").endsWith("_Lone_Star.fb2.zip"));
    // After saving, the current row and the three-book selection are as they were before.
    EXPECT_EQ(DMLibrary->qBooks.recNo(), current);
    EXPECT_EQ(window->DBGridEh2->selectedBookmarks().size(), 3);
}

TEST_F(BookActionsTest, BooksThatCannotBeSavedAreReportedWithHowManyWere)
{
    startWithBooks(PetrovShelf);
    selectPetrov("Night Train");
    selectBooks({"Night Train", "Lone Star", "Day Train: Part?"});
    // A plain file stands where the parent folder should be. The chosen folder plain/saved cannot
    // exist, so none of the three books is saved.
    QFile plain(sources.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    prompter.answerFolder(sources.filePath("plain/saved"));
    UserInterface->SaveBooksToFolder();

    // Lone Star's archive is set to null, so the second save writes two books and names the one it
    // could not write.
    runOnLibrary("update book set text = null where bookname = 'Lone Star'");
    const QString folder = sources.filePath("saved");
    QDir().mkpath(folder);
    prompter.answerFolder(folder);
    UserInterface->SaveBooksToFolder();

    const QStringList warnings = prompter.texts(Kind::Warning);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].startsWith("Saved 0 of 3 book(s).")) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith("Saved 2 of 3 book(s).")) << warnings[1].toStdString();
    EXPECT_TRUE(warnings[1].contains(exportName("Lone Star")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    // When any book fails, the information message is not shown.
    EXPECT_TRUE(prompter.texts(Kind::Information).isEmpty());
}

TEST_F(BookActionsTest, TheDoubleClickCanSaveTheBookToAChosenFileAndReportsAFailure)
{
    startWithBooks(PetrovShelf);
    selectPetrov("Night Train");
    // Setting UserBookAction to 2 makes the book action save the book to a file chosen in the
    // prompter.
    App->UserBookAction = 2;
    prompter.answerSaveFileName(sources.filePath("night.fb2.zip"));
    window->RunBookAction();
    EXPECT_EQ(fileBytes(sources.filePath("night.fb2.zip")), storedArchive("Night Train"));

    QFile plain(sources.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The chosen file lies under a plain file, so the save fails with one error that starts with
    // its path.
    prompter.answerSaveFileName(sources.filePath("plain/night.fb2.zip"));
    window->RunBookAction();
    const QStringList errors = prompter.texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("The book cannot be saved:\n" + sources.filePath("plain/night.fb2.zip")))
        << errors[0].toStdString();
}

TEST_F(BookActionsTest, ListsComeBackToTheirRowAfterAReopen)
{
    startWithBooks(PetrovShelf);
    selectPetrov("Day Train: Part?");
    data::DataSet &books = DMLibrary->qBooks;
    const int row = books.recNo();
    // Refreshing reads the list again and returns to the same book on the same row.
    UserInterface->RefreshKeepBookmark(books);
    EXPECT_EQ(books.field("bookname").toString(), "Day Train: Part?");
    EXPECT_EQ(books.recNo(), row);
    // A book no longer listed: its row number, or the last row.
    const QVariantList gone{qint64(999999)};
    // A place is a key list plus a row number. Key 999999 matches no book, so row 3 is taken.
    TUserInterface::ReopenAtPlace(books, {gone, 3});
    EXPECT_EQ(books.recNo(), 3);
    // Row 7 is past the end of the three listed books, so the last row, 3, is taken.
    TUserInterface::ReopenAtPlace(books, {gone, 7});
    EXPECT_EQ(books.recNo(), 3);
    // The current book's place is taken, and first() moves away from it. Reopening at that place
    // finds the book again by its key.
    const data::DataSet::Place book = books.place();
    books.first();
    TUserInterface::ReopenAtPlace(books, book);
    EXPECT_EQ(books.recNo(), 3);
}

// --- a book named far over what a file name takes ---------------------------------------------

// Cyrillic letters take two bytes in a file name: the authors, title and sequence of this book
// together take well over the 255 bytes of a file name.
const SampleBook LongNamedBook{QString("Достопримечательности ").repeated(5).left(100), "Феофилакт",
                               "Константинопольский Преображенский",
                               QString("Хроники Северной Страны ").repeated(6).left(125), 1234};

// The forward declaration is needed because LongNamePath's function pointer takes the fixture,
// which is defined after it.
class LongNamedBookTest;

struct LongNamePath
{
    const char *name;
    // Writes the current book's copy; the path it was written to.
    QString (*write)(LongNamedBookTest &);
};

// GoogleTest prints the parameter by its name instead of dumping its bytes.
void PrintTo(const LongNamePath &path, std::ostream *os)
{
    *os << path.name;
}

class LongNamedBookTest : public BookActionsTest, public ::testing::WithParamInterface<LongNamePath>
{
public:
    // Reads the book in the outside reader; the file it was given.
    QString read()
    {
        // The old records are removed, so readerArguments waits for this read and returns the file
        // this reader was given.
        QFile::remove(sources.filePath("args.txt"));
        QFile::remove(sources.filePath("copy.bin"));
        UserInterface->ReadBook();
        return readerArguments().value(0);
    }
    QString saveToFolder()
    {
        const QString folder = sources.filePath("saved");
        QDir().mkpath(folder);
        prompter.answerFolder(folder);
        UserInterface->SaveBooksToFolder();
        return folder + '/' + exportName(LongNamedBook.title);
    }
    QString sendToDevice()
    {
        const QString device = sources.filePath("device");
        QDir().mkpath(device);
        // The device folder is given with a trailing slash.
        App->CEFolder = device + '/';
        const QString sent = device + '/' + exportName(LongNamedBook.title);
        // On the second round the copy is already on the device, so the overwrite question is
        // answered yes.
        if (QFile::exists(sent))
            prompter.answerConfirm(true);
        UserInterface->SendBooksToCE();
        return sent;
    }
};

TEST_P(LongNamedBookTest, IsWrittenUnderItsNameCutAgainAndAgain)
{
    startWithBooks({LongNamedBook});
    installReader();
    clickRow(window->DBGridEh1, "lastname", LongNamedBook.lastName);
    settle();
    clickRow(window->DBGridEh2, "bookname", LongNamedBook.title);
    // Authors plus title take more than 255 bytes in UTF-8, so the name must be cut to fit a file
    // name.
    ASSERT_GT((DMLibrary->qBooks.field("autorlist").toString() + LongNamedBook.title).toUtf8().size(), 255);
    ASSERT_EQ(DMLibrary->qBooks.field("sequence").toString().trimmed(), LongNamedBook.sequence);

    // The second time replaces the copy the first one wrote.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const QString written = GetParam().write(*this);
        const QString name = QFileInfo(written).fileName();
        // The cut keeps the start of the name, the author's first name, and the .fb2.zip ending.
        // The bytes must still be the stored archive.
        EXPECT_TRUE(name.startsWith(QString::fromUtf8("Феофилакт"), Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".fb2.zip")) << name.toStdString();
        EXPECT_EQ(fileBytes(written), storedArchive(LongNamedBook.title));
        EXPECT_TRUE(prompter.texts(Kind::Warning).isEmpty()) << prompter.texts(Kind::Warning).join('\n').toStdString();
        EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty()) << prompter.texts(Kind::Error).join('\n').toStdString();
    }
}

// Each of the three ways of writing the book runs as its own test, named by LongNamePath's name.
INSTANTIATE_TEST_SUITE_P(
    Paths, LongNamedBookTest,
    ::testing::Values(LongNamePath{"ReadFromTheLibrary", [](LongNamedBookTest &test) { return test.read(); }},
                      LongNamePath{"SavedToAFolder", [](LongNamedBookTest &test) { return test.saveToFolder(); }},
                      LongNamePath{"SentToADevice", [](LongNamedBookTest &test) { return test.sendToDevice(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ColourCharset, LatinLettersAreBlueAndEverythingElseRedAllBold)
{
    QTextEdit edit;
    // The text mixes Latin letters, one Cyrillic letter, a space and a digit, so that each kind of
    // character is covered.
    edit.setPlainText(QString::fromUtf8("Maжa 1"));
    TUserInterface::ColourCharset(&edit);
    QTextCursor cursor(edit.document());
    QList<QColor> colours;
    // A cursor's charFormat is the format of the character before its position, so positions 1 to
    // 6 read M, a, ж, a, the space and 1.
    for (int at = 1; at <= 6; ++at) {
        cursor.setPosition(at);
        EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
        colours << cursor.charFormat().foreground().color();
    }
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // Only the three Latin letters are blue. The Cyrillic letter, the space and the digit are red.
    EXPECT_EQ(colours, (QList<QColor>{blue, blue, red, blue, red, red}));
    // ColourCharset leaves the cursor at the end of the text with no selection.
    EXPECT_EQ(edit.textCursor().position(), 6);
    EXPECT_FALSE(edit.textCursor().hasSelection());
}

} // namespace

#include "BookActionsTest.moc"
