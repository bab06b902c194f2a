// The commands of the import log and of the found-files list, without a window.
#include "ScannerFixture.h"

#include "database/LibraryLock.h"
#include "database/UDMLibrary.h"
#include "import/ImportLog.h"
#include "import/ImportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// Fixture that drives TImportLog and TFoundList over the scanner data. It creates the log lazily
// and adds helpers that write log rows straight to the portal, import the queue, and put the
// errors table's cursor on a row.
class ImportLogTest : public ScannerFixture
{
protected:
    // Builds the TImportLog and opens tErrors on the first call only; later calls return the same
    // object. Tests call it once after writing their rows, so the log exists before goToRow or
    // ApplyFilter move through tErrors.
    TImportLog &log()
    {
        if (!importLog) {
            importLog = std::make_unique<TImportLog>(data());
            data().tErrors.open();
        }
        return *importLog;
    }

    // Inserts an ERRORS row directly, without an import, so CONVERT is always 0. bookInLib
    // defaults to a null QVariant, which leaves the row pointing at no stored book.
    void logRow(int code, const QString &file, const QVariant &bookInLib = {})
    {
        runSql(portal(), "INSERT INTO ERRORS (FB2, CONVERT, FILENAME, BOOKINLIB) VALUES (:C, 0, :F, :B)",
               {{"C", code}, {"F", file}, {"B", bookInLib}});
    }

    // Imports the queue; two files of the same book make the second a duplicate.
    void importQueue()
    {
        // Run processes the ticked FOUNDED rows in queue order. The second file of a title already
        // stored is logged as irDuplicate, with BOOKINLIB set to the first file's book.
        TImportRun run(data());
        run.Run();
    }

    // Queues and imports two files of one title, the second logged as a duplicate of the first;
    // returns the second's path.
    QString importDuplicate(const char *title)
    {
        const QString first = writeBook("first.fb2", title);
        const QString again = writeBook("again.fb2", title);
        queue(first);
        queue(again);
        importQueue();
        return again;
    }

    // tErrors is closed and reopened so that rows inserted by SQL since it last opened are
    // visible. The cursor then moves to the row whose FILENAME matches, and the test fails if no
    // such row exists.
    void goToRow(const QString &file)
    {
        data::DataSet &errors = data().tErrors;
        errors.close();
        errors.open();
        ASSERT_TRUE(errors.locate("FILENAME", file));
    }

    // Reads the rows tErrors currently holds, in order. After ApplyFilter this is only the rows
    // the filter keeps, so the list shows what the filter let through.
    QStringList loggedFiles()
    {
        data::DataSet &errors = data().tErrors;
        QStringList files;
        for (int row = 0; row < errors.recordCount(); ++row)
            files << errors.value(row, "FILENAME").toString();
        return files;
    }

    // Counts the library's books with this exact title; a replace is expected to leave exactly
    // one.
    qint64 booksTitled(const QString &title)
    {
        return scalar(library.db(), "SELECT COUNT(*) FROM BOOK WHERE BOOKNAME = :T", {{"T", title}}).toLongLong();
    }

    // Folders for the moved files, inside a folder of their own.
    void makeResultFolders()
    {
        // The three result folders live under results, a temporary folder apart from the books
        // folder, so each moved file can be checked by its path there.
        QDir(results.path()).mkpath("Sources");
        QDir(results.path()).mkpath("Bad");
        QDir(results.path()).mkpath("Dupes");
        App->Sources = results.filePath("Sources");
        App->BadFolder = results.filePath("Bad");
        App->Duplicate = results.filePath("Dupes");
    }

    // Stays null until log() is first called, so tests that never call it build no TImportLog.
    std::unique_ptr<TImportLog> importLog;
    QTemporaryDir results;
};

// FilterSql returns the query as parts: the fixed select, then " where " and one OR chain only
// when some code is pressed. The terms come in a fixed order, not the pressed order: {irDuplicate,
// irAdded} yields "fb2=0  or fb2=4 ", not 4 before 0. An empty set yields the select alone, with
// no where clause.
TEST(ImportLogFilterTest, EachPressedCodeAddsItsTermInTheFixedOrder)
{
    const QString select =
        "SELECT FB2, CONVERT, FILENAME, ERRDESCRIPT, ERRORID, BOOKINLIB, ERRDETAIL, DATEPROCESS, FILEDATE FROM ERRORS ";
    const std::vector<std::pair<QList<int>, QStringList>> cases{
        {{}, {select}},
        {{irDuplicate}, {select, " where ", "fb2=4 "}},
        {{irDuplicate, irAdded}, {select, " where ", "fb2=0  or fb2=4 "}},
        {{irUpdated, irAdded, irBadArchive, irXmlError, irParseError, irDuplicate, irDatabaseError},
         {select, " where ", "fb2=0  or fb2=1  or fb2=5  or fb2=2  or fb2=3  or fb2=4  or fb2=7 "}},
    };
    // The joined expected parts are streamed so a failure names the case it came from.
    for (const auto &[codes, expected] : cases)
        EXPECT_EQ(TImportLog::FilterSql(codes), expected) << expected.join('/').toStdString();
}

// Each row's file name carries its code number, so the filtered lists can be checked by name. By
// these expectations irDuplicate is 4, and irAdded and irUpdated are 0 and 7.
TEST_F(ImportLogTest, TheFilterShowsThePressedCodesAndEveryRowWhenNoneIsPressed)
{
    for (int code : {irAdded, irBadArchive, irXmlError, irParseError, irDuplicate, irDatabaseError, irUpdated})
        logRow(code, QStringLiteral("/b/%1.fb2").arg(code));
    // ApplyFilter requeries tErrors, so loggedFiles sees only the matching rows, in insertion
    // order.
    log().ApplyFilter({irDuplicate});
    EXPECT_EQ(loggedFiles(), QStringList{"/b/4.fb2"});
    log().ApplyFilter({irAdded, irUpdated});
    EXPECT_EQ(loggedFiles(), QStringList({"/b/0.fb2", "/b/7.fb2"}));
    // An empty filter brings back all seven rows.
    log().ApplyFilter({});
    EXPECT_EQ(loggedFiles().size(), 7);
}

TEST_F(ImportLogTest, ReplacingADuplicateMakesItUpdatedAndItsBookTheNewOne)
{
    // After this call, first.fb2 is the stored book and again.fb2's row is irDuplicate, pointing
    // at that book.
    const QString again = importDuplicate("Twice");
    const QString oldId = scalar(library.db(), "SELECT BOOKID FROM BOOK WHERE BOOKNAME = 'Twice'").toString();
    goToRow(again);
    ASSERT_EQ(data().tErrors.field("FB2").toInt(), irDuplicate);
    // CurrentRow reads the row under the cursor. A duplicate whose file still exists can be
    // replaced and carries no notice, and qBookInLib is positioned on the stored book the row
    // names.
    const LogRowView view = log().CurrentRow();
    EXPECT_TRUE(view.CanReplace);
    EXPECT_TRUE(view.Notice.isEmpty());
    EXPECT_EQ(log().qBookInLib.field("BOOKNAME").toString(), "Twice");

    // Answers the next confirmation; yes means the duplicate's source file is deleted once the
    // replace succeeds.
    prompter.answerConfirm(true); // "Delete appropriate file?"
    // Replace returns the row's new result code.
    EXPECT_EQ(log().Replace(), irUpdated);

    EXPECT_EQ(booksTitled("Twice"), 1);
    // The old BOOKID no longer exists while one "Twice" does, so the replacement is a new book
    // row, not an edit of the old one.
    EXPECT_FALSE(scalar(library.db(), "SELECT COUNT(*) FROM BOOK WHERE BOOKID = :B", {{"B", oldId}}).toBool());
    // errors() rows read file|FB2|CONVERT|description|BOOKINLIB. After the replace, the row is
    // code 7 with both the description and the book link null.
    EXPECT_EQ(errors()[1], QStringLiteral("%1|7|0|<null>|<null>").arg(again).toStdString());
    EXPECT_EQ(lines(portal(), "SELECT COUNT(*) FROM IMPORT_PENDING"), Lines{"0"}) << "the replacement is confirmed";
    // The counters move the row from duplicate to updated.
    EXPECT_EQ(data().Counters.count(irUpdated), 1);
    EXPECT_EQ(data().Counters.count(irDuplicate), 0);
    // The source file and its queue row are gone; the first file stays queued.
    EXPECT_FALSE(QFile::exists(again));
    EXPECT_EQ(founded().size(), 1u);
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty());
}

// A second connection to the same library takes the LibraryLock, as another import would. The lock
// is held while importing lives, so Replace below runs under it.
TEST_F(ImportLogTest, NoReplaceWhileAnotherImportWorksOnTheLibrary)
{
    const QString again = importDuplicate("Twice");
    goToRow(again);
    fb::Database otherProgram;
    otherProgram.attach(TDMLibrary::LibraryParams(library.path()));
    database::LibraryLock importing(otherProgram);
    ASSERT_TRUE(importing.TryTake());

    // -1 means nothing was done: only a warning is shown, and the book, the row's code and the
    // file are all untouched.
    EXPECT_EQ(log().Replace(), -1);
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{"An import or a conversion of this library is running; try again when it "
                          "has ended"});
    EXPECT_EQ(booksTitled("Twice"), 1);
    EXPECT_EQ(data().tErrors.field("FB2").toInt(), irDuplicate);
    EXPECT_TRUE(QFile::exists(again));
}

TEST_F(ImportLogTest, AReplaceWhoseImportFailsLeavesTheStoredBookAndTheRow)
{
    const QString again = importDuplicate("Kept");
    const QVariant oldId = scalar(library.db(), "SELECT BOOKID FROM BOOK WHERE BOOKNAME = 'Kept'");
    // The duplicate's file is broken since it was logged.
    writeBytes("again.fb2", "<FictionBook><description>");
    goToRow(again);

    // Replace returns the failed import's code, irXmlError. The log row still says irDuplicate,
    // and the stored book keeps its id and stays the only one.
    EXPECT_EQ(log().Replace(), irXmlError);

    EXPECT_EQ(scalar(library.db(), "SELECT BOOKID FROM BOOK WHERE BOOKNAME = 'Kept'"), oldId);
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 1);
    EXPECT_EQ(scalar(portal(), "SELECT FB2 FROM ERRORS WHERE FILENAME = :F", {{"F", again}}).toInt(), irDuplicate);
    EXPECT_TRUE(QFile::exists(again));
    // Asked nothing: no file to delete after a failed replace.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ImportLogTest, AReplacedBooksStoredFileGoesUnlessTheNewBookTookItsPlace)
{
    // The temporary folder serves as the file storage mount point, so stored books become files
    // under it.
    QTemporaryDir mount;
    useFileStorage(mount.path() + u'/');
    // Inserts a sequence tag after the language tag. The two Moved books get numbers 1 and 2, the
    // Same books both get 1, which per the comment below files the replacement under a different
    // and the same name respectively.
    const auto inSequence = [](const QString &title, int number) {
        return fb2Book(title).replace("<lang>en</lang>",
                                      QStringLiteral("<lang>en</lang><sequence name=\"Saga\" number=\"%1\"/>")
                                          .arg(number)
                                          .toUtf8());
    };
    // A duplicate filed under another name, and one filed under the same name.
    const QString moved = writeBytes("moved1.fb2", inSequence("Moved", 1));
    const QString movedAgain = writeBytes("moved2.fb2", inSequence("Moved", 2));
    const QString same = writeBytes("same1.fb2", inSequence("Same", 1));
    const QString sameAgain = writeBytes("same2.fb2", inSequence("Same", 1));
    for (const QString &file : {moved, movedAgain, same, sameAgain})
        queue(file);
    importQueue();
    // BOOK.FILENAME is relative to the mount and may use backslashes. These are turned into
    // slashes before joining, so QFile can find the file.
    const auto storedFile = [this, &mount](const QString &title) {
        return mount.path() + u'/' + scalar(library.db(), "SELECT FILENAME FROM BOOK WHERE BOOKNAME = :T", {{"T", title}})
                                        .toString().replace(u'\\', u'/');
    };
    const QString oldMoved = storedFile("Moved");
    ASSERT_TRUE(QFile::exists(oldMoved));
    // Another program's import on the library was killed meanwhile: its mark, which nobody holds,
    // and the file it staged for a book that never got in. The replacement clears both.
    const QString killedMark = mount.filePath(".shelvista-import.owner");
    const QString staged = QFileInfo(oldMoved).dir().filePath(".smith_john_lost.zip.importing");
    // Opening write-only creates each leftover as an empty file.
    for (const QString &left : {killedMark, staged}) {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << left.toStdString();
    }

    // Both duplicates are replaced, answering no so their source files stay; each replace must
    // come back as irUpdated.
    for (const QString &file : {movedAgain, sameAgain}) {
        goToRow(file);
        prompter.answerConfirm(false);
        ASSERT_EQ(log().Replace(), irUpdated);
    }
    // The replacement removes both leftovers of the killed import.
    EXPECT_FALSE(QFile::exists(killedMark));
    EXPECT_FALSE(QFile::exists(staged));
    // The Moved book was filed under a new name, so its old file is deleted. The Same book's new
    // file sits at the very path of the old one, so that file must still exist.
    EXPECT_FALSE(QFile::exists(oldMoved));
    EXPECT_TRUE(QFile::exists(storedFile("Moved")));
    EXPECT_NE(storedFile("Moved"), oldMoved);
    EXPECT_TRUE(QFile::exists(storedFile("Same")));
}

// The duplicate's source file is deleted after logging, so its row points at nothing.
TEST_F(ImportLogTest, ARowWithoutItsFileSaysSoAndCannotBeReplaced)
{
    const QString first = writeBook("first.fb2", "Gone");
    const QString again = writeBook("again.fb2", "Gone");
    queue(first);
    queue(again);
    importQueue();
    ASSERT_TRUE(QFile::remove(again));
    goToRow(again);
    // With the file gone, CurrentRow forbids the replace and sets the notice text, and Replace
    // returns -1 without touching the stored book.
    const LogRowView view = log().CurrentRow();
    EXPECT_FALSE(view.CanReplace);
    EXPECT_EQ(view.Notice, "File does not exists");
    EXPECT_EQ(log().Replace(), -1);
    EXPECT_EQ(booksTitled("Gone"), 1);
}

// The reader is a plain script file. View returns a command only when both the row's file and the
// reader program exist on disk.
TEST_F(ImportLogTest, ViewStartsTheReaderOnTheRowsFileWhenBothExist)
{
    const QString file = writeBook("shown.fb2", "Shown");
    const QString gone = bookPath("gone.fb2");
    logRow(irAdded, file);
    logRow(irAdded, gone);
    const QString reader = writeBytes("reader", "#!/bin/sh\n");
    App->Reader = reader;
    // Creates the log before goToRow moves the cursor.
    log();

    goToRow(file);
    const std::optional<ViewCommand> command = log().View();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Program, reader);
    EXPECT_EQ(command->Arguments, QStringList{file});

    goToRow(gone);
    EXPECT_FALSE(log().View());
    goToRow(file);
    // The reader is named but its path was never written, so View declines.
    App->Reader = bookPath("no-reader");
    EXPECT_FALSE(log().View());

    // No reader named: the default reader views the file where it lies beside the program.
    App->Reader.clear();
    // No named reader and nothing yet at DefaultReader gives no command. Once the script is copied
    // there, View launches it.
    EXPECT_FALSE(log().View());
    ASSERT_TRUE(QFile::copy(reader, App->DefaultReader()));
    const std::optional<ViewCommand> byDefault = log().View();
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->Program, App->DefaultReader());
}

// Each result code maps to the folder its file should land in. An empty folder means that result
// has no move: MoveOne returns false and the file stays. Bad archive and parse error share one
// folder.
TEST_F(ImportLogTest, MovingPutsEachFileInTheFolderOfItsResult)
{
    makeResultFolders();
    const std::vector<std::pair<int, QString>> rows{
        {irAdded, "Sources"}, {irBadArchive, "Bad"}, {irParseError, "Bad"}, {irDuplicate, "Dupes"},
        {irReady, ""}, {irUpdated, ""}};
    for (const auto &[code, folder] : rows)
        logRow(code, writeBook(QStringLiteral("%1.fb2").arg(code), "Moved"));
    log();
    for (const auto &[code, folder] : rows) {
        const QString file = bookPath(QStringLiteral("%1.fb2").arg(code));
        goToRow(file);
        // MoveOne returns true exactly when the file was moved.
        EXPECT_EQ(log().MoveOne(), !folder.isEmpty()) << code;
        if (folder.isEmpty())
            EXPECT_TRUE(QFile::exists(file)) << code;
        else
            EXPECT_TRUE(QFile::exists(results.filePath(folder + QStringLiteral("/%1.fb2").arg(code)))) << code;
    }
    // No row changes.
    EXPECT_EQ(rowCount(portal(), "ERRORS"), 6);
}

TEST_F(ImportLogTest, AMoveNeverLeavesTheFolderNorReplacesAFileThere)
{
    makeResultFolders();
    // A name that reads as a path where backslashes separate folders.
    const QString escaping = writeBook("x\\..\\..\\escaped.fb2", "Escaping");
    const QString taken = writeBook("taken.fb2", "Taken");
    // A file of the same name already waits in Sources, so moving taken.fb2 must be refused rather
    // than overwrite it.
    QFile::copy(taken, results.filePath("Sources/taken.fb2"));
    logRow(irAdded, escaping);
    logRow(irAdded, taken);
    log();
    // Both moves fail and leave the source in place. Nothing lands above the results folder, and
    // Sources still holds only the one older file.
    for (const QString &file : {escaping, taken}) {
        goToRow(file);
        EXPECT_FALSE(log().MoveOne());
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_FALSE(QFile::exists(results.filePath("escaped.fb2")));
    EXPECT_EQ(QDir(results.filePath("Sources")).entryList(QDir::Files), QStringList{"taken.fb2"});
}

// With the filter set to duplicates only, MoveAll acts on the visible rows: the added file stays
// and only the duplicate moves.
TEST_F(ImportLogTest, MoveAllMovesTheFilteredRowsThenAsksToClear)
{
    makeResultFolders();
    const QString added = writeBook("added.fb2", "Added");
    const QString dupe = writeBook("dupe.fb2", "Dupe");
    logRow(irAdded, added);
    logRow(irDuplicate, dupe);
    log().ApplyFilter({irDuplicate});
    // Scripted answers are consumed in the order the prompts appear.
    prompter.answerConfirm(true);  // move all?
    prompter.answerConfirm(false); // clear the list?
    log().MoveAll();
    EXPECT_TRUE(QFile::exists(added));
    EXPECT_TRUE(QFile::exists(results.filePath("Dupes/dupe.fb2")));
    EXPECT_EQ(prompter.texts(Kind::Confirmation),
              QStringList({"Move all files to folders depending on operation results?", "Clear list?"}));
    // Answering no to clearing keeps both rows, including the one the filter hides.
    EXPECT_EQ(rowCount(portal(), "ERRORS"), 2);
}

// RemoveOne asks whether to delete the file. The row goes either way, so after two removals ERRORS
// is empty.
TEST_F(ImportLogTest, RemovingARowDeletesItsFileOnlyWhenAsked)
{
    const QString deleted = writeBook("deleted.fb2", "Deleted");
    const QString kept = writeBook("kept.fb2", "Kept");
    logRow(irAdded, deleted);
    logRow(irAdded, kept);
    log();

    goToRow(deleted);
    prompter.answerConfirm(true);
    log().RemoveOne();
    EXPECT_FALSE(QFile::exists(deleted));

    goToRow(kept);
    prompter.answerConfirm(false);
    log().RemoveOne();
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(rowCount(portal(), "ERRORS"), 0);
}

TEST_F(ImportLogTest, AFileThatCannotBeDeletedAsksWhetherToRemoveTheRowAlone)
{
    // A folder in the file's place cannot be deleted as a file, whoever runs the test.
    const QString locked = bookPath("busy.fb2");
    // A folder stands where the file should be, so deleting it as a file fails and RemoveOne falls
    // back to asking about the row alone.
    QDir().mkpath(locked);
    logRow(irAdded, locked);
    log();
    goToRow(locked);
    prompter.answerConfirm(true);  // delete the file?
    prompter.answerConfirm(false); // delete the row?
    log().RemoveOne();
    EXPECT_TRUE(QFileInfo::exists(locked));
    // The question joins the two sentences with a CRLF.
    EXPECT_EQ(prompter.texts(Kind::Confirmation).last(), "File is in use\r\nDelete record?");
    // Answering no to the second question keeps the row.
    EXPECT_EQ(rowCount(portal(), "ERRORS"), 1);
}

TEST_F(ImportLogTest, ClearingTheLogEmptiesItAndItsCountsOnlyOnYes)
{
    logRow(irAdded, "/b/a.fb2");
    logRow(irDuplicate, "/b/b.fb2");
    log();
    // Recount loads the counters from the portal first, so the duplicate count is 1 before
    // clearing and the zero after means ClearLog reset it.
    data().Counters.Recount(portal(), data().pFIBTransaction4);
    prompter.answerConfirm(false);
    log().ClearLog();
    // Answering no leaves both rows.
    EXPECT_EQ(rowCount(portal(), "ERRORS"), 2);

    prompter.answerConfirm(true);
    log().ClearLog();
    EXPECT_EQ(rowCount(portal(), "ERRORS"), 0);
    // Yes empties the table, the open dataset and the counts.
    EXPECT_TRUE(data().tErrors.isEmpty());
    EXPECT_EQ(data().Counters.count(irDuplicate), 0);
}

TEST_F(ImportLogTest, TheFoundListTicksInvertsAndEmpties)
{
    // queue's second argument is the CONVERT tick, so b alone is left unticked.
    for (const char *name : {"a.fb2", "b.fb2", "c.fb2"})
        queue(bookPath(name), name[0] != 'b');
    TFoundList found(data());
    // LIST with an empty separator joins the CONVERT flags in FOUNDEDID order, giving "101" for a,
    // b, c.
    const auto ticks = [this] { return scalar(portal(), "SELECT LIST(CONVERT, '') FROM (SELECT CONVERT FROM FOUNDED ORDER BY FOUNDEDID)").toString(); };
    ASSERT_EQ(ticks(), "101");
    // Invert flips each flag, All sets every flag, and None clears them.
    found.TickFound(TFoundList::Tick::Invert);
    EXPECT_EQ(ticks(), "010");
    found.TickFound(TFoundList::Tick::All);
    EXPECT_EQ(ticks(), "111");
    found.TickFound(TFoundList::Tick::None);
    EXPECT_EQ(ticks(), "000");

    // Marks b as succeeded. RemoveSucceeded drops only that row, and FoundCount follows the
    // dataset down to 2.
    runSql(portal(), "UPDATE FOUNDED SET FB2 = 0 WHERE FILENAME = :F", {{"F", bookPath("b.fb2")}});
    found.RemoveSucceeded();
    EXPECT_EQ(data().Tfound.recordCount(), 2);
    EXPECT_EQ(data().Counters.FoundCount, 2);
    // ClearFound empties the queue and zeroes FoundCount.
    found.ClearFound();
    EXPECT_TRUE(data().Tfound.isEmpty());
    EXPECT_EQ(data().Counters.FoundCount, 0);
}

} // namespace
