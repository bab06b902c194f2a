// Converting a library's books from the database to files under a mount point and back, on the
// real engine and file system, including a conversion killed half-way and run again.
#include "ConversionLibrary.h"
#include "SchemaListing.h"
#include "support/KilledSchemaChange.h"
#include "support/SqlTestHelpers.h"

#include "database/LibraryLock.h"
#include "database/StorageConversion.h"
#include "database/UBaseWork.h"
#include "platform/fb/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Direction = StorageConversionParams::Direction;

class StorageConversionTest : public ::testing::Test
{
protected:
    // The conversion given the fixture's mount point, or the folder named.
    StorageConversionResult convert(Direction direction, bool emptyField, bool deleteSources,
                                    const QString &folder = {})
    {
        StorageConversionParams params;
        params.direction = direction;
        params.library = libraryParams(library);
        params.MountPoint = folder.isEmpty() ? mount : folder;
        params.EmptyField = emptyField;
        params.DeleteSources = deleteSources;
        return TStorageConversion(params).Run();
    }

    static std::map<qint64, QByteArray> expected(int books)
    {
        std::map<qint64, QByteArray> contents;
        for (int b = 1; b <= books; ++b)
            contents[b] = conversionContent(b);
        return contents;
    }

    // The files under the mount point are exactly the books' files, one per book with content
    // (book 3 has none and names no file).
    void expectOnlyTheBooksFiles()
    {
        QSet<QString> files;
        for (const QString &entry : entriesUnder(mount))
            if (!entry.endsWith('/'))
                files.insert(entry);
        QSet<QString> named;
        for (const auto &[id, name] : storedFileNames(library))
            if (id != 3)
                named.insert(name);
        EXPECT_EQ(files, named);
        EXPECT_EQ(named.size(), qsizetype(storedFileNames(library).size()) - 1);
        EXPECT_EQ(storedFileNames(library).at(3), QString());
    }

    // Runs a statement on the library in a connection of its own.
    void onLibrary(const QString &sql, const QVariantMap &params = {})
    {
        fb::Database db;
        db.attach(libraryParams(library));
        runSql(db, sql, params);
    }

    void setFileName(qint64 book, const QString &name)
    {
        onLibrary("update book set filename = :name where bookid = :id", {{"name", name}, {"id", book}});
    }

    void clearContent(qint64 book) { onLibrary("update book set text = null where bookid = :id", {{"id", book}}); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // Book 2's file with one bit changed and book 4's gone: neither is a whole copy of its book
    // any more.
    void spoilTheFilesOf2And4(const std::map<qint64, QString> &names)
    {
        QByteArray changed = conversionContent(2);
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
        writeFile(mount + "/" + names.at(2), changed);
        ASSERT_TRUE(QFile::remove(mount + "/" + names.at(4)));
    }

    QTemporaryDir dir;
    QString library = dir.filePath("library.fdb");
    QString mount = dir.filePath("books");
};

TEST_F(StorageConversionTest, ALibraryGoesToFilesAndBackWithEveryBookByteIdentical)
{
    constexpr int books = 300;
    makeConversionLibrary(library, books);

    const StorageConversionResult toFiles = convert(Direction::ToFiles, true, false);
    ASSERT_TRUE(toFiles.Completed) << toFiles.Error.toStdString();
    EXPECT_EQ(toFiles.Books, books);
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
    EXPECT_TRUE(readableBooks(library) == expected(books));
    for (const auto &[id, isNull] : contentIsNull(library))
        EXPECT_TRUE(isNull) << id;
    expectOnlyTheBooksFiles();
    // Named as the program names book files; a name taken by the twin before gets "CopyOf_".
    const std::map<qint64, QString> names = storedFileNames(library);
    const TBaseWork::BookFileName twin =
        TBaseWork::MakeBookFileName("Автор10", "Иван", "", "Книга 49", "", "", ".zip", "", false);
    EXPECT_EQ(names.at(49), twin.Folder + "/" + twin.FileName);
    EXPECT_EQ(names.at(50), twin.Folder + "/CopyOf_" + twin.FileName);
    EXPECT_TRUE(names.at(5).startsWith("_")) << names.at(5).toStdString(); // no author

    // The way back is given a folder that holds other files under the books' names: the books
    // come from the folder the library records, and only that one is emptied.
    const QString other = dir.filePath("other");
    for (const auto &[id, name] : storedFileNames(library))
        if (!name.isEmpty())
            writeFile(other + "/" + name, "not this library's book");
    const QStringList otherFiles = entriesUnder(other);
    const StorageConversionResult back = convert(Direction::ToDatabase, false, true, other);
    ASSERT_TRUE(back.Completed) << back.Error.toStdString();
    EXPECT_TRUE(back.Missing.isEmpty());
    EXPECT_EQ(storageRecord(library), std::make_pair(0, QString()));
    EXPECT_TRUE(readableBooks(library) == expected(books));
    for (const auto &[id, isNull] : contentIsNull(library))
        EXPECT_EQ(isNull, id == 3) << id;
    EXPECT_EQ(entriesUnder(mount), QStringList());
    EXPECT_EQ(entriesUnder(other), otherFiles);
}

TEST_F(StorageConversionTest, AConversionRunAgainInTheSameDirectionChangesNothing)
{
    constexpr int books = 120;
    makeConversionLibrary(library, books);
    ASSERT_TRUE(convert(Direction::ToFiles, true, false).Completed);
    const std::map<qint64, QString> names = storedFileNames(library);
    const QStringList files = entriesUnder(mount);

    // As from a second window, or a dialog opened before the first conversion ended.
    const StorageConversionResult again = convert(Direction::ToFiles, true, false);
    EXPECT_TRUE(again.Unchanged);
    EXPECT_FALSE(again.Completed);
    EXPECT_EQ(again.Mode, 1);
    EXPECT_EQ(again.MountPoint, mount);
    EXPECT_TRUE(again.Error.isEmpty()) << again.Error.toStdString();
    EXPECT_TRUE(storedFileNames(library) == names);
    EXPECT_EQ(entriesUnder(mount), files);
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
    EXPECT_TRUE(readableBooks(library) == expected(books));

    ASSERT_TRUE(convert(Direction::ToDatabase, false, true).Completed);
    const StorageConversionResult backAgain = convert(Direction::ToDatabase, false, true);
    EXPECT_TRUE(backAgain.Unchanged);
    EXPECT_EQ(storageRecord(library), std::make_pair(0, QString()));
    EXPECT_TRUE(readableBooks(library) == expected(books));
}

// As a run with "Empty Field" killed after it recorded the new mode leaves the library, or one
// that was not asked to empty: every book both in its file and in the database.
TEST_F(StorageConversionTest, ToFilesAskedAgainWithEmptyFieldClearsOnlyContentsWhoseFilesHoldThemWhole)
{
    makeConversionLibrary(library, 8);
    ASSERT_TRUE(convert(Direction::ToFiles, false, false).Completed);
    const std::map<qint64, QString> names = storedFileNames(library);

    const StorageConversionResult unticked = convert(Direction::ToFiles, false, false);
    EXPECT_TRUE(unticked.Unchanged);
    EXPECT_EQ(unticked.Emptied + unticked.Kept, 0);
    for (const auto &[id, isNull] : contentIsNull(library))
        EXPECT_EQ(isNull, id == 3) << id;

    spoilTheFilesOf2And4(names);
    writeFile(mount + "/" + names.at(6), conversionContent(6).left(10)); // a part of the book only
    const QStringList files = entriesUnder(mount);
    // Given another folder: the files are read where the library records them.
    const QString other = dir.filePath("other");
    const StorageConversionResult again = convert(Direction::ToFiles, true, false, other);
    EXPECT_TRUE(again.Error.isEmpty()) << again.Error.toStdString();
    EXPECT_TRUE(again.Unchanged);
    EXPECT_FALSE(again.Completed);
    EXPECT_EQ(again.Emptied, 4); // books 1, 5, 7 and 8; book 3 has no content
    EXPECT_EQ(again.Kept, 3);
    EXPECT_EQ(again.Deleted, 0);
    for (const auto &[id, isNull] : contentIsNull(library))
        EXPECT_EQ(isNull, id != 2 && id != 4 && id != 6) << id;
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
    EXPECT_EQ(entriesUnder(mount), files);
    EXPECT_FALSE(QFileInfo::exists(other));
    for (qint64 id : {1, 5, 7, 8})
        EXPECT_EQ(readableBooks(library).at(id), conversionContent(int(id))) << id;
}

// As a run with "Delete Sources" killed after it recorded the new mode leaves the library, or one
// that was not asked to delete: every book both in the database and in its file.
TEST_F(StorageConversionTest, ToDatabaseAskedAgainWithDeleteSourcesDeletesOnlyFilesTheDatabaseHoldsWhole)
{
    makeConversionLibrary(library, 8);
    ASSERT_TRUE(convert(Direction::ToFiles, false, false).Completed);
    ASSERT_TRUE(convert(Direction::ToDatabase, false, false).Completed);
    const std::map<qint64, QString> names = storedFileNames(library);

    const QStringList allFiles = entriesUnder(mount);
    const StorageConversionResult unticked = convert(Direction::ToDatabase, false, false);
    EXPECT_TRUE(unticked.Unchanged);
    EXPECT_EQ(unticked.Deleted + unticked.Kept, 0);
    EXPECT_EQ(entriesUnder(mount), allFiles);

    spoilTheFilesOf2And4(names);
    clearContent(6); // its file is whole, but the database holds nothing of it
    const StorageConversionResult again = convert(Direction::ToDatabase, false, true);
    EXPECT_TRUE(again.Error.isEmpty()) << again.Error.toStdString();
    EXPECT_TRUE(again.Unchanged);
    EXPECT_EQ(again.Deleted, 4); // books 1, 5, 7 and 8; book 3 has no file, book 4's is gone
    EXPECT_EQ(again.Kept, 2);
    EXPECT_EQ(again.Emptied, 0);
    // Only the files of books 2 and 6 stay, with their folders; the folders emptied went (the
    // test emptied book 4's).
    QStringList left{QFileInfo(names.at(4)).path() + "/"};
    for (qint64 id : {2, 6})
        for (QString entry = names.at(id); entry != "."; entry = QFileInfo(entry).path())
            left << (entry == names.at(id) ? entry : entry + "/");
    left.removeDuplicates();
    left.sort();
    EXPECT_EQ(entriesUnder(mount), left);
    EXPECT_EQ(storageRecord(library), std::make_pair(0, QString()));
    for (const auto &[id, isNull] : contentIsNull(library))
        EXPECT_EQ(isNull, id == 3 || id == 6) << id;
    for (qint64 id : {1, 2, 5, 7, 8})
        EXPECT_EQ(readableBooks(library).at(id), conversionContent(int(id))) << id;
}

TEST_F(StorageConversionTest, ABookWithoutContentGetsNoFileAndKeepsTheFileItNames)
{
    makeConversionLibrary(library, 4);
    QDir().mkpath(mount + "/Old");
    QFile own(mount + "/Old/own.zip");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the book's own file");
    own.close();
    setFileName(3, "Old/own.zip");

    ASSERT_TRUE(convert(Direction::ToFiles, false, false).Completed);
    EXPECT_EQ(storedFileNames(library).at(3), "Old/own.zip");
    EXPECT_EQ(readableBooks(library).at(3), "the book's own file");
    for (const QString &entry : entriesUnder(mount)) {
        if (!entry.endsWith('/')) {
            EXPECT_GT(QFileInfo(mount + "/" + entry).size(), 0) << entry.toStdString();
        }
    }
}

TEST_F(StorageConversionTest, ContentAndFilesStayUnlessTheUserAsksToRemoveThem)
{
    makeConversionLibrary(library, 6);
    ASSERT_TRUE(convert(Direction::ToFiles, false, false).Completed);
    EXPECT_EQ(contentIsNull(library).at(1), false);
    const QStringList files = entriesUnder(mount);
    EXPECT_EQ(files.filter(".zip").size(), 5); // book 3 has no content

    ASSERT_TRUE(convert(Direction::ToDatabase, false, false).Completed);
    EXPECT_EQ(entriesUnder(mount), files);
    EXPECT_TRUE(readableBooks(library) == expected(6));
}

TEST_F(StorageConversionTest, NoFileOutsideTheBooksOwnIsOverwrittenReadOrDeleted)
{
    makeConversionLibrary(library, 4);
    const TBaseWork::BookFileName first =
        TBaseWork::MakeBookFileName("Автор2", "Иван", "", "Книга 1", "", "", ".zip", "", false);
    QDir().mkpath(mount + "/" + first.Folder);
    QFile foreign(mount + "/" + first.Folder + "/" + first.FileName);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a book of this library");
    foreign.close();

    ASSERT_TRUE(convert(Direction::ToFiles, true, false).Completed);
    EXPECT_EQ(storedFileNames(library).at(1), first.Folder + "/CopyOf_" + first.FileName);
    ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
    EXPECT_EQ(foreign.readAll(), "not a book of this library");
    foreign.close();

    // A stored name that leads out of the mount point is not followed.
    QFile outside(dir.filePath("outside.zip"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("outside");
    outside.close();
    setFileName(2, "../outside.zip");
    const StorageConversionResult back = convert(Direction::ToDatabase, false, true);
    ASSERT_TRUE(back.Completed) << back.Error.toStdString();
    EXPECT_EQ(back.Missing, QStringList{"../outside.zip"});
    EXPECT_TRUE(QFile::exists(outside.fileName()));
    EXPECT_TRUE(QFile::exists(foreign.fileName()));
    EXPECT_TRUE(contentIsNull(library).at(2)); // its content stays as it was
    EXPECT_EQ(readableBooks(library).at(1), conversionContent(1));
}

TEST_F(StorageConversionTest, ALibraryWithoutBooksOnlyChangesItsMode)
{
    makeConversionLibrary(library, 0);
    const StorageConversionResult result = convert(Direction::ToFiles, true, false);
    ASSERT_TRUE(result.Completed) << result.Error.toStdString();
    EXPECT_EQ(result.Books, 0);
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
}

TEST_F(StorageConversionTest, AConversionWhileAnImportHoldsTheLibraryChangesNothing)
{
    makeConversionLibrary(library, 6);
    fb::Database importing;
    importing.attach(libraryParams(library));
    database::LibraryLock lock(importing);
    ASSERT_TRUE(lock.TryTake());

    const StorageConversionResult busy = convert(Direction::ToFiles, true, false);
    EXPECT_TRUE(busy.Busy);
    EXPECT_FALSE(busy.Completed);
    EXPECT_EQ(storageRecord(library), std::make_pair(0, QString()));
    EXPECT_FALSE(QFileInfo::exists(mount));
    EXPECT_EQ(contentIsNull(library).at(1), false);

    lock.Release();
    EXPECT_TRUE(convert(Direction::ToFiles, true, false).Completed);
    // The conversion lets the lock go when it ends.
    EXPECT_TRUE(lock.TryTake());
}

std::string schemaOf(const QString &path)
{
    fb::Database db;
    db.attach(libraryParams(path));
    return wholeSchema(db);
}

// A kill inside the creation of a keyed table leaves a library in which no table made next gets
// a key; a conversion makes none, and takes the library's lock on a row it already has.
TEST_F(StorageConversionTest, ALibraryThatCanMakeNoKeysConvertsBothWaysAndNoConversionChangesItsSchema)
{
    constexpr int books = 6;
    makeConversionLibrary(library, books);
    breakKeysOf(library);
    const std::string schema = schemaOf(library);

    const StorageConversionResult toFiles = convert(Direction::ToFiles, true, false);
    ASSERT_TRUE(toFiles.Completed) << toFiles.Error.toStdString();
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
    EXPECT_TRUE(readableBooks(library) == expected(books));
    const StorageConversionResult back = convert(Direction::ToDatabase, false, true);
    ASSERT_TRUE(back.Completed) << back.Error.toStdString();
    EXPECT_EQ(storageRecord(library), std::make_pair(0, QString()));
    EXPECT_TRUE(readableBooks(library) == expected(books));
    EXPECT_EQ(schemaOf(library), schema);
}

// A library without its VERINFO row is read as mode 0; converted, it records the mode it is in
// before its contents go.
TEST_F(StorageConversionTest, ALibraryWithoutItsVersionRowRecordsTheModeItIsConvertedTo)
{
    constexpr int books = 6;
    makeConversionLibrary(library, books);
    onLibrary("DELETE FROM VERINFO");
    const StorageConversionResult result = convert(Direction::ToFiles, true, false);
    ASSERT_TRUE(result.Completed) << result.Error.toStdString();
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
    EXPECT_TRUE(readableBooks(library) == expected(books));
}

class KilledConversionTest : public StorageConversionTest
{
protected:
    // Runs the conversion in a process of its own; with pauseAt it is killed once that many
    // books are done.
    void runHelper(const QStringList &args, int pauseAt = -1)
    {
        QProcess helper;
        QStringList all = QStringList{"convert", library} + args;
        if (pauseAt >= 0)
            all << "--pause-at" << QString::number(pauseAt);
        helper.start(STORAGE_CONVERSION_HELPER, all);
        ASSERT_TRUE(helper.waitForStarted());
        if (pauseAt < 0) {
            ASSERT_TRUE(helper.waitForFinished(60000));
            ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
            return;
        }
        QByteArray output;
        while (!output.contains("paused") && helper.waitForReadyRead(30000))
            output += helper.readAllStandardOutput();
        ASSERT_TRUE(output.contains(QStringLiteral("book %1/").arg(pauseAt).toUtf8())) << output.toStdString();
        helper.kill(); // SIGKILL
        helper.waitForFinished();
    }
};

TEST_F(KilledConversionTest, AConversionKilledHalfwayLeavesEveryBookReadableAndARunAgainCompletesIt)
{
    constexpr int books = 150;
    makeConversionLibrary(library, books);

    runHelper({"tofiles", mount, "--empty"}, 120);
    EXPECT_EQ(storageRecord(library).first, 0);
    EXPECT_TRUE(readableBooks(library) == expected(books));
    runHelper({"tofiles", mount, "--empty"});
    EXPECT_EQ(storageRecord(library), std::make_pair(1, mount));
    EXPECT_TRUE(readableBooks(library) == expected(books));
    expectOnlyTheBooksFiles();

    runHelper({"todatabase", mount, "--delete"}, 120);
    EXPECT_EQ(storageRecord(library).first, 1);
    EXPECT_TRUE(readableBooks(library) == expected(books));
    runHelper({"todatabase", mount, "--delete"});
    EXPECT_EQ(storageRecord(library).first, 0);
    EXPECT_TRUE(readableBooks(library) == expected(books));
    EXPECT_EQ(entriesUnder(mount), QStringList());
}

} // namespace
