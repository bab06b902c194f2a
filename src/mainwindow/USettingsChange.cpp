/*
 * Moves settings between the application object and a plain value set, and applies an edited set.
 * SettingsFromApp takes a snapshot of the application, ChangedSettings merges three snapshots
 * field by field, and ApplySettings writes the merge back, saves it and may record the storage
 * mode under the library lock. The dialog calls SettingsFromApp when shown, then ChangedSettings
 * and ApplySettings on Ok.
 */
#include "mainwindow/USettingsChange.h"

#include "core/UApp.h"
#include "database/LibraryLock.h"
#include "database/UDMLibrary.h"

namespace {

template <typename T>
T keepUnlessChanged(const T &inUse, const T &shown, const T &edited)
{
    // Example: in use "A", shown "B", edited "B" gives "A"; edited "C" gives "C".
    return edited == shown ? inUse : edited;
}

} // namespace

// DBPassword is not copied, so NewDBPassword stays at its default here.
TSettingsValues SettingsFromApp(const TApp &app)
{
    TSettingsValues v;
    v.Style = app.Style;
    v.FromFile = app.FromFile;
    v.StyleFile = app.StyleFile;
    v.DataBaseFile = app.DataBaseFile;
    v.LibraryRoot = app.LibraryRoot;
    v.Reader = app.Reader;
    v.Font = app.Font;
    v.UserBookAction = app.UserBookAction;
    v.ReadedColor = app.ReadedColor;
    v.NotShowReadedBooks = app.NotShowReadedBooks;
    v.ConfirmExit = app.ConfirmExit;
    v.NameMode = app.NameMode;
    v.BadFolder = app.BadFolder;
    v.TmpFolder = app.TmpFolder;
    v.Sources = app.Sources;
    v.Duplicate = app.Duplicate;
    v.EmptyTmpFolder = app.EmptyTmpFolder;
    v.Translit = app.Translit;
    v.WorkMode = app.WorkMode;
    v.MountPoint = app.MountPoint;
    v.DBUser = app.DBUser;
    return v;
}

TSettingsValues ChangedSettings(const TSettingsValues &inUse, const TSettingsValues &shown,
                                const TSettingsValues &edited)
{
    TSettingsValues v;
    v.Style = keepUnlessChanged(inUse.Style, shown.Style, edited.Style);
    v.FromFile = keepUnlessChanged(inUse.FromFile, shown.FromFile, edited.FromFile);
    v.StyleFile = keepUnlessChanged(inUse.StyleFile, shown.StyleFile, edited.StyleFile);
    v.DataBaseFile = keepUnlessChanged(inUse.DataBaseFile, shown.DataBaseFile, edited.DataBaseFile);
    v.LibraryRoot = keepUnlessChanged(inUse.LibraryRoot, shown.LibraryRoot, edited.LibraryRoot);
    v.Reader = keepUnlessChanged(inUse.Reader, shown.Reader, edited.Reader);
    v.Font = keepUnlessChanged(inUse.Font, shown.Font, edited.Font);
    v.UserBookAction = keepUnlessChanged(inUse.UserBookAction, shown.UserBookAction, edited.UserBookAction);
    v.ReadedColor = keepUnlessChanged(inUse.ReadedColor, shown.ReadedColor, edited.ReadedColor);
    v.NotShowReadedBooks = keepUnlessChanged(inUse.NotShowReadedBooks, shown.NotShowReadedBooks, edited.NotShowReadedBooks);
    v.ConfirmExit = keepUnlessChanged(inUse.ConfirmExit, shown.ConfirmExit, edited.ConfirmExit);
    v.NameMode = keepUnlessChanged(inUse.NameMode, shown.NameMode, edited.NameMode);
    v.BadFolder = keepUnlessChanged(inUse.BadFolder, shown.BadFolder, edited.BadFolder);
    v.TmpFolder = keepUnlessChanged(inUse.TmpFolder, shown.TmpFolder, edited.TmpFolder);
    v.Sources = keepUnlessChanged(inUse.Sources, shown.Sources, edited.Sources);
    v.Duplicate = keepUnlessChanged(inUse.Duplicate, shown.Duplicate, edited.Duplicate);
    v.EmptyTmpFolder = keepUnlessChanged(inUse.EmptyTmpFolder, shown.EmptyTmpFolder, edited.EmptyTmpFolder);
    v.Translit = keepUnlessChanged(inUse.Translit, shown.Translit, edited.Translit);
    v.WorkMode = keepUnlessChanged(inUse.WorkMode, shown.WorkMode, edited.WorkMode);
    v.MountPoint = keepUnlessChanged(inUse.MountPoint, shown.MountPoint, edited.MountPoint);
    v.DBUser = keepUnlessChanged(inUse.DBUser, shown.DBUser, edited.DBUser);
    // An untouched password box matches Shown, so the default NewDBPassword from inUse is taken.
    v.NewDBPassword = keepUnlessChanged(inUse.NewDBPassword, shown.NewDBPassword, edited.NewDBPassword);
    return v;
}

SettingsOutcome ApplySettings(const TSettingsValues &v, TApp &app, TDMLibrary &dm)
{
    // Checked before anything is written, so nothing is stored; a mount point of only spaces
    // counts as missing.
    if (v.WorkMode == 1 && v.MountPoint.trimmed().isEmpty())
        return SettingsOutcome::MountPointMissing;

    const bool owner = app.CurrentUserOwner == 1;
    const bool modeChange = owner && v.WorkMode != app.WorkMode;
    // An owner changing the mode keeps the old mode and mount point and gets ConversionNeeded
    // after everything else is saved; for anyone else the new mode is stored directly.
    if (!modeChange) {
        app.WorkMode = v.WorkMode;
        app.MountPoint = v.MountPoint;
    }
    app.ReadedColor = v.ReadedColor;
    app.ConfirmExit = v.ConfirmExit;
    app.FromFile = v.FromFile;
    app.NotShowReadedBooks = v.NotShowReadedBooks;
    app.Translit = v.Translit;
    app.EmptyTmpFolder = v.EmptyTmpFolder;
    app.UserBookAction = v.UserBookAction;
    app.Style = v.Style;
    app.StyleFile = v.StyleFile;
    app.LibraryRoot = v.LibraryRoot;
    app.DataBaseFile = v.DataBaseFile;
    app.Reader = v.Reader;
    app.BadFolder = v.BadFolder;
    app.TmpFolder = v.TmpFolder;
    app.Sources = v.Sources;
    app.Duplicate = v.Duplicate;
    app.NameMode = v.NameMode;
    app.Font = v.Font;
    app.DBUser = v.DBUser;
    // An empty password keeps the stored one.
    if (!v.NewDBPassword.isEmpty())
        app.DBPassword = v.NewDBPassword;
    // Saved before the lock is tried, so LibraryBusy and VerInfoFailed leave the settings already
    // stored.
    app.SaveSettings();

    if (modeChange)
        return SettingsOutcome::ConversionNeeded;
    // Reached in file-system mode only when an owner kept the mode, since a change returned above.
    if (app.WorkMode == 1 && owner) {
        // The record is the lock of a running import or conversion: it is not waited for.
        try {
            database::LibraryLock lock(dm.DataBaseMain);
            // A lock not taken or a mode not recorded both report LibraryBusy; any exception
            // reports VerInfoFailed.
            if (!lock.TryTake() || !lock.RecordStorageMode(app.WorkMode, app.MountPoint))
                return SettingsOutcome::LibraryBusy;
        } catch (const std::exception &) {
            return SettingsOutcome::VerInfoFailed;
        }
    }
    return SettingsOutcome::Stored;
}
