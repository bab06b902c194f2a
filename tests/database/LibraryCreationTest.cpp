// Making a library file is all or nothing, and never touches a file that is already there.
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include "database/LibraryTemplate.h"
#include "database/NewDatabaseFile.h"
#include "platform/fb/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    writeFile(other, QByteArray("not a database\0\x01\x02", 17));
    const QString library = dir.filePath(QStringLiteral("library.fdb"));
    ASSERT_TRUE(QFile::copy(templateLibraryPath(), library));
    const QByteArray libraryBytes = readAll(library);

    EXPECT_THROW(database::createLibrary(other, fb::ConnectParams()), fb::Error);
    EXPECT_THROW(database::createLibrary(library, fb::ConnectParams()), fb::Error);

    EXPECT_EQ(readAll(other), QByteArray("not a database\0\x01\x02", 17));
    EXPECT_EQ(readAll(library), libraryBytes);
}

TEST(LibraryCreationTest, FailureToCreateLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/library.fdb"));
    EXPECT_THROW(database::createLibrary(path, fb::ConnectParams()), fb::Error);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}

TEST(LibraryCreationTest, ADatabaseTakesItsNameOnlyWhenComplete)
{
    QTemporaryDir dir;
    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("library.fdb"));
    // A program stopped at this point (killed, the power gone) must leave no database under the name.
    bool namedWhileBuilding = true;
    database::createDatabaseFile(params, database::kLibraryPageSize, [&](fb::Database &db) {
        db.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
        namedWhileBuilding = QFile::exists(params.database);
    });
    EXPECT_FALSE(namedWhileBuilding);

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("library.fdb")});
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
        database::createDatabaseFile(params, database::kLibraryPageSize, [](fb::Database &db) {
            db.executeScript(
                QStringLiteral("CREATE TABLE T (A INTEGER);\nCREATE TABLE T (B INTEGER);"));
        });
        FAIL() << "the failing script went through";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("was removed"))) << e.what();
        // Named as the caller asked for it, not by the name it was built under.
        EXPECT_TRUE(e.message().contains(u'"' + params.database + u'"')) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 2"))) << e.what();
        // Both rewordings keep every code of the engine's status vector, not only the first.
        EXPECT_EQ(e.gdsCode(), isc_no_meta_update);
        EXPECT_TRUE(e.hasGdsCode(isc_dsql_create_table_failed)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(params.database));
    const auto leftInFolder = [&dir] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(leftInFolder(), QStringList());

    // A failure outside the engine removes the file too.
    EXPECT_THROW(
        database::createDatabaseFile(params, database::kLibraryPageSize,
                                     [](fb::Database &) { throw std::runtime_error("no memory"); }),
        std::runtime_error);
    EXPECT_EQ(leftInFolder(), QStringList());
}

TEST(LibraryCreationTest, EveryLibraryHashesTheOwnersPasswordWithASaltOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Моя библиотека")));
    fb::ConnectParams params;
    params.database = dir.filePath(QStringLiteral("Моя библиотека/новая книга.fdb"));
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
    EXPECT_NE(hash, scalar(first, QStringLiteral("SELECT PASS FROM USERS")).toString());
    EXPECT_EQ(rowCount(created, QStringLiteral("GENREALT")), 363);
}

} // namespace
