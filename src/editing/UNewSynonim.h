#pragma once
// The entry dialog of a new author synonym: its last and first name. Answers 10 on "Ok" and 99
// on "Cancel" or Esc.
#include <QDialog>

class QLineEdit;

class TfrmNewSynonim : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewSynonim(QWidget *parent = nullptr);
    ~TfrmNewSynonim() override;

    // Shown in the edits at showing; after "Ok" the edits' texts as typed (not trimmed).
    QString LastName;
    QString FirstName;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void TeButton1Click();

    QLineEdit *edtLastName;
    QLineEdit *edtFirstName;
};

extern TfrmNewSynonim *frmNewSynonim;
