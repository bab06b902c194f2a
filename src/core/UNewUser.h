#pragma once
// The registration dialog: a new user's name and password, typed twice. The user is stored with
// no rights and the password's hash (TUserAccounts::Register); registering logs nobody in.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmNewUser : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewUser(QWidget *parent = nullptr);

    static constexpr int Registered = 10;
    static constexpr int Cancelled = 99;

    // Starts with empty password fields.
    int exec() override;

protected:
    void reject() override;

private:
    void suiButton1Click();

    QLineEdit *edtUser;
    QLineEdit *edtPass;
    QLineEdit *edtPass1;
    QPushButton *suiButton1;
    QPushButton *suiButton2;
};

extern TfrmNewUser *frmNewUser;
