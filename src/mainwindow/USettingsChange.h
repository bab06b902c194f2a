#pragma once
// What the options dialog stores: the values it edits, taken from and put back into the
// application context, the settings file and, for the library's owner, the library's storage record.
#include <QString>

class TApp;
class TDMLibrary;

struct TSettingsValues {
    int Style = 0;
    bool FromFile = false;
    QString StyleFile;
    QString DataBaseFile;
    QString LibraryRoot;
    QString Reader;
    QString Font;
    int UserBookAction = 1;
    int ReadedColor = 0;
    bool NotShowReadedBooks = false;
    bool ConfirmExit = true;
    QString NameMode;
    QString BadFolder;
    QString TmpFolder;
    QString Sources;
    QString Duplicate;
    bool EmptyTmpFolder = false;
    bool Translit = false;
    int WorkMode = 0;
    QString MountPoint;
    QString DBUser;
    // Empty: the stored server password stays as it is (it is never shown).
    QString NewDBPassword;
};

enum class SettingsOutcome {
    Stored,
    // "File system" with a blank mount point: nothing was stored.
    MountPointMissing,
    // Stored, but the library's storage record could not be written.
    VerInfoFailed,
    // Stored, but not the library's storage record: an import run or a conversion holds the
    // library (see database::LibraryLock).
    LibraryBusy,
    // Stored, except the storage mode: the owner asked for another mode than the library's, which
    // only the storage conversion may change.
    ConversionNeeded,
};

// The values the dialog opens with.
TSettingsValues SettingsFromApp(const TApp &app);

// The values to store after the dialog: a value the user left as the dialog showed it keeps the
// one in use (a value the dialog cannot show, such as an unknown double-click action, survives);
// a value the user changed is taken as edited.
TSettingsValues ChangedSettings(const TSettingsValues &inUse, const TSettingsValues &shown,
                                const TSettingsValues &edited);

// Stores the values: checks the mount point, copies them into `app`, saves the settings file and,
// when the library's owner keeps "File system", writes mode and mount point into the library's
// storage record through the data module. A change of the storage mode by the owner is not
// stored: the books would stay where they are while the library looked for them elsewhere.
SettingsOutcome ApplySettings(const TSettingsValues &values, TApp &app, TDMLibrary &dm);
