#pragma once
// The login dialog: a user name (from the library's users or typed), the password, "Remember",
// and the way to registration. The check itself is TUserAccounts::LogIn.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    static constexpr int LoggedIn = 10;
    static constexpr int Cancelled = 99;

    // Fills the user list and empties the password: a password never stays in the window.
    int exec() override;

protected:
    // The close box and Esc cancel.
    void reject() override;

private:
    void FillUsers();
    void suiButton1Click();
    void suiURLLabel1Click();

    QComboBox *edtUser;
    QLineEdit *edtPass;
    QCheckBox *chDefault;
    QPushButton *suiURLLabel1;
    QPushButton *suiButton1;
    QPushButton *suiButton2;
};

extern TfrmLogin *frmLogin;
