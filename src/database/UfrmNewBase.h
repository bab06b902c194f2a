#pragma once
// The "New library" dialog: a new library file made from the template at a path the user
// chooses, keeping its books in the database or as files under a mount point.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmNewBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewBase(QWidget *parent = nullptr);

    static constexpr int Created = 10;
    static constexpr int Cancelled = 99;

    // The path of the library made by the last Ok that closed the dialog with Created.
    QString LibraryPath() const { return m_libraryPath; }

protected:
    // The close box and Esc cancel.
    void reject() override;

private:
    void BrowsePathClick();
    void BrowseRootClick();
    void OkClick();

    QLineEdit *edtPath;
    QPushButton *btnBrowsePath;
    QRadioButton *rbDataBase;
    QRadioButton *rbFileSystem;
    QLineEdit *dnRootFolder;
    QPushButton *btnBrowseRoot;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QString m_libraryPath;
};

extern TfrmNewBase *frmNewBase;
