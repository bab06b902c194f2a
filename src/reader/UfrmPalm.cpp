#include "reader/UfrmPalm.h"

#include "core/UApp.h"
#include "platform/ui/Prompter.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPalm *frmPalm = nullptr;

TfrmPalm::TfrmPalm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmPalm");
    frmPalm = this;
    setWindowTitle("Destination folder");
    setModal(true);

    dePalmFolder = new QLineEdit(this);
    dePalmFolder->setObjectName("dePalmFolder");
    dePalmFolder->setMinimumWidth(320);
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
    folderRow->addWidget(dePalmFolder, 1);
    folderRow->addWidget(BtnBrowse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TeButton1);
    buttons->addWidget(TeButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addLayout(buttons);

    connect(TeButton1, &QPushButton::clicked, this, &TfrmPalm::TeButton1Click);
    connect(TeButton2, &QPushButton::clicked, this, &TfrmPalm::TeButton2Click);
    connect(BtnBrowse, &QToolButton::clicked, this, &TfrmPalm::BrowseClick);
}

std::optional<QString> TfrmPalm::AcceptedFolder(const QString &typed)
{
    // Only the test for a blank entry trims: the folder is stored as typed.
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    return TApp::AddTrailingBackslash(typed);
}

void TfrmPalm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmPalm::FormShow()
{
    dePalmFolder->setText(App->PalmFolder);
}

void TfrmPalm::TeButton1Click()
{
    const std::optional<QString> folder = AcceptedFolder(dePalmFolder->text());
    if (!folder)
        return;
    App->PalmFolder = *folder;
    App->SaveSettings();
    done(10);
}

void TfrmPalm::TeButton2Click()
{
    done(99);
}

void TfrmPalm::reject()
{
    TeButton2Click();
}

void TfrmPalm::BrowseClick()
{
    const QString folder = ui::prompter().folder("Folder", dePalmFolder->text(), this);
    if (!folder.isEmpty())
        dePalmFolder->setText(TApp::AddTrailingBackslash(folder));
}
