/*
 * A dialog that converts the open library between keeping its books in the database and keeping
 * them as files under a mount point. When shown, it reads the library's current mode from the
 * library itself and fills the fields from it. The Change button chooses a direction and passes it
 * to Convert. Convert builds the parameters, runs TStorageConversion while a progress bar follows
 * it, and then reads the result flags in a fixed order. That order decides which message is shown,
 * whether App's mode and mount point are saved, and whether the dialog closes with Converted.
 */
#include "database/UfrmChangeMode.h"

#include "core/UApp.h"
#include "core/UStatus.h"
#include "database/LibraryLock.h"
#include "database/StorageMode.h"
#include "database/UDMLibrary.h"
#include "platform/fb/Database.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/Prompter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmChangeMode *frmChangeMode = nullptr;

TfrmChangeMode::TfrmChangeMode(QWidget *parent)
    : QDialog(parent)
{
    // The global points at the newest dialog built, so other code can reach it through
    // frmChangeMode.
    frmChangeMode = this;
    setObjectName("frmChangeMode");
    setWindowTitle("Change storage type...");

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    auto *rgMode = new QGroupBox("Modes", this);
    rgMode->setObjectName("rgMode");
    rbDatabase = new QRadioButton("Database", rgMode);
    rbDatabase->setObjectName("rbDatabase");
    rbFileSystem = new QRadioButton("File system", rgMode);
    rbFileSystem->setObjectName("rbFileSystem");
    auto *modes = new QVBoxLayout(rgMode);
    modes->addWidget(rbDatabase);
    modes->addWidget(rbFileSystem);
    // It only shows the library's mode.
    rgMode->setEnabled(false);
    dnMountPoint = new QLineEdit(this);
    dnMountPoint->setObjectName("dnMountPoint");
    btnBrowse = new QPushButton("...", this);
    btnBrowse->setObjectName("btnBrowse");
    chDelete = new QCheckBox("Delete Sources", this);
    chDelete->setObjectName("chDelete");
    chEmpty = new QCheckBox("Empty Field", this);
    chEmpty->setObjectName("chEmpty");
    btnChange = new QPushButton("Change", this);
    btnChange->setObjectName("btnChange");
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    PB1 = new QProgressBar(this);
    PB1->setObjectName("PB1");
    // The bar shows a percentage from the Progress handler in Convert, and it is visible only
    // while a conversion runs.
    PB1->setRange(0, 100);
    PB1->hide();

    auto *mountRow = new QHBoxLayout;
    mountRow->addWidget(dnMountPoint, 1);
    mountRow->addWidget(btnBrowse);
    auto *form = new QFormLayout(this);
    form->addRow(Label2);
    form->addRow(rgMode);
    form->addRow("Mount point", mountRow);
    form->addRow(chDelete);
    form->addRow(chEmpty);
    form->addRow(btnChange);
    form->addRow(Label3);
    form->addRow(PB1);
    resize(480, minimumSizeHint().height());

    connect(btnBrowse, &QPushButton::clicked, this, &TfrmChangeMode::BrowseClick);
    connect(btnChange, &QPushButton::clicked, this, &TfrmChangeMode::ChangeClick);
    // One asks to convert away from the library's mode, the other to finish a conversion into it.
    connect(chDelete, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chEmpty->setChecked(false);
    });
    connect(chEmpty, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chDelete->setChecked(false);
    });
}

void TfrmChangeMode::showEvent(QShowEvent *event)
{
    // The fields are filled again on every show, so a mode changed elsewhere since the last show
    // is picked up.
    FormShow();
    QDialog::showEvent(event);
}

namespace {

// The mode the library's VERINFO row names now, which another program may have changed since the
// library was opened here; App's when the library cannot be read.
database::StorageRecord libraryMode()
{
    // The database is attached for this one read-only, read-committed transaction and detached
    // again, so the dialog holds no connection while it is open.
    try {
        fb::Database db;
        db.attach(TDMLibrary::LibraryParams(App->DataBaseFile));
        fb::Transaction tr(db, fb::Transaction::Isolation::ReadCommitted,
                           fb::Transaction::Access::ReadOnly);
        tr.start();
        const database::StorageRecord record = database::readStorageMode(db, tr);
        tr.commit();
        db.detach();
        return record;
    } catch (const std::exception &) {
        // If anything fails, the mode falls back to App's: any non-zero WorkMode counts as files
        // (1), and App's mount point is used.
        return {App->WorkMode != 0 ? 1 : 0, App->MountPoint};
    }
}

// Says that the library already was in the mode asked for, and which second copies of its books
// the conversion removed and kept: a warning when any stayed or nothing was done.
void reportAlreadyInMode(const StorageConversionResult &result, QWidget *parent)
{
    // Example: Emptied 0, Deleted 3, Kept 2 gives removed 3. The first line reports 3 deleted
    // files, and the second line warns that 2 were kept. With Kept 0 the same text is shown only
    // as information.
    const int removed = result.Emptied + result.Deleted;
    if (removed + result.Kept == 0) {
        ui::prompter().warning(
            App->Translate("The library already keeps its books this way; nothing was changed"), parent);
        return;
    }
    const bool files = result.Mode != 0;
    const QString done = files ? App->Translate("The library already keeps its books in the file system; the "
                                                "content of %1 book(s) whose files hold the same bytes was cleared")
                               : App->Translate("The library already keeps its books in the database; %1 book "
                                                "file(s) holding the same bytes as the database were deleted");
    QString text = done.arg(removed);
    if (result.Kept == 0) {
        ui::prompter().information(text, parent);
        return;
    }
    const QString kept = files ? App->Translate("%1 book(s) keep their content: their files are missing or "
                                                "hold other bytes")
                               : App->Translate("%1 book file(s) were kept: the database holds other content "
                                                "for their books");
    text += QLatin1Char('\n') + kept.arg(result.Kept);
    ui::prompter().warning(text, parent);
}

} // namespace

void TfrmChangeMode::FormShow()
{
    Label2->setText(App->DataBaseFile);
    const database::StorageRecord library = libraryMode();
    // Any non-zero Mode is taken as files, the same rule libraryMode uses.
    const bool files = library.Mode != 0;
    rbFileSystem->setChecked(files);
    rbDatabase->setChecked(!files);
    // In files mode the field shows the library's own mount point but is locked, so finishing a
    // conversion to files reuses that folder. In database mode the field starts empty, and the
    // user must pick a folder before a conversion to files.
    dnMountPoint->setText(files ? library.MountPoint : QString());
    dnMountPoint->setEnabled(!files);
    btnBrowse->setEnabled(!files);
    // Both boxes: the one of the other mode removes the copies that the conversion leaves, the one
    // of the library's own mode finishes an earlier conversion that left them.
    chDelete->setToolTip(files ? App->Translate("The book files are deleted once their content is in the database")
                               : App->Translate("Finishes a conversion to the database: each book file under the "
                                                "mount point whose content the database holds is deleted"));
    chEmpty->setToolTip(files ? App->Translate("Finishes a conversion to files: the content in the database of "
                                               "each book whose file holds the same bytes is cleared")
                              : App->Translate("The content in the database is cleared once the book files are "
                                               "written"));
    // Clears the path left by a previous run.
    Label3->clear();
    PB1->hide();
}

void TfrmChangeMode::BrowseClick()
{
    // The current text is passed as the starting folder. A cancelled choice returns empty and
    // leaves the field unchanged.
    const QString folder = ui::prompter().folder(App->Translate("Mount point"), dnMountPoint->text(), this);
    if (!folder.isEmpty())
        dnMountPoint->setText(folder);
}

void TfrmChangeMode::ChangeClick()
{
    // The dialog shows the library's mode; the conversion goes to the other one, unless the box
    // of the library's own mode is ticked: that finishes a conversion into it.
    const bool files = rbFileSystem->isChecked();
    // Four cases. Files with Empty unticked gives false against true, so ToDatabase. Files with
    // Empty ticked gives true against true, so ToFiles, which finishes that mode. Database with
    // Delete unticked gives false against false, so ToFiles. Database with Delete ticked gives
    // false against true, so ToDatabase, which finishes that mode.
    const bool finish = files ? chEmpty->isChecked() : chDelete->isChecked();
    Convert(files == finish ? StorageConversionParams::Direction::ToFiles
                            : StorageConversionParams::Direction::ToDatabase);
}

void TfrmChangeMode::Convert(StorageConversionParams::Direction direction)
{
    StorageConversionParams params;
    const bool toFiles = direction == StorageConversionParams::Direction::ToFiles;
    params.direction = direction;
    params.MountPoint = dnMountPoint->text().trimmed();
    // Checked before anything else is set, so a missing folder returns at once and nothing is run.
    if (toFiles && params.MountPoint.isEmpty()) {
        ui::prompter().warning(App->Translate("Select mount point"), this);
        return;
    }
    params.library = TDMLibrary::LibraryParams(App->DataBaseFile);
    // Each flag applies only in its own direction, so a box ticked for the other direction is
    // ignored. For example, Empty ticked with a database library gives ToFiles with EmptyField
    // set.
    params.EmptyField = toFiles && chEmpty->isChecked();
    params.DeleteSources = !toFiles && chDelete->isChecked();
    params.NameMode = App->NameMode;
    params.Translit = App->Translit;

    TStorageConversion conversion(params);
    connect(&conversion, &TStorageConversion::Progress, this,
            [this](int done, int total, const QString &path) {
                // Example: 3 of 12 books done gives 3*100/12 = 25. A total of 0 shows 100, which
                // avoids dividing by zero.
                PB1->setValue(total > 0 ? done * 100 / total : 100);
                Label3->setText(path);
                App->ShowStatus(path);
            });
    // Disabling the button keeps a second Change from being started while Run is working.
    btnChange->setEnabled(false);
    PB1->setValue(0);
    PB1->show();
    StorageConversionResult result;
    {
        // The scope is closed before the button is enabled again and the bar is hidden, so those
        // happen after it ends.
        StatusWindowScope status;
        result = conversion.Run();
    }
    btnChange->setEnabled(true);
    PB1->hide();
    PB1->setValue(0);
    // A library that another conversion or an import is working on returns here. App is not
    // changed and the dialog stays open.
    if (result.Busy) {
        ui::prompter().warning(database::LibraryBusyText(), this);
        return;
    }
    if (result.NotWritable) {
        ui::prompter().warning(result.Error, this);
        return;
    }
    if (result.Unchanged)
        reportAlreadyInMode(result, this);
    // App takes the mode and mount point the conversion reports. This happens both for a real
    // conversion and for a library that was already in that mode, so App matches the library
    // afterwards.
    if (result.Completed || result.Unchanged) {
        App->WorkMode = result.Mode;
        App->MountPoint = result.MountPoint;
        App->SaveSettings();
        if (result.Completed)
            Label3->setText(App->Translate("Ready..."));
    }
    // Only the first 20 missing books are listed, to keep the message short.
    if (!result.Missing.isEmpty())
        ui::prompter().warning(App->Translate("The files of these books were not found; their content stayed as it was:")
                                   + QLatin1Char('\n') + result.Missing.mid(0, 20).join(QLatin1Char('\n')),
                               this);
    if (!result.Error.isEmpty()) {
        ui::prompter().error(App->Translate("Database connection failed") + QLatin1Char('\n') + result.Error, this);
        // An error after a completed conversion is still shown, but the dialog closes. An error
        // without completion keeps it open.
        if (!result.Completed)
            return;
    }
    done(Converted);
}
