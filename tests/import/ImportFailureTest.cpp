// Files that cannot be imported: each gets its result code, and nothing of it is left behind.
#include "FileImportFixture.h"
#include "LibraryFaults.h"
#include "import/TestArchives.h"
#include "platform/fb/Error.h"

#include <QDir>
#include <QFile>

#include <map>

#include <gtest/gtest.h>

namespace {

// Runs each test in both storage modes: 0 keeps contents in the database, 1 stores them as files
// under the mount.
class FailedInsert : public FileImportFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // SetUp runs after the fixture's constructor, so mode 1 overrides the mode 0 set there.
        if (GetParam() == 1)
            useFileStorage();
    }
};

TEST_P(FailedInsert, LeavesNoRowAndNoFile)
{
    // Makes inserting genre sf_humor fail. The book also carries a translator and a sequence, so
    // any rows written for them before the failure would show up in the counts.
    failGenreSfHumor(library.db());
    const auto before = bookTableCounts();

    const FileImportOutcome outcome = importBook(
        "failing.fb2", versionedBook("Dune", "1.0", "doc-1", person("translator", "Anna", "Smith")
                                                                 + "<genre>sf_humor</genre><sequence name=\"S\" number=\"1\"/>"));

    EXPECT_EQ(outcome.ResultCode, irDatabaseError);
    EXPECT_EQ(outcome.Description, "Error updating database: Insert new genre");
    // value(7) returns an empty string when there are fewer lines, so the next check fails instead
    // of reading out of range.
    EXPECT_EQ(outcome.Details.size(), 8) << "the seven lines and the engine's reason";
    EXPECT_TRUE(outcome.Details.value(7).contains("refused by the test")) << outcome.Details.value(7).toStdString();
    EXPECT_EQ(bookTableCounts(), before);
    // In mode 1 no content file may be left under the mount either.
    EXPECT_EQ(mountContents(), QStringList());

    // A good book imported right after the failure is added, so the failure leaves the import
    // usable.
    EXPECT_EQ(importBook("good.fb2", versionedBook("Good", "1.0", "doc-2")).ResultCode, irAdded);
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 1);
}

// The generator names the two instantiations InTheDatabase and AsFiles.
INSTANTIATE_TEST_SUITE_P(StorageModes, FailedInsert, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "InTheDatabase" : "AsFiles"; });

class ImportFailure : public FileImportFixture
{
};

TEST_F(ImportFailure, FileThatCannotBePlacedIsNotStored)
{
    // A regular file named like the author's folder makes creating that folder fail. The book row
    // must not be kept, and the blocking file must be the only thing left.
    useFileStorage();
    // A file where the author's folder belongs.
    testarchives::writeFile(mount.filePath("petrov_ivan"), "in the way");

    const FileImportOutcome outcome = importBook("book.fb2", versionedBook("Dune", "1.0", "doc-1"));

    EXPECT_EQ(outcome.ResultCode, irDatabaseError);
    EXPECT_EQ(outcome.Description, "Error updating database: Place Book Content");
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 0);
    EXPECT_EQ(mountContents(), QStringList{"petrov_ivan"});
}

TEST_F(ImportFailure, BadFilesGetTheirCodeAndStay)
{
    const QByteArray book = versionedBook("Dune", "1.0", "doc-1");
    // A directory named like a book, for the "Cannot open the file" case.
    QDir(sources.path()).mkdir("folder.fb2");
    const struct
    {
        const char *name;
        QByteArray bytes;
        int code;
        const char *description;
    } cases[] = {
        {"broken.fb2", "<FictionBook><description>", irXmlError, nullptr},
        {"corrupt.zip", "PK\x03\x04 this is no archive", irBadArchive, "Is bad Zip..."},
        {"two.zip", {}, irBadArchive, "Is bad Zip..."},
        {"none.zip", {}, irBadArchive, "Is bad Zip..."},
        {"missing.fb2", {}, irXmlError, "Cannot open the file"},
        {"missing.zip", {}, irBadArchive, "Is bad Zip..."},
        {"folder.fb2", {}, irXmlError, "Cannot open the file"},
        // Reading fails (the kernel's view of this process's memory at address 0).
        {"unreadable.fb2", {}, irXmlError, "The file could not be read"},
        // Fewer bytes than its size: a file cut short while it is copied (the kernel's files of
        // settings give a page's size and hold a few bytes).
        {"changing.fb2", {}, irXmlError, "The file changed while it was read"},
    };
    const std::map<QByteArray, QString> linkedTo = {
        {"unreadable.fb2", "/proc/self/mem"}, {"changing.fb2", "/sys/devices/system/cpu/online"}};
    // With no description the text is only required to be non-empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sources.filePath(c.name);
        // two.zip and none.zip are built as archives, entries with bytes are written as they are,
        // the two linked names become symlinks, and missing.fb2 and missing.zip are never created.
        if (QByteArray(c.name) == "two.zip")
            testarchives::writeArchive(path, {{"one.fb2", book}, {"two.fb2", book}});
        else if (QByteArray(c.name) == "none.zip")
            testarchives::writeArchive(path, {{"readme.txt", "text"}});
        else if (!c.bytes.isEmpty())
            testarchives::writeFile(path, c.bytes);
        else if (linkedTo.count(c.name) && !QFile::link(linkedTo.at(c.name), path))
            FAIL() << "no link to " << linkedTo.at(c.name).toStdString();
        const bool existed = QFileInfo::exists(path);

        FileImportOutcome outcome;
        // Bad files must be reported through the outcome, not by throwing, unlike the detached
        // library below.
        ASSERT_NO_THROW(import->ProcessFile(path, false, outcome));

        EXPECT_EQ(outcome.ResultCode, c.code);
        if (c.description)
            EXPECT_EQ(outcome.Description, c.description);
        else
            EXPECT_FALSE(outcome.Description.isEmpty());
        EXPECT_EQ(QFileInfo::exists(path), existed);
    }
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 0);
}

TEST_F(ImportFailure, AnArchiveThatGivesNoBookSaysWhyInItsDetail)
{
    // Every case ends with code irBadArchive and the same description, so only the single detail
    // line tells the causes apart.
    const QByteArray book = versionedBook("Dune", "1.0", "doc-1");
    using Spoil = QByteArray (*)(QByteArray);
    // The identity spoiler, so every case can rewrite its file through the same step.
    const auto asWritten = [](QByteArray archive) { return archive; };
    const struct
    {
        const char *name;
        std::vector<testarchives::Entry> entries; // none: the file holds plain text
        Spoil spoil;
        const char *detail;
    } cases[] = {
        {"text.zip", {}, asWritten, "The file is not a ZIP archive: Not a zip archive"},
        {"none.zip", {{"readme.txt", "text"}}, asWritten, "The archive holds no FB2 book"},
        {"two.zip", {{"one.fb2", book}, {"two.fb2", book}}, asWritten, "The archive holds more than one FB2 book"},
        {"inflates-wrong.zip", {{"book.fb2", book}}, testarchives::withSpoiltData, "The archive's data is damaged"},
        {"crc.zip", {{"book.fb2", book, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), false}}, testarchives::withSpoiltData, "The archive's data is damaged"},
        {"password.zip", {{"book.fb2", book}}, testarchives::withPasswordFlag,
         "The book in the archive is protected by a password"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sources.filePath(c.name);
        if (c.entries.empty())
            testarchives::writeFile(path, "plain text");
        else
            testarchives::writeArchive(path, c.entries);
        // The written file is read back, passed through the spoiler and written again, so the
        // archive is altered after it is built.
        testarchives::writeFile(path, c.spoil(testarchives::readFile(path)));

        const FileImportOutcome outcome = importFile(path);

        EXPECT_EQ(outcome.ResultCode, irBadArchive);
        EXPECT_EQ(outcome.Description, "Is bad Zip...");
        EXPECT_EQ(outcome.Details, QStringList{c.detail});
    }
}

TEST_F(ImportFailure, ArchiveExtensionInAnyCase)
{
    const QDateTime entryTime(QDate(2019, 7, 21), QTime(15, 9, 26));
    // Each name also serves as title and document id, so the two archives are different books and
    // both are added.
    for (const char *name : {"upper.ZIP", "mixed.Zip"}) {
        SCOPED_TRACE(name);
        const QString path = sources.filePath(name);
        testarchives::writeArchive(path, {{"book.fb2", versionedBook(name, "1.0", name), entryTime}});

        const FileImportOutcome outcome = importFile(path);

        EXPECT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        // The book's file date comes from the archive entry's time, not from the archive file.
        EXPECT_EQ(outcome.FileDate, entryTime);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // Both books share the entry date, so the DISTINCT query gives exactly one row.
    EXPECT_EQ(lines(library.db(), "SELECT DISTINCT FILEDATE FROM DOCINFO"), Lines{"2019-07-21"});
}

TEST_F(ImportFailure, NoFileIsImportedWithoutTheLibrary)
{
    // Without an attached library, ProcessFile throws fb::Error instead of filling in the outcome.
    data->DBMain.detach();
    FileImportOutcome outcome;

    EXPECT_THROW(import->ProcessFile(source("book.fb2", versionedBook("Dune", "1.0", "doc-1")), false, outcome),
                 fb::Error);
}

TEST_F(ImportFailure, ReconnectedLibraryGetsFreshStatements)
{
    ASSERT_EQ(importBook("one.fb2", versionedBook("One", "1.0", "doc-1")).ResultCode, irAdded);
    // The parameters are saved before detaching, so the same library file is attached again.
    const fb::ConnectParams params = data->DBMain.params();
    data->DBMain.detach();
    data->DBMain.attach(params);

    // The second book is added on the new attachment; with the book count of 2 this shows the
    // import works after reconnecting.
    EXPECT_EQ(importBook("two.fb2", versionedBook("Two", "1.0", "doc-2")).ResultCode, irAdded);
    EXPECT_EQ(rowCount(library.db(), "BOOK"), 2);
}

} // namespace
