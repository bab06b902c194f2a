// A change of a database's schema in a process of its own that kills itself at a given page
// write of the engine, as a kill or a power cut stops a program in the middle of one:
//   schema_change_child PATH WRITES search|genres|journal|key
// search makes a library's search table, genres its genre groups' book counts, journal a
// portal's import journal, key a table with a primary key (as an earlier version made the
// library's lock during an import). The process kills itself when the engine is about to make
// its WRITES-th page write after the database is attached; it prints "done" and ends when the
// change completes first.
#include "database/BookSearchTable.h"
#include "database/GenreGroupCount.h"
#include "database/ImportJournal.h"
#include "platform/fb/Database.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

long writesLeft = -1; // negative: not counting

void countWrite()
{
    if (writesLeft > 0 && --writesLeft == 0)
        std::raise(SIGKILL);
}

} // namespace

// The engine's page writes come through here: this program exports the symbol, so it is found
// before the C library's.
extern "C" ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset)
{
    using Write = ssize_t (*)(int, const void *, size_t, off_t);
    static const auto write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    countWrite();
    return write(fd, buffer, count, offset);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QStringList changes = {"search", "genres", "journal", "key"};
    if (args.size() != 3 || !changes.contains(args[2])) {
        std::fprintf(stderr, "usage: schema_change_child PATH WRITES search|genres|journal|key\n");
        return 2;
    }
    fb::ConnectParams params;
    params.database = args[0];
    if (args[2] == "journal") {
        params.dialect = 1;
        params.charset = fb::Charset::Utf8;
    }
    fb::Database db;
    db.attach(params);
    writesLeft = args[1].toLong();
    if (args[2] == "search")
        database::EnsureBookSearchTable(db);
    else if (args[2] == "genres")
        database::EnsureGenreGroupCount(db);
    else if (args[2] == "journal")
        database::EnsureImportJournal(db);
    else
        db.executeImmediate(QStringLiteral("CREATE TABLE LIBRARY_LOCK (ID INTEGER NOT NULL PRIMARY KEY)"));
    writesLeft = -1;
    db.detach();
    std::printf("done\n");
    return 0;
}
