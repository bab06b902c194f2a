// The import run over the found-files queue.
#include "LibraryFaults.h"
#include "ScannerFixture.h"
#include "TestArchives.h"
#include "database/SchemaListing.h"
#include "support/KilledSchemaChange.h"

#include "import/FolderScan.h"
#include "import/ImportRun.h"
#include "fb2/UZipUnzip.h"
#include "platform/text/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Fixture with helpers for the temporary book path and a stored book's id.
class ImportRunTest : public ScannerFixture
{
protected:
    // Joins TmpFolder and TempBookName into one path, used to check that no temporary book is left
    // after a run.
    QString tempBook() const { return TApp::AddTrailingBackslash(App->TmpFolder) + TempBookName; }

    // Returns the id as a string, to compare with the last field of an errors() row.
    QString bookIdOf(const QString &title)
    {
        return scalar(library.db(), "SELECT BOOKID FROM BOOK WHERE BOOKNAME = :T", {{"T", title}}).toString();
    }
};

// Covers a good file, a broken file, an archive of two books, a vanished file, a duplicate, an
// unticked file and a last good file.
TEST_F(ImportRunTest, EveryTickedFileGetsItsResultAndTheRunGoesOn)
{
    const QString good = writeBook("good.fb2", "Good");
    const QString broken = writeBytes("broken.fb2", "<FictionBook><description>");
    const QString twoBooks = writeZip("two.zip", {"one.fb2", "two.fb2"});
    const QString missing = writeBook("missing.fb2", "Missing");
    const QString duplicate = writeBook("again.fb2", "Good");
    const QString skipped = writeBook("skipped.fb2", "Skipped");
    const QString last = writeBook("last.fb2", "Last");
    for (const QString &path : {good, broken, twoBooks, missing, duplicate})
        queue(path);
    queue(skipped, false);
    queue(last);
    // The file is queued and then deleted, so the run meets a queue row with nothing on disk.
    ASSERT_TRUE(QFile::remove(missing));
    const QDateTime goodDate = QFileInfo(good).lastModified();

    TScannerCounters &counters = data().Counters;
    // Loads the counters from the queue before the run, so the counts checked below come from this
    // run's updates.
    counters.CountReady(portal(), data().pFIBTransaction4);
    QStringList started;
    TImportRun run(data());
    // Records every file the run starts; the unticked file must never appear.
    run.OnFileStarted = [&started](const QString &path) { started << path; };
    run.Run();

    EXPECT_EQ(started, QStringList({good, broken, twoBooks, missing, duplicate, last}));
    EXPECT_EQ(run.Processed(), 6);
    const Lines queued = founded();
    // The queue keeps all seven rows. Each processed row gets its code and has its tick cleared,
    // while the unticked row stays ready and unticked.
    ASSERT_EQ(queued.size(), 7u);
    // A file gone from the disk cannot be opened: code 2, as an unreadable FB2.
    EXPECT_EQ(queued, (Lines{row(good, irAdded, 0), row(broken, irXmlError, 0), row(twoBooks, irBadArchive, 0),
                             row(missing, irXmlError, 0), row(duplicate, irDuplicate, 0), row(skipped, irReady, 0),
                             row(last, irAdded, 0)}));

    const Lines logged = errors();
    ASSERT_EQ(logged.size(), 6u);
    // errors() rows read file|code|convert|description|book id; an added book has both of the last
    // two null.
    EXPECT_EQ(logged[0], row(good, irAdded, 0) + "|<null>|<null>");
    // The duplicate row's last field is the id of the stored "Good", i.e. the first file's book.
    EXPECT_EQ(logged[4].substr(0, row(duplicate, irDuplicate, 0).size()), row(duplicate, irDuplicate, 0));
    EXPECT_EQ(QString::fromStdString(logged[4]).section('|', 4), bookIdOf("Good"));
    EXPECT_EQ(logged[5], row(last, irAdded, 0) + "|<null>|<null>");
    // Rows 1 to 3 are the broken file, the archive and the vanished file, and each carries a
    // description.
    for (int i : {1, 2, 3})
        EXPECT_NE(QString::fromStdString(logged[i]).section('|', 3, 3), "<null>") << "a failure names its reason";
    EXPECT_EQ(scalar(portal(), "SELECT COUNT(*) FROM ERRORS WHERE DATEPROCESS IS NULL").toInt(), 0);
    // The log keeps the date of the file that was read.
    EXPECT_EQ(scalar(portal(), "SELECT FILEDATE FROM ERRORS WHERE FILENAME = :F", {{"F", good}}).toDateTime(),
              goodDate);
    const QString addedDetail =
        scalar(portal(), "SELECT ERRDETAIL FROM ERRORS WHERE FILENAME = :F", {{"F", good}}).toString();
    // The detail of an added book holds seven CRLF breaks.
    EXPECT_EQ(addedDetail.count("\r\n"), 7) << addedDetail.toStdString();

    // Two added: good and last. Broken, the archive and the vanished file make up the three
    // failures, whichever code each got.
    EXPECT_EQ(counters.count(irAdded), 2);
    EXPECT_EQ(counters.count(irXmlError) + counters.count(irBadArchive) + counters.count(irDatabaseError), 3);
    EXPECT_EQ(counters.count(irDuplicate), 1);
    EXPECT_EQ(counters.FoundCount, 1) << "the unticked row still waits";
    EXPECT_TRUE(data().tErrors.isOpen());
    // The log dataset is left open on its sixth row, the last one written.
    EXPECT_EQ(data().tErrors.recNo(), 6);
    // Every file worked in a folder of its own, gone with it.
    EXPECT_EQ(QDir(App->TmpFolder).entryList({"import-*", TempBookName}, QDir::AllEntries), QStringList());
}

// Detaching DBMain in the start hook makes each file's import throw. The run records
// irDatabaseError for each and goes on, and still removes the temporary book.
TEST_F(ImportRunTest, AFailingFileIsRecordedAsADatabaseErrorAndTheRunGoesOn)
{
    const QString first = writeBook("first.fb2", "First");
    const QString second = writeBook("second.fb2", "Second");
    queue(first);
    queue(second);
    // The library goes away while the first file starts: the import of each file then throws.
    TImportRun run(data());
    run.OnFileStarted = [this](const QString &) {
        if (data().DBMain.isConnected())
            data().DBMain.detach();
    };
    run.Run();

    EXPECT_EQ(founded(), (Lines{row(first, irDatabaseError, 0), row(second, irDatabaseError, 0)}));
    const Lines logged = errors();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(QString::fromStdString(logged[0]).section('|', 3, 3), "<null>");
    EXPECT_EQ(data().Counters.count(irDatabaseError), 2);
    EXPECT_FALSE(QFile::exists(tempBook()));
}

// The stop is posted as a queued call, so it only takes effect when the run lets events through
// after the first file. That file ends as irAdded; the other two stay ready and ticked, and only
// one log row is written.
TEST_F(ImportRunTest, StopDuringAFileEndsTheRunOnceThatFileIsDone)
{
    QStringList paths;
    for (const QString title : {"One", "Two", "Three"})
        paths << writeBook(title + ".fb2", title);
    for (const QString &path : paths)
        queue(path);
    TImportRun run(data());
    // As a click made while the first file is imported: it waits in the queue until the run
    // lets events through again.
    run.OnFileStarted = [this](const QString &) {
        QMetaObject::invokeMethod(qApp, [this] { data().Counters.StopRequested = true; }, Qt::QueuedConnection);
    };
    run.Run();

    EXPECT_EQ(founded(), (Lines{row(paths[0], irAdded, 0), row(paths[1], irReady, 1), row(paths[2], irReady, 1)}));
    EXPECT_EQ(errors().size(), 1u);
}

// failGenreSfHumor makes the library refuse the sf_humor genre link, and c.fb2's genre is swapped
// to it.
TEST_F(ImportRunTest, AGroupIsReportedInQueueOrderOnlyOnceItIsCommitted)
{
    // A book whose genre link the library refuses fails in the middle of the group.
    failGenreSfHumor(library.db());
    const QStringList paths{writeBook("a.fb2", "Alpha"),
                            writeBook("b.fb2", "Beta"),
                            writeBytes("c.fb2", fb2Book("Gamma").replace("prose_classic", "sf_humor")),
                            writeBook("d.fb2", "Alpha"),
                            writeBook("e.fb2", "Epsilon"),
                            writeBytes("f.fb2", "<FictionBook>"),
                            writeBook("g.fb2", "Eta")};
    for (const QString &path : paths)
        queue(path);

    TImportRun run(data());
    // Four workers, a group of 100 and an hour's limit put all seven files in one group, committed
    // once at the end.
    run.Threads = 4;
    run.GroupSize = 100;
    run.GroupMilliseconds = 3600 * 1000;
    QStringList started;
    QList<int> storedAtStart;
    QList<int> counted;
    QList<int> storedWhenCounted;
    // At every start no book is visible yet and no source file has been removed, because nothing
    // is committed or cleaned up before the group ends.
    run.OnFileStarted = [&](const QString &path) {
        started << path;
        storedAtStart << int(rowCount(library.db(), "BOOK"));
        for (const QString &source : paths)
            EXPECT_TRUE(QFile::exists(source)) << source.toStdString();
    };
    // Reports arrive one per file after the commit, in queue order even though four workers ran.
    run.OnCounted = [&](int code) {
        counted << code;
        storedWhenCounted << int(rowCount(library.db(), "BOOK"));
    };
    run.Run();

    EXPECT_EQ(started, paths);
    // Nothing was seen from outside before the group's commit; every report came after it.
    EXPECT_EQ(storedAtStart, QList<int>(7, 0));
    // d repeats a's title within the group, so it is a duplicate. f is a truncated FB2, so it is
    // an XML error, and c failed on its genre.
    EXPECT_EQ(counted, QList<int>({irAdded, irAdded, irDatabaseError, irDuplicate, irAdded, irXmlError, irAdded}));
    // Four books were already committed at every report: Alpha, Beta, Epsilon and Eta.
    EXPECT_EQ(storedWhenCounted, QList<int>(7, 4));
    EXPECT_EQ(founded(), (Lines{row(paths[0], irAdded, 0), row(paths[1], irAdded, 0),
                                row(paths[2], irDatabaseError, 0), row(paths[3], irDuplicate, 0),
                                row(paths[4], irAdded, 0), row(paths[5], irXmlError, 0),
                                row(paths[6], irAdded, 0)}));
    const Lines logged = errors();
    ASSERT_EQ(logged.size(), 7u);
    for (size_t i = 0; i < logged.size(); ++i)
        EXPECT_EQ(QString::fromStdString(logged[i]).section('|', 0, 0), paths[int(i)]);
    EXPECT_EQ(QString::fromStdString(logged[2]).section('|', 3, 3), "Error updating database: Insert new genre");
    EXPECT_EQ(QString::fromStdString(logged[3]).section('|', 4), bookIdOf("Alpha"));
    EXPECT_EQ(lines(library.db(), "SELECT BOOKNAME FROM BOOK ORDER BY BOOKID"),
              (Lines{"Alpha", "Beta", "Epsilon", "Eta"}));
    // One genre link per stored book; the failed book left none.
    EXPECT_EQ(scalar(library.db(), "SELECT COUNT(*) FROM BOOK_GENRE").toInt(), 4) << "nothing of the failed book";
    for (const QString &source : paths)
        EXPECT_TRUE(QFile::exists(source)) << source.toStdString();
}

// Detaching when the third file starts drops the connection after two books were written but
// before the commit. The group's commit fails, so all three are database errors and no book is
// stored or counted as added.
TEST_F(ImportRunTest, BooksOfAGroupLostWithTheConnectionAreNotReportedAsAdded)
{
    QStringList paths;
    for (const QString title : {"One", "Two", "Three"})
        paths << writeBook(title + ".fb2", title);
    for (const QString &path : paths)
        queue(path);
    TImportRun run(data());
    run.Threads = 2;
    run.GroupSize = 100;
    run.GroupMilliseconds = 3600 * 1000;
    // The library goes away after two books were written and before they were committed.
    run.OnFileStarted = [&](const QString &path) {
        if (path == paths[2])
            data().DBMain.detach();
    };
    run.Run();

    EXPECT_EQ(founded(), (Lines{row(paths[0], irDatabaseError, 0), row(paths[1], irDatabaseError, 0),
                                row(paths[2], irDatabaseError, 0)}));
    EXPECT_EQ(data().Counters.count(irAdded), 0);
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 0);
}

// With four workers, files after the second may already have been read when the stop lands. Only
// One and Two are committed; the rest go back to ready and ticked, and no import-* work folder
// remains.
TEST_F(ImportRunTest, StopCommitsTheFilesDoneAndDropsThoseReadAhead)
{
    QStringList paths;
    for (const QString title : {"One", "Two", "Three", "Four", "Five", "Six"})
        paths << writeBook(title + ".fb2", title);
    for (const QString &path : paths)
        queue(path);
    TImportRun run(data());
    run.Threads = 4;
    run.GroupSize = 100;
    run.GroupMilliseconds = 3600 * 1000;
    // A click made while the second file is imported.
    run.OnFileStarted = [&](const QString &path) {
        if (path == paths[1])
            QMetaObject::invokeMethod(qApp, [this] { data().Counters.StopRequested = true; }, Qt::QueuedConnection);
    };
    run.Run();

    EXPECT_EQ(founded(), (Lines{row(paths[0], irAdded, 0), row(paths[1], irAdded, 0), row(paths[2], irReady, 1),
                                row(paths[3], irReady, 1), row(paths[4], irReady, 1), row(paths[5], irReady, 1)}));
    EXPECT_EQ(lines(library.db(), "SELECT BOOKNAME FROM BOOK ORDER BY BOOKID"), (Lines{"One", "Two"}));
    EXPECT_EQ(data().Counters.count(irAdded), 2);
    EXPECT_EQ(QDir(App->TmpFolder).entryList({"import-*"}, QDir::AllEntries), QStringList());
}

// Both files have one title and differ only in version, 1.0 and then 1.1, within one group. The
// second is reported as irUpdated, one BOOK row remains, and its one stored archive holds the
// newer bytes.
TEST_F(ImportRunTest, ANewerVersionInTheSameGroupTakesTheStoredFileItsPredecessorWaitsFor)
{
    useFileStorage(books.filePath("mount"));
    const QByteArray newer = fb2Book("Dune").replace("<version>1.0</version>", "<version>1.1</version>");
    const QString first = writeBook("dune.fb2", "Dune");
    const QString second = writeBytes("dune-1.1.fb2", newer);
    queue(first);
    queue(second);
    TImportRun run(data());
    run.Threads = 2;
    run.GroupSize = 100;
    run.GroupMilliseconds = 3600 * 1000;
    run.Run();

    EXPECT_EQ(founded(), (Lines{row(first, irAdded, 0), row(second, irUpdated, 0)}));
    const QString stored = scalar(library.db(), "SELECT FILENAME FROM BOOK").toString();
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 1);
    const auto entries = testarchives::readArchive(books.filePath("mount/" + stored));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, newer);
}

// With no ticked row, the run writes neither log rows nor queue changes, yet leaves tErrors open.
TEST_F(ImportRunTest, NothingTickedWritesNothing)
{
    const QString book = writeBook("book.fb2", "Book");
    queue(book, false);
    TImportRun run(data());
    run.Run();
    EXPECT_EQ(founded(), (Lines{row(book, irReady, 0)}));
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(data().tErrors.isOpen());
}

// A closed queue gives only the warning. A library file that cannot be attached gives the
// connection message, and in both cases the queue row stays ready and ticked.
TEST_F(ImportRunTest, AClosedQueueOrAMissingLibraryProcessesNothing)
{
    const QString book = writeBook("book.fb2", "Book");
    queue(book);
    data().Tfound.close();
    TImportRun(data()).Run();
    EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Warning), QStringList{"List of file is empty!"});

    data().Tfound.open();
    data().DBMain.detach();
    data().DataBaseFile = books.filePath("nowhere.fdb");
    TImportRun(data()).Run();
    EXPECT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Message), QStringList{"Database connection failed"});

    EXPECT_EQ(founded(), (Lines{row(book, irReady, 1)}));
    EXPECT_TRUE(errors().empty());
}

// Even an empty run in storage mode 1 creates the mount folder and stores its path with a trailing
// separator.
TEST_F(ImportRunTest, StorageModeOneMakesTheMountPointFirst)
{
    useFileStorage(books.filePath("mount/point"));
    TImportRun(data()).Run();
    EXPECT_TRUE(QDir(books.filePath("mount/point")).exists());
    EXPECT_EQ(App->MountPoint, books.filePath("mount/point/"));

    const QString book = writeBook("book.fb2", "Book");
    queue(book);
    // An empty mount path makes Run throw before touching the queue row.
    useFileStorage(QString());
    EXPECT_THROW(TImportRun(data()).Run(), std::runtime_error);
    EXPECT_EQ(founded(), (Lines{row(book, irReady, 1)}));
}

TEST_F(ImportRunTest, ARunStoresItsBooksTheWayTheLibraryNowSaysEvenAfterAnotherProgramChangedIt)
{
    // Opened in the database mode; another program has converted the library to files since.
    App->WorkMode = 0;
    App->MountPoint.clear();
    const QString mount = books.filePath("converted");
    // The run reads MODE and MOUNT from VERINFO at its start, over the values in App. Here the
    // book is stored as a file under the new mount (TEXT is null), and App->WorkMode is updated to
    // 1.
    runSql(library.db(), "UPDATE VERINFO SET MODE = 1, MOUNT = :M", {{"M", mount}});
    queue(writeBook("book.fb2", "Book"));
    TImportRun(data()).Run();

    EXPECT_EQ(lines(library.db(), "SELECT TEXT IS NULL FROM BOOK"), Lines{"true"});
    const QString stored = scalar(library.db(), "SELECT FILENAME FROM BOOK").toString();
    EXPECT_TRUE(QFileInfo(QDir(mount).filePath(stored)).isFile()) << stored.toStdString();
    EXPECT_EQ(App->WorkMode, 1);

    // And back: the next run stores its book in the database again.
    runSql(library.db(), "UPDATE VERINFO SET MODE = 0, MOUNT = ''");
    queue(writeBook("other.fb2", "Other"));
    TImportRun(data()).Run();
    EXPECT_EQ(lines(library.db(), "SELECT BOOKNAME, TEXT IS NULL FROM BOOK ORDER BY BOOKID"),
              (Lines{"Book|true", "Other|false"}));
    EXPECT_EQ(App->WorkMode, 0);
}

// A run that ended between writing a book's file and moving it onto its place leaves the hidden
// staging file; the next run tidies them before its first file.
TEST_F(ImportRunTest, StagingFilesOfAnInterruptedRunAreTidiedAtTheStart)
{
    // The stored file is renamed to its hidden .importing twin, and a copy stands for a book that
    // was never committed. The next run must restore the first to its place and delete the second.
    useFileStorage(books.filePath("mount"));
    queue(writeBook("kept.fb2", "Kept"));
    TImportRun(data()).Run();
    const QString stored = scalar(library.db(), "SELECT FILENAME FROM BOOK").toString();
    const QFileInfo place(QDir(App->MountPoint).filePath(stored));
    ASSERT_TRUE(place.isFile()) << stored.toStdString();
    // The kept book was committed but its file not yet moved; the lost one never got in.
    const QString keptTwin = place.dir().filePath("." + place.fileName() + ".importing");
    const QString lostTwin = place.dir().filePath(".smith_john_lost.zip.importing");
    ASSERT_TRUE(QFile::rename(place.filePath(), keptTwin));
    ASSERT_TRUE(QFile::copy(keptTwin, lostTwin));

    queue(writeBook("next.fb2", "Next"));
    TImportRun(data()).Run();

    // The committed book's file is back in place, both twins are gone, and both books exist.
    EXPECT_TRUE(place.exists());
    EXPECT_FALSE(QFile::exists(keptTwin));
    EXPECT_FALSE(QFile::exists(lostTwin));
    EXPECT_EQ(scalar(library.db(), "SELECT COUNT(*) FROM BOOK").toInt(), 2);
}

// A kill inside the creation of a keyed table leaves a library in which no table made next gets a
// key; an import makes none, and takes the library's lock on a row it already has.
TEST_F(ImportRunTest, ALibraryThatCanMakeNoKeysImportsAndNoRunChangesItsSchema)
{
    const QString book = writeBook("book.fb2", "Book");
    queue(book);
    // The databases are released so breakKeysOf can alter the library file, then it is attached
    // again and the schema is saved.
    releaseDatabases();
    breakKeysOf(library.path());
    fb::ConnectParams params;
    params.database = library.path();
    library.db().attach(params);
    const std::string schema = wholeSchema(library.db());

    TImportRun(data()).Run();
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(founded(), (Lines{row(book, irAdded, 0)}));
    EXPECT_EQ(scalar(library.db(), "SELECT BOOKNAME FROM BOOK").toString(), "Book");
    // The import succeeds without a prompt and leaves the schema exactly as saved.
    EXPECT_EQ(wholeSchema(library.db()), schema);
}

// An archive that cannot be opened and a book whose name is not UTF-8 are found by the search,
// and the run gives each its answer.
TEST_F(ImportRunTest, EveryFileOfTheFolderGetsAnAnswer)
{
    ASSERT_TRUE(QDir(books.path()).mkpath("odd"));
    const QString notZip = writeBytes("odd/not a zip.zip", "plain text");
    const QString empty = writeBytes("odd/empty.zip", "");
    // The name is built from raw bytes, with a Latin-1 é, and written through std::ofstream so it
    // reaches the disk unconverted.
    const QByteArray latin1Name = QFile::encodeName(books.filePath("odd")) + "/caf\xE9.fb2";
    {
        std::ofstream out(latin1Name.toStdString(), std::ios::binary);
        const QByteArray book = fb2Book("Latin name");
        out.write(book.constData(), book.size());
    }
    // decodePath gives the QString form the search puts in the queue, for comparison.
    const QString latin1 = text::decodePath(latin1Name);
    // Qt's own removal of the temporary folder cannot reach a name that is not UTF-8.
    const auto removeLatin1 = qScopeGuard([&latin1Name] { std::remove(latin1Name.constData()); });

    TFolderScan(data()).Search(books.filePath("odd"), true, true);

    // Both lists are sorted, so the check does not depend on the order the search lists files.
    Lines queued = founded();
    std::sort(queued.begin(), queued.end());
    Lines expected{row(latin1, irReady, 1), row(empty, irReady, 1), row(notZip, irReady, 1)};
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(queued, expected);

    TImportRun(data()).Run();

    Lines logged = errors();
    std::sort(logged.begin(), logged.end());
    // Both the empty file and the plain-text file end as code 1 with the same description. The
    // detail of each code-1 row mentions that it is not a zip archive.
    const std::string badZip = "|1|0|Is bad Zip...|<null>";
    Lines answers{latin1.toStdString() + "|0|0|<null>|<null>", empty.toStdString() + badZip,
                  notZip.toStdString() + badZip};
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(logged, answers);
    EXPECT_EQ(lines(portal(), "SELECT COUNT(*) FROM ERRORS WHERE FB2 = 1 AND ERRDETAIL NOT LIKE '%Not a zip archive%'"),
              Lines{"0"});
    // Only the FB2 with the Latin-1 name becomes a book.
    EXPECT_EQ(lines(library.db(), "SELECT BOOKNAME FROM BOOK"), Lines{"Latin Name"});
}

} // namespace
