#pragma once
// The staging files (".NAME.importing" beside a book's place) that an import interrupted between
// writing a book's file and moving it onto its place left under the mount point.
#include <QString>

#include <memory>

namespace fb {
class Database;
}
namespace files {
class OwnerMark;
}

// Looks at every staging file under the mount point (symbolic links are neither followed nor
// touched). One whose NAME no BOOK row holds belonged to a book that never got in: it is removed.
// One whose NAME a row holds while no file lies there is that book's file, committed but not yet
// moved: it is moved onto its place. One whose row's file is there is left alone. Returns the
// number of staging files removed or moved. A library that cannot be asked (not connected, an
// error) stops the tidying quietly; the next run tries again.
int ClearStagingLeftovers(fb::Database &library, const QString &MountPoint);

// Held while an import may stage book files under the mount point (storage mode 1): a run that
// ends before its files are committed and moved (killed, the power gone) leaves the mark behind
// (files::OwnerMark), which tells the next opening of the library (StagingLeftBehind) to clear
// what it staged, even when the import's journal holds nothing of it yet.
class StagingMark
{
public:
    // A mark left behind by an earlier import first has its staged files cleared
    // (ClearStagingLeftovers on the library) and goes; then this import's mark is made. Without
    // a mount point, or when the mark cannot be made, there is none and the import goes on.
    StagingMark(fb::Database &library, const QString &MountPoint);
    ~StagingMark();
    StagingMark(const StagingMark &) = delete;
    StagingMark &operator=(const StagingMark &) = delete;

private:
    std::unique_ptr<files::OwnerMark> Mark;
};

// True when an import that staged files under the mount point ended without finishing: its
// StagingMark is there and no running import holds it.
bool StagingLeftBehind(const QString &MountPoint);
// Lets go of the mark of such an import, once its staged files are cleared; a mark that a running
// import holds stays.
void ForgetStagingLeftBehind(const QString &MountPoint);
