#pragma once
// The "Destination folder" dialog of the send-to-device command: the folder of the mounted
// device (card, USB storage or MTP mount) that books are copied into, kept in the CEFolder setting.
#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmDestCE : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDestCE(QWidget *parent = nullptr);

    // The folder stored for what the user typed: trimmed, with a trailing separator; none for a
    // blank entry, which keeps the dialog open.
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
    void BrowseClick();

    QLineEdit *edCEFolder;
    QToolButton *BtnBrowse;
    QPushButton *TeButton1;
    QPushButton *TeButton2;
};

extern TfrmDestCE *frmDestCE;
