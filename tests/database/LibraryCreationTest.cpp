// Making a library file is all or nothing, and never touches a file that is already there.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include "database/LibraryTemplate.h"
#include "database/NewDatabaseFile.h"
#include "platform/fb/Error.h"
#include "platform/files/OwnerMark.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from the helper when it fails; the test that called it
// goes on running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(LibraryCreationTest, ExistingFilesAreRefusedAndLeftByteIdentical)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("notes.fdb"));
    // The explicit length of 17 keeps the zero byte and the two bytes after it, which building
    // from a C string would cut off.
    writeFile(other, QByteArray("not a database\0\x01\x02", 17));
    const QString library = dir.filePath(QStringLiteral("library.fdb"));
    // A copy of the template is a real library file, so the second refusal is not just about
    // unreadable content.
    ASSERT_TRUE(QFile::copy(templateLibraryPath(), library));
    const QByteArray libraryBytes = readAll(library);

    // Both kinds of existing file are refused, and the byte comparisons below show that neither
    // was written to before the refusal.
    EXPECT_THROW(database::createLibrary(other, fb::ConnectParams()), fb::Error);
    EXPECT_THROW(database::createLibrary(library, fb::ConnectParams()), fb::Error);

    EXPECT_EQ(readAll(other), QByteArray("not a database\0\x01\x02", 17));
    EXPECT_EQ(readAll(library), libraryBytes);
}

TEST(LibraryCreationTest, FailureToCreateLeavesNothing)
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so creation must fail and must not make the folder
    // along the way.
    const QString path = dir.filePath(QStringLiteral("missing/library.fdb"));
    EXPECT_THROW(database::createLibrary(path, fb::ConnectParams()), fb::Error);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(LibraryCreationTest, ADatabaseTakesItsNameOnlyWhenComplete)
{
    QTemporaryDir dir;
    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("library.fdb"));
    // A program stopped at this point (killed, the power gone) must leave no database under the
    // name, nor any file that a user takes for one: only the hidden building file and its mark.
    QStringList whileBuilding;
    // The callback runs while the database is still under its building name, so the folder
    // snapshot shows what a stop at that moment would leave.
    database::createDatabaseFile(params, database::kLibraryPageSize, [&](fb::Database &db) {
        db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
        whileBuilding = entriesOf(dir.path());
    });
    // The entries come sorted by name, so the mark, whose name is the building file's name plus
    // ".owner", comes second.
    ASSERT_EQ(whileBuilding.size(), 2) << whileBuilding.join(u' ').toStdString();
    EXPECT_TRUE(whileBuilding[0].startsWith(QStringLiteral(".library.fdb.building-")));
    EXPECT_EQ(whileBuilding[1], whileBuilding[0] + QStringLiteral(".owner"));

    // Once the call returns, the building file and its mark are gone and only the requested name
    // is left.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("library.fdb")});
    fb::Database made;
    made.attach(params);
    EXPECT_EQ(rowCount(made, QStringLiteral("T")), 0);
}

TEST(LibraryCreationTest, HalfMadeFileIsRemoved)
{
    QTemporaryDir dir;
    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("half.fdb"));

    try {
        // The second CREATE TABLE repeats T, so the script fails on its second line after the
        // first table was made.
        database::createDatabaseFile(params, database::kLibraryPageSize, [](fb::Database &db) {
            db.executeScript(
                QStringLiteral("CREATE TABLE T (A INTEGER);\nCREATE TABLE T (B INTEGER);"));
        });
        FAIL() << "the failing script went through";
    } catch (const fb::Error &e) {
        // The error must say that the half-made file was removed.
        EXPECT_TRUE(e.message().contains(QStringLiteral("was removed"))) << e.what();
        // Named as the caller asked for it, not by the name it was built under.
        EXPECT_TRUE(e.message().contains(u'"' + params.database + u'"')) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 2"))) << e.what();
        // Both rewordings keep every code of the engine's status vector, not only the first.
        EXPECT_EQ(e.gdsCode(), isc_no_meta_update);
        EXPECT_TRUE(e.hasGdsCode(isc_dsql_create_table_failed)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(params.database));
    // Lists the folder again each time it is called, so each check sees the folder as it is at
    // that moment.
    const auto leftInFolder = [&dir] { return entriesOf(dir.path()); };
    EXPECT_EQ(leftInFolder(), QStringList());

    // A failure outside the engine removes the file too.
    EXPECT_THROW(
        database::createDatabaseFile(params, database::kLibraryPageSize,
                                     [](fb::Database &) { throw std::runtime_error("no memory"); }),
        std::runtime_error);
    // The std::runtime_error passes through unchanged, and the cleanup still ran.
    EXPECT_EQ(leftInFolder(), QStringList());
}

TEST(LibraryCreationTest, AFileThatTakesTheNameMeanwhileIsLeftAndTheBuiltOneRemoved)
{
    QTemporaryDir dir;
    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("library.fdb"));
    try {
        // Writing under the final name from inside the callback stands for another program taking
        // the name while the database is being built.
        database::createDatabaseFile(params, database::kLibraryPageSize, [&](fb::Database &db) {
            db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
            writeFile(params.database, "another program's file");
        });
        FAIL() << "the database was moved onto the other file";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("appeared meanwhile"))) << e.what();
    }
    // The other program's file keeps its bytes, and the built database and its mark are gone, so
    // only one entry is left.
    EXPECT_EQ(readAll(params.database), QByteArray("another program's file"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("library.fdb")});
}

// What a creation stopped half-way leaves: a building file, with or without its mark, or the mark
// alone.
void leaveStoppedCreation(const QString &folder, const QString &building, bool withFile, bool withMark)
{
    if (withFile)
        writeFile(QDir(folder).filePath(building), "half a database");
    // The mark is written empty, so what counts is that it exists, not what it holds.
    if (withMark)
        writeFile(QDir(folder).filePath(building + QStringLiteral(".owner")), QByteArray());
}

TEST(LibraryCreationTest, WhatStoppedCreationsLeftIsRemovedAndWhatRunningOnesBuildStays)
{
    QTemporaryDir dir;
    // Three kinds of leftover: a building file without a mark, a file with its mark, and a mark
    // alone. Each has a leading dot and a ".building-" suffix. The upper-case name shows that the
    // letter case of the name part does not matter.
    leaveStoppedCreation(dir.path(), QStringLiteral(".old.fdb.building-1x"), true, false);
    leaveStoppedCreation(dir.path(), QStringLiteral(".TOMESTACK.FDB.building-2y"), true, true);
    leaveStoppedCreation(dir.path(), QStringLiteral(".lone.fdb.building-3z"), false, true);
    // A creation still running in this process (another open of the mark conflicts with its lock).
    const QString running = dir.filePath(QStringLiteral(".running.fdb.building-4w"));
    // The mark is held for the whole test, so its lock marks ".running" as a creation still in
    // progress, and that creation must survive the cleanup.
    const files::OwnerMark mark(running);
    writeFile(running, "being built");
    // The user's own hidden files stay whatever they are called.
    writeFile(dir.filePath(QStringLiteral(".notes.building")), "mine");
    writeFile(dir.filePath(QStringLiteral("old.fdb.building-1x")), "mine too");

    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("library.fdb"));
    // A creation in the same folder is what clears the leftovers. It does not start on its own.
    database::createDatabaseFile(params, database::kLibraryPageSize,
                                 [](fb::Database &db) { db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);")); });

    // The sorted result keeps the running creation's file and mark, the user's two files and the
    // new library. All three stopped creations are gone.
    EXPECT_EQ(entriesOf(dir.path()),
              (QStringList{".notes.building", ".running.fdb.building-4w", ".running.fdb.building-4w.owner",
                           "library.fdb", "old.fdb.building-1x"}));
}

TEST(LibraryCreationTest, ACreationKilledHalfWayIsClearedByTheNextOneOnlyOnceItIsDead)
{
    QTemporaryDir dir;
    QProcess creation;
    // The helper is read until it writes "building", with at most 60 seconds of waiting for each
    // piece of output.
    creation.start(QStringLiteral(NEW_DATABASE_HELPER), {dir.filePath(QStringLiteral("killed.fdb"))});
    QByteArray output;
    while (!output.contains("building") && creation.waitForReadyRead(60000))
        output += creation.readAllStandardOutput();
    ASSERT_TRUE(output.contains("building")) << creation.readAllStandardError().toStdString();
    const QStringList ofTheKilled = entriesOf(dir.path());
    // A creation caught half-way leaves its building file and its mark.
    ASSERT_EQ(ofTheKilled.size(), 2) << ofTheKilled.join(u' ').toStdString();

    const auto create = [&dir](const char *name) {
        fb::ConnectParams params;
        params.database = dir.filePath(QString::fromLatin1(name));
        database::createDatabaseFile(params, database::kLibraryPageSize, [](fb::Database &db) {
            db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
        });
    };
    // While the helper is alive, its lock keeps its files out of this creation's cleanup.
    create("while-alive.fdb");
    EXPECT_EQ(entriesOf(dir.path()), ofTheKilled + QStringList{QStringLiteral("while-alive.fdb")});

    creation.kill(); // SIGKILL
    ASSERT_TRUE(creation.waitForFinished());
    // Killing the helper removes nothing by itself. Its files stay until the next creation looks
    // at them.
    EXPECT_EQ(entriesOf(dir.path()), ofTheKilled + QStringList{QStringLiteral("while-alive.fdb")});
    create("after.fdb");
    // Now that the helper is dead, its lock is gone, and the next creation removes both of its
    // files.
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"after.fdb", "while-alive.fdb"}));
}

TEST(LibraryCreationTest, EveryLibraryHashesTheOwnersPasswordWithASaltOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Моя библиотека")));
    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("Моя библиотека/новая книга.fdb"));
    // A folder and file name with Cyrillic letters and spaces must work as the path of a new
    // library.
    database::createLibrary(params.database, params);

    fb::Database created;
    created.attach(params);
    // A copy: other test processes copy the template itself while this one runs, and an attachment
    // would change it under them.
    fb::ConnectParams templateParams;
    templateParams.database = dir.filePath(QStringLiteral("template.fdb"));
    ASSERT_TRUE(QFile::copy(templateLibraryPath(), templateParams.database));
    fb::Database first;
    first.attach(templateParams);
    const QString hash = scalar(created, QStringLiteral("SELECT PASS FROM USERS")).toString();
    EXPECT_FALSE(hash.isEmpty());
    // The new library's hash must differ from the template's, so createLibrary does not keep the
    // template's hash.
    EXPECT_NE(hash, scalar(first, QStringLiteral("SELECT PASS FROM USERS")).toString());
    // The new library carries the full catalogue of alternative codes, the same count as a fresh
    // NewLibrary.
    EXPECT_EQ(rowCount(created, QStringLiteral("GENREALT")), 363);
}

} // namespace
