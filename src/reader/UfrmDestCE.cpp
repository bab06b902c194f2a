#include "reader/UfrmDestCE.h"

#include "core/UApp.h"
#include "platform/ui/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDestCE *frmDestCE = nullptr;

TfrmDestCE::TfrmDestCE(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmDestCE");
    frmDestCE = this;
    setWindowTitle("Destination folder");
    setModal(true);

    edCEFolder = new QLineEdit(this);
    edCEFolder->setObjectName("edCEFolder");
    edCEFolder->setMinimumWidth(320);
    // The device is a mounted folder: it may be picked as well as typed.
    BtnBrowse = new QToolButton(this);
    BtnBrowse->setText("...");
    BtnBrowse->setObjectName("BtnBrowse");
    BtnBrowse->setProperty("untranslated", true);
    TeButton1 = new QPushButton("Ok", this);
    TeButton1->setObjectName("TeButton1");
    TeButton1->setDefault(true);
    TeButton2 = new QPushButton("Cancel", this);
    TeButton2->setObjectName("TeButton2");

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edCEFolder, 1);
    folderRow->addWidget(BtnBrowse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TeButton1);
    buttons->addWidget(TeButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Folder on CE", this));
    layout->addLayout(folderRow);
    layout->addLayout(buttons);

    connect(TeButton1, &QPushButton::clicked, this, &TfrmDestCE::TeButton1Click);
    connect(TeButton2, &QPushButton::clicked, this, &TfrmDestCE::TeButton2Click);
    connect(BtnBrowse, &QToolButton::clicked, this, &TfrmDestCE::BrowseClick);
}

std::optional<QString> TfrmDestCE::AcceptedFolder(const QString &typed)
{
    const QString folder = typed.trimmed();
    if (folder.isEmpty())
        return std::nullopt;
    return TApp::AddTrailingBackslash(folder);
}

void TfrmDestCE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmDestCE::FormShow()
{
    edCEFolder->setText(App->CEFolder);
}

void TfrmDestCE::TeButton1Click()
{
    const std::optional<QString> folder = AcceptedFolder(edCEFolder->text());
    if (!folder)
        return;
    App->CEFolder = *folder;
    App->SaveSettings();
    done(10);
}

void TfrmDestCE::TeButton2Click()
{
    done(99);
}

void TfrmDestCE::reject()
{
    TeButton2Click();
}

void TfrmDestCE::BrowseClick()
{
    const QString folder = ui::prompter().folder(App->Translate("Folder on CE"), edCEFolder->text(), this);
    if (!folder.isEmpty())
        edCEFolder->setText(TApp::AddTrailingBackslash(folder));
}
