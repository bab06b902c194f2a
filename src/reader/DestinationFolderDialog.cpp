/*
 * Builds the destination folder dialog from a Design that names its widgets, its optional label,
 * the browser's caption and the TApp member that holds the folder. Each show reloads the edit from
 * that member, so an edit that was cancelled is not kept. Ok runs the text through AcceptedFolder,
 * writes the result back through the member pointer and saves the settings before closing with 10.
 */
#include "reader/DestinationFolderDialog.h"

#include "platform/ui/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDestinationFolderDialog::TDestinationFolderDialog(const Design &design, QWidget *parent)
    : QDialog(parent)
    , Look(design)
{
    setObjectName(design.objectName);
    setWindowTitle("Destination folder");
    setModal(true);

    Folder = new QLineEdit(this);
    Folder->setObjectName(design.editName);
    Folder->setMinimumWidth(320);
    // The destination is a folder: it may be picked as well as typed.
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
    folderRow->addWidget(Folder, 1);
    folderRow->addWidget(BtnBrowse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TeButton1);
    buttons->addWidget(TeButton2);
    auto *layout = new QVBoxLayout(this);
    // With a null label no row is added, and the edit sits at the top.
    if (design.label)
        layout->addWidget(new QLabel(design.label, this));
    layout->addLayout(folderRow);
    layout->addLayout(buttons);

    connect(TeButton1, &QPushButton::clicked, this, &TDestinationFolderDialog::TeButton1Click);
    connect(TeButton2, &QPushButton::clicked, this, &TDestinationFolderDialog::TeButton2Click);
    connect(BtnBrowse, &QToolButton::clicked, this, &TDestinationFolderDialog::BrowseClick);
}

std::optional<QString> TDestinationFolderDialog::AcceptedFolder(const QString &typed, bool trimmed)
{
    // A blank or whitespace-only entry gives none whatever trimmed says: "  " gives nullopt.
    // Otherwise " D:\Books " with trimmed becomes "D:\Books" plus the separator that
    // AddTrailingBackslash adds.
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    return TApp::AddTrailingBackslash(trimmed ? typed.trimmed() : typed);
}

void TDestinationFolderDialog::showEvent(QShowEvent *event)
{
    // The base show runs first, then FormShow refills the edit, so every opening starts from the
    // stored folder.
    QDialog::showEvent(event);
    FormShow();
}

void TDestinationFolderDialog::FormShow()
{
    Folder->setText(App->*Look.setting);
}

void TDestinationFolderDialog::TeButton1Click()
{
    const std::optional<QString> folder = AcceptedFolder(Folder->text(), Look.trimmed);
    if (!folder)
        return;
    // The folder is stored and saved before done, so it is already in place when the caller's exec
    // returns 10.
    App->*Look.setting = *folder;
    App->SaveSettings();
    done(10);
}

void TDestinationFolderDialog::TeButton2Click()
{
    done(99);
}

void TDestinationFolderDialog::reject()
{
    // Going through the Cancel handler makes Esc and the close box end with 99 rather than
    // QDialog's Rejected (0).
    TeButton2Click();
}

void TDestinationFolderDialog::BrowseClick()
{
    const QString folder = ui::prompter().folder(App->Translate(Look.browseCaption), Folder->text(), this);
    // An empty result leaves the edit as it was; a picked folder gets the trailing separator, as
    // an accepted entry does.
    if (!folder.isEmpty())
        Folder->setText(TApp::AddTrailingBackslash(folder));
}
