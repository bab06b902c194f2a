/*
 * Runs the registration dialog. exec empties both password fields. Ok compares them and stops with
 * a warning when they differ, then passes the name and password to UserAccounts->Register. On
 * success it empties the fields, tells the user the name they are registered under and closes with
 * Registered. Cancel, Esc and the close box empty the fields and close with Cancelled.
 */
#include "core/UNewUser.h"

#include "core/UApp.h"
#include "core/UserAccounts.h"
#include "platform/ui/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNewUser *frmNewUser = nullptr;

TfrmNewUser::TfrmNewUser(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmNewUser");
    setWindowTitle("Registration");
    edtUser = new QLineEdit(this);
    edtUser->setObjectName("edtUser");
    edtPass = new QLineEdit(this);
    edtPass->setObjectName("edtPass");
    edtPass->setEchoMode(QLineEdit::Password);
    edtPass1 = new QLineEdit(this);
    edtPass1->setObjectName("edtPass1");
    edtPass1->setEchoMode(QLineEdit::Password);
    suiButton1 = new QPushButton("Ok", this);
    suiButton1->setObjectName("suiButton1");
    suiButton1->setDefault(true);
    suiButton2 = new QPushButton("Cancel", this);
    suiButton2->setObjectName("suiButton2");

    auto *fields = new QFormLayout;
    fields->addRow("User", edtUser);
    fields->addRow("Password", edtPass);
    fields->addRow("Reenter", edtPass1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(suiButton1, &QPushButton::clicked, this, &TfrmNewUser::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmNewUser::reject);
}

int TfrmNewUser::exec()
{
    edtPass->clear();
    edtPass1->clear();
    return QDialog::exec();
}

void TfrmNewUser::suiButton1Click()
{
    if (edtPass->text() != edtPass1->text()) {
        // The dialog stays open with both fields as typed, so the user can correct either one.
        ui::prompter().warning(App->Translate("Passwords do not coincide"), this);
        return;
    }
    try {
        UserAccounts->Register(edtUser->text(), edtPass->text());
    } catch (const std::exception &e) {
        // The dialog stays, so that the user can mend what the database refused.
        ui::prompter().error(QString::fromStdString(e.what()), this);
        return;
    }
    // Emptied before the message box, so the passwords are not left in the fields while it waits
    // for the user.
    edtPass->clear();
    edtPass1->clear();
    // The name comes from the field as typed, giving for example "You are registered as reader.
    // Now you can enter in library" when no translation applies.
    ui::prompter().information(App->Translate("You are registered as") + ' ' + edtUser->text() + ". "
                                   + App->Translate("Now you can enter in library"),
                               this);
    done(Registered);
}

void TfrmNewUser::reject()
{
    // Every way out of the dialog empties the password fields, so no password is kept in the
    // hidden dialog until its next exec.
    edtPass->clear();
    edtPass1->clear();
    done(Cancelled);
}
