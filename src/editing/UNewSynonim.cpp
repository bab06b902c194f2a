/*
 * Builds a two-field name dialog whose public LastName and FirstName both seed the edits and carry
 * back the typed text. Each showing copies the fields into the edits; Ok copies the edits back
 * before closing, while Cancel and Esc both go through reject.
 */
#include "editing/UNewSynonim.h"

#include "database/AuthorWork.h"
#include "mainwindow/MainImages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmNewSynonim *frmNewSynonim = nullptr;

TfrmNewSynonim::TfrmNewSynonim(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmNewSynonim");
    // The constructor registers itself as the global instance, and the destructor clears it only
    // while it still points here.
    frmNewSynonim = this;
    setWindowTitle("New Synonim");
    auto *layout = new QFormLayout(this);
    edtLastName = new QLineEdit(this);
    edtLastName->setObjectName("edtLastName");
    // Both edits are capped at SynonymNameWidth characters, so a longer name cannot be typed.
    edtLastName->setMaxLength(SynonymNameWidth);
    edtFirstName = new QLineEdit(this);
    edtFirstName->setObjectName("edtFirstName");
    edtFirstName->setMaxLength(SynonymNameWidth);
    layout->addRow("Lastname", edtLastName);
    layout->addRow("Firstname", edtFirstName);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = new QPushButton(TImageList().icon(images::Ok), "Ok", this);
    ok->setObjectName("TeButton1");
    ok->setDefault(true);
    auto *cancel = new QPushButton(TImageList().icon(images::Cancel), "Cancel", this);
    cancel->setObjectName("TeButton2");
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &TfrmNewSynonim::TeButton1Click);
    connect(cancel, &QPushButton::clicked, this, &TfrmNewSynonim::reject);
    layout->addRow(buttons);
}

TfrmNewSynonim::~TfrmNewSynonim()
{
    if (frmNewSynonim == this)
        frmNewSynonim = nullptr;
}

void TfrmNewSynonim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refilled at every showing, so text typed before a Cancel does not reappear.
    edtLastName->setText(LastName);
    edtFirstName->setText(FirstName);
    edtLastName->setFocus();
}

void TfrmNewSynonim::reject()
{
    done(99);
}

void TfrmNewSynonim::TeButton1Click()
{
    LastName = edtLastName->text();
    FirstName = edtFirstName->text();
    // The fields are written only here; after Cancel they keep the values given before showing.
    done(10);
}
