#include "database/LibraryLock.h"

#include "core/UApp.h"
#include "database/StorageMode.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"

namespace database {

namespace {

// isc_no_priv: "no permission for ... access to ...".
constexpr qint64 NoPermission = 335544352;

const char *const NotWritableText = "Your server login may not change this library; nothing was changed";

// A library without its row is read as mode 0 without a mount point: the row says the same.
// Two programs may add it at once; a second row is held along with the first.
void addMissingRow(fb::Database &library)
{
    fb::Transaction work(library);
    work.start();
    fb::Statement(library, work,
                  QStringLiteral("insert into verinfo (mode, mount) select 0, '' from rdb$database "
                                 "where not exists (select * from verinfo)"))
        .execute();
    work.commit();
}

} // namespace

QString LibraryBusyText()
{
    return App->Translate("An import or a conversion of this library is running; try again when it has ended");
}

LibraryNotWritable::LibraryNotWritable()
    : std::runtime_error((App ? App->Translate(NotWritableText) : QString::fromLatin1(NotWritableText)).toStdString())
{
}

LibraryLock::LibraryLock(fb::Database &library)
    : Library(library),
      Holder(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadWrite,
             fb::Transaction::LockWait::NoWait)
{
}

LibraryLock::~LibraryLock()
{
    Release();
}

bool LibraryLock::TryTake()
{
    if (Holder.isActive())
        return true;
    try {
        if (HoldRow())
            return true;
        Release();
        addMissingRow(Library);
        if (HoldRow())
            return true;
        // Deleted again by another program at once.
        throw fb::Error(QStringLiteral("The library's VERINFO row cannot be held"));
    } catch (const fb::Error &e) {
        Release();
        if (fb::isLockConflict(e))
            return false;
        if (e.hasGdsCode(NoPermission))
            throw LibraryNotWritable();
        throw;
    }
}

bool LibraryLock::HoldRow()
{
    if (!Holder.isActive())
        Holder.start();
    // Every row: a second one that two programs added at once is held too.
    return fb::Statement(Library, Holder, QStringLiteral("update verinfo set mode = mode")).execute() > 0;
}

bool LibraryLock::RecordStorageMode(int mode, const QString &mountPoint)
{
    try {
        writeStorageMode(Library, Holder, mode, mountPoint);
        Holder.commitRetaining();
        // The commit let the row go for a moment: another program may have taken it since.
        return HoldRow();
    } catch (const fb::Error &e) {
        Release();
        if (fb::isLockConflict(e))
            return false;
        throw;
    }
}

void LibraryLock::Release() noexcept
{
    if (!Holder.isActive())
        return;
    try {
        Holder.rollback();
    } catch (const std::exception &) {
        // The connection is gone, and the lock with it.
    }
}

} // namespace database
