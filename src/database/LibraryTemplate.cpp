#include "database/LibraryTemplate.h"

#include "database/BookSearchTable.h"
#include "database/GenreGroupCount.h"
#include "database/NewDatabaseFile.h"
#include "database/SqlScripts.h"
#include "database/StorageMode.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace database {
namespace {

// The shipped user: owner rights, may edit, and the empty password, hashed with a salt of its
// own so that no two libraries share a hash.
void insertOwner(fb::Database &db)
{
    fb::Transaction transaction(db);
    transaction.start();
    fb::Statement insert(
        db, transaction,
        QStringLiteral("INSERT INTO USERS (USERNAME, OWNER, USERID, PASS, CANEDIT) "
                       "VALUES ('owner', 1, 1, :PASS, 1)"));
    insert.setString(QStringLiteral("PASS"), crypto::hashPassword(QString()));
    insert.execute();
    transaction.commit();
}

void recordStorageMode(fb::Database &db, int mode, const QString &mount)
{
    fb::Transaction transaction(db);
    transaction.start();
    writeStorageMode(db, transaction, mode, mount);
    transaction.commit();
}

} // namespace

void createLibrary(const QString &path, const fb::ConnectParams &base, int mode, const QString &mount)
{
    fb::ConnectParams params = base;
    params.database = path;
    params.dialect = 3;
    params.charset = fb::Charset::None1251;
    // Read before the file is made, so that a program without its scripts creates nothing.
    const QString schema = sqlScript(QStringLiteral("library.sql"));
    const QString genres = sqlScript(QStringLiteral("genres.sql"));
    createDatabaseFile(params, kLibraryPageSize, [&](fb::Database &db) {
        db.executeScript(schema);
        EnsureBookSearchTable(db);
        EnsureGenreGroupCount(db);
        db.executeScript(genres);
        FoldGenreGroupCount(db);
        insertOwner(db);
        recordStorageMode(db, mode, mount);
    });
}

} // namespace database
