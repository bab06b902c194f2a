#pragma once
// The "Destination folder" dialog of the send-to-Palm command: the local folder that the Palm
// export writes books into, kept in the PalmFolder setting.
#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmPalm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPalm(QWidget *parent = nullptr);

    // The folder stored for what the user typed: as typed (not trimmed), with a trailing
    // separator; none when it is blank, which keeps the dialog open.
    static std::optional<QString> AcceptedFolder(const QString &typed);

protected:
    void showEvent(QShowEvent *event) override;
    // Esc and the close box close as "Cancel" does.
    void reject() override;

private:
    void FormShow();
    // "Ok": stores the folder in the settings file and closes with 10; a blank entry does nothing.
    void TeButton1Click();
    // "Cancel" (and Esc): closes with 99.
    void TeButton2Click();
    // The folder browser, starting at the folder in the edit.
    void BrowseClick();

    QLineEdit *dePalmFolder;
    QToolButton *BtnBrowse;
    QPushButton *TeButton1;
    QPushButton *TeButton2;
};

extern TfrmPalm *frmPalm;
