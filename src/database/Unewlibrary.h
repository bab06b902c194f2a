#pragma once
// The small dialog that asks for a library's server and path and shows the connection string
// made of them.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmNewLibrary : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewLibrary(QWidget *parent = nullptr);

    // The connection string of a server and a path: "server:path", or the path alone.
    static QString MakeConnectionString(const QString &server, const QString &path);

    QLineEdit *edtServer;
    QLineEdit *edtPath;
    QPushButton *btnBrowse;
    QLineEdit *edtConnectionString;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // Set when Ok is pressed.
    QString Server;
    QString Path;
    QString ConnectionString;

    static constexpr int Accepted = 10;
    static constexpr int Cancelled = 99;

protected:
    // The close box and Esc cancel, as a user expects of a dialog.
    void reject() override;

private:
    void RecomputeConnectionString();
    void BrowseClick();
    void OkClick();
};

extern TfrmNewLibrary *frmNewLibrary;
