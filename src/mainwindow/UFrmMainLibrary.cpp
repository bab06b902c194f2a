// The main window's library commands: a new library, the storage conversion and the genre list.
#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "database/PortalLibraries.h"
#include "database/UDMLibrary.h"
#include "database/UFrmPortal.h"
#include "database/UfrmChangeMode.h"
#include "database/UfrmNewBase.h"
#include "fb2/UGenres.h"
#include "mainwindow/RightsGate.h"
#include "platform/fb/Error.h"
#include "platform/ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Why a genre list cannot replace or extend the catalogue: the file cannot be read or parsed, or
// it gives no genre to load (a list of groups alone would leave the library without genres).
// Empty for a list that can.
QString genreListFault(const TGenres &genres, const QString &file)
{
    if (genres.Status != 0)
        return App->Translate("The genre list cannot be read:") + u' ' + genres.LastError;
    if (!genres.Genres.empty())
        return {};
    const char *reason = genres.Groups.empty() ? "No genre group with a code was found in it."
                                               : "Its genre groups hold no genre with a code.";
    return App->Translate("The file holds no genre list:") + u' ' + QDir::toNativeSeparators(file)
           + u'\n' + App->Translate(reason);
}

} // namespace

void TFrmMain::ConnectLibraryCommands()
{
    ConnectCommand("Create1", [this] { MiNewLibraryClick(); });
    ConnectCommand("CustomItem2", [this] { CustomItem2Click(); });
    ConnectCommand("CustomItem7", [this] { CustomItem7Click(); });
}

void TFrmMain::MiNewLibraryClick()
{
    if (frmNewBase->exec() != TfrmNewBase::Created)
        return;
    const QString path = frmNewBase->LibraryPath();
    TPortalLibraries libraries(*DMLibrary);
    try {
        libraries.Open(true);
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), this);
        return;
    }
    const PortalChange added = libraries.Add(path, QFileInfo(path).fileName());
    if (!added.Error.isEmpty())
        ui::prompter().error(added.Error, this);
    FrmPortal->Mode = "new";
    if (FrmPortal->exec() == TFrmPortal::Connected)
        ReopenLibrary();
}

void TFrmMain::CustomItem2Click()
{
    if (!PassRightsGate(Right::Owner, AfterLogin::WarnWhenCancelled, 0, this))
        return;
    frmChangeMode->exec();
    ReopenLibrary();
}

void TFrmMain::CustomItem7Click()
{
    if (!PassRightsGate(Right::Owner, AfterLogin::GoOn, 0, this))
        return;
    const QString file = ui::prompter().openFileName(App->Translate("Load genres XML"), QString(), "*.* (*)", this);
    if (file.isEmpty())
        return;
    TGenres genres;
    genres.Load(file);
    // Nothing is asked, and the old catalogue stays, unless the file gave a list to put there.
    if (const QString fault = genreListFault(genres, file); !fault.isEmpty()) {
        ui::prompter().error(fault, this);
        return;
    }
    const bool deleteOld = ui::prompter().confirm(App->Translate("Delete old genres?"), this);
    try {
        BaseWork->ImportGenres(genres, deleteOld);
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), this);
    }
    ReopenLibrary();
}
