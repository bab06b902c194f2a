/*
 * The dialog that creates a new library. The user picks a file path, a work mode and, for file
 * mode, a mount point. OkClick packs these into NewBaseParams and hands them to CreateNewBase. On
 * success it keeps the new library's path and closes with Created; on failure it shows the reason
 * and stays open.
 */
#include "database/UfrmNewBase.h"

#include "core/UApp.h"
#include "database/NewBase.h"
#include "database/UDMLibrary.h"
#include "platform/ui/Prompter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmNewBase *frmNewBase = nullptr;

TfrmNewBase::TfrmNewBase(QWidget *parent)
    : QDialog(parent)
{
    // The global points at the newest dialog built, so other code can reach it through frmNewBase.
    frmNewBase = this;
    setObjectName("frmNewBase");
    setWindowTitle("New library");

    edtPath = new QLineEdit(this);
    edtPath->setObjectName("edtPath");
    btnBrowsePath = new QPushButton("...", this);
    btnBrowsePath->setObjectName("btnBrowsePath");
    auto *rgWorkMode = new QGroupBox("Work mode", this);
    rgWorkMode->setObjectName("rgWorkMode");
    rbDataBase = new QRadioButton("Data base", rgWorkMode);
    rbDataBase->setObjectName("rbDataBase");
    // Database mode is the default, so a dialog left untouched creates a library that keeps its
    // books in the database.
    rbDataBase->setChecked(true);
    rbFileSystem = new QRadioButton("File system", rgWorkMode);
    rbFileSystem->setObjectName("rbFileSystem");
    auto *modes = new QVBoxLayout(rgWorkMode);
    modes->addWidget(rbDataBase);
    modes->addWidget(rbFileSystem);
    dnRootFolder = new QLineEdit(this);
    dnRootFolder->setObjectName("dnRootFolder");
    btnBrowseRoot = new QPushButton("...", this);
    btnBrowseRoot->setObjectName("btnBrowseRoot");
    btnOk = new QPushButton("Ok", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(btnBrowsePath);
    auto *rootRow = new QHBoxLayout;
    rootRow->addWidget(dnRootFolder, 1);
    rootRow->addWidget(btnBrowseRoot);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *form = new QFormLayout(this);
    form->addRow("Path and filename", pathRow);
    form->addRow(rgWorkMode);
    form->addRow("Mount point", rootRow);
    form->addRow(buttons);
    resize(480, minimumSizeHint().height());

    connect(btnBrowsePath, &QPushButton::clicked, this, &TfrmNewBase::BrowsePathClick);
    connect(btnBrowseRoot, &QPushButton::clicked, this, &TfrmNewBase::BrowseRootClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmNewBase::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNewBase::reject);
}

void TfrmNewBase::BrowsePathClick()
{
    // The last argument adds .fdb when the user types a name without a suffix. An empty result
    // means the user cancelled, and the field is kept.
    const QString file = ui::saveFileNameWithSuffix(QStringLiteral("Новая библиотека"), edtPath->text(),
                                                    "*.fdb (Recomended) (*.fdb);;*.gdb (*.gdb)", QStringLiteral(".fdb"), this);
    if (!file.isEmpty())
        edtPath->setText(file);
}

void TfrmNewBase::BrowseRootClick()
{
    const QString folder = ui::prompter().folder(App->Translate("Mount point"), dnRootFolder->text(), this);
    if (!folder.isEmpty())
        dnRootFolder->setText(folder);
}

void TfrmNewBase::OkClick()
{
    NewBaseParams params;
    params.Path = edtPath->text();
    // WorkMode is 1 for file system and 0 for database, the same encoding App uses.
    params.WorkMode = rbFileSystem->isChecked() ? 1 : 0;
    if (params.WorkMode == 0)
        dnRootFolder->clear();
    params.MountPoint = dnRootFolder->text();
    params.account = TDMLibrary::LibraryParams(QString());
    const NewBaseResult result = CreateNewBase(params);
    if (!result.Created) {
        // The message is passed through App's translation before it is shown; any detail text is
        // added untranslated on its own line.
        QString text = App->Translate(result.Message);
        if (!result.Detail.isEmpty())
            text += QLatin1Char('\n') + result.Detail;
        // This exact untranslated message is shown as a plain message, and every other failure as
        // a warning.
        if (result.Message == QLatin1String("Database connection failed"))
            ui::prompter().message(text, this);
        else
            ui::prompter().warning(text, this);
        return;
    }
    // The path is saved before done(), so the caller can read LibraryPath() once exec() returns
    // Created.
    m_libraryPath = result.LibraryPath;
    done(Created);
}

void TfrmNewBase::reject()
{
    // The result is the class's own code 99, not QDialog's Rejected (0), so callers compare it
    // with Cancelled.
    done(Cancelled);
}
