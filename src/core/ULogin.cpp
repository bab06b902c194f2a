/*
 * Runs the login dialog and reports whether someone logged in. exec empties the password and
 * refills the user list before the dialog runs. Ok hands the name, the password and Remember to
 * UserAccounts->LogIn and closes with LoggedIn or Cancelled. Register opens the registration
 * dialog and refills the list when it reports Registered, while cancelling closes with Cancelled.
 * TApp::Login runs the dialog through the global frmLogin and refreshes the main window's caption
 * afterwards.
 */
#include "core/ULogin.h"

#include "core/UApp.h"
#include "core/UNewUser.h"
#include "core/UserAccounts.h"
#include "platform/ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLogin *frmLogin = nullptr;

TfrmLogin::TfrmLogin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmLogin");
    setWindowTitle("Login");
    edtUser = new QComboBox(this);
    edtUser->setObjectName("edtUser");
    edtUser->setEditable(true);
    edtUser->setInsertPolicy(QComboBox::NoInsert);
    edtPass = new QLineEdit(this);
    edtPass->setObjectName("edtPass");
    edtPass->setEchoMode(QLineEdit::Password);
    chDefault = new QCheckBox("Remember", this);
    chDefault->setObjectName("chDefault");
    suiURLLabel1 = new QPushButton("Register", this);
    suiURLLabel1->setObjectName("suiURLLabel1");
    suiURLLabel1->setFlat(true);
    suiURLLabel1->setCursor(Qt::PointingHandCursor);
    suiButton1 = new QPushButton("Ok", this);
    suiButton1->setObjectName("suiButton1");
    suiButton1->setDefault(true);
    suiButton2 = new QPushButton("Cancel", this);
    suiButton2->setObjectName("suiButton2");

    auto *fields = new QFormLayout;
    fields->addRow("User", edtUser);
    fields->addRow("Password", edtPass);
    fields->addRow(chDefault);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(suiURLLabel1);
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(suiButton1, &QPushButton::clicked, this, &TfrmLogin::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmLogin::reject);
    connect(suiURLLabel1, &QPushButton::clicked, this, &TfrmLogin::suiURLLabel1Click);
}

int TfrmLogin::exec()
{
    edtPass->clear();
    FillUsers();
    return QDialog::exec();
}

void TfrmLogin::FillUsers()
{
    // The typed name survives the refill: clear() drops the edit text, and setCurrentText puts it
    // back whether or not the new list holds it.
    const QString typed = edtUser->currentText();
    edtUser->clear();
    try {
        edtUser->addItems(UserAccounts->UserNames());
    } catch (const std::exception &e) {
        // When the names cannot be read, the error is shown and the list stays empty, but the
        // typed name is still restored below.
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    edtUser->setCurrentText(typed);
}

void TfrmLogin::suiButton1Click()
{
    const LoginRequest request{edtUser->currentText(), edtPass->text(), chDefault->isChecked()};
    // The password leaves the field before the check, so it is gone even when LogIn throws.
    edtPass->clear();
    bool loggedIn = false;
    try {
        loggedIn = UserAccounts->LogIn(request);
    } catch (const std::exception &e) {
        // A check that throws keeps the dialog open for another try; a refused login closes it as
        // Cancelled instead.
        ui::prompter().error(QString::fromStdString(e.what()), this);
        return;
    }
    if (!loggedIn) {
        ui::prompter().error(App->Translate("You are not registered"), this);
        // The next try starts at the name, selected, so that typing replaces it.
        edtUser->setFocus();
        edtUser->lineEdit()->selectAll();
        done(Cancelled);
        return;
    }
    done(LoggedIn);
}

void TfrmLogin::suiURLLabel1Click()
{
    // Only a completed registration can add a user, so only then is the list read again.
    if (frmNewUser->exec() == TfrmNewUser::Registered)
        FillUsers();
}

void TfrmLogin::reject()
{
    edtPass->clear();
    done(Cancelled);
}

bool TApp::Login()
{
    const bool loggedIn = frmLogin->exec() == TfrmLogin::LoggedIn;
    // Refreshed whatever the outcome, because the caption shows the current user's name, or Guest
    // when no user id is set.
    ShowCaption();
    return loggedIn;
}
