/*
 * A dialog for a library's server and file path. It keeps a third field, the connection string,
 * always equal to the two combined by MakeConnectionString. Every edit to any of the three fields
 * recomputes that string. Ok stores the trimmed server and path and the string in public fields,
 * then closes with the class's own Accepted code.
 */
#include "database/Unewlibrary.h"

#include "platform/text/Trim.h"
#include "platform/ui/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmNewLibrary *frmNewLibrary = nullptr;

TfrmNewLibrary::TfrmNewLibrary(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmNewLibrary");
    setWindowTitle("New base");

    edtServer = new QLineEdit("127.0.0.1", this);
    edtServer->setObjectName("edtServer");
    edtPath = new QLineEdit(this);
    edtPath->setObjectName("edtPath");
    btnBrowse = new QPushButton("...", this);
    btnBrowse->setObjectName("btnBrowse");
    edtConnectionString = new QLineEdit(this);
    edtConnectionString->setObjectName("edtConnectionString");
    btnOk = new QPushButton("Ok", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(btnBrowse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *form = new QFormLayout(this);
    form->addRow("Server", edtServer);
    form->addRow("Path and filename", pathRow);
    form->addRow("Connection string", edtConnectionString);
    form->addRow(buttons);
    resize(460, minimumSizeHint().height());

    // The connection string field is connected too, so anything typed into it is replaced at once
    // by the value computed from server and path.
    for (QLineEdit *edit : {edtServer, edtPath, edtConnectionString})
        connect(edit, &QLineEdit::textChanged, this, &TfrmNewLibrary::RecomputeConnectionString);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmNewLibrary::BrowseClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmNewLibrary::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNewLibrary::reject);
    // Called once here so the string matches the default server before the user types anything.
    RecomputeConnectionString();
}

QString TfrmNewLibrary::MakeConnectionString(const QString &server, const QString &path)
{
    const QString s = text::trim(server);
    const QString p = text::trim(path);
    return s.isEmpty() ? p : s + QLatin1Char(':') + p;
}

void TfrmNewLibrary::RecomputeConnectionString()
{
    const QString value = MakeConnectionString(edtServer->text(), edtPath->text());
    // Typing into the connection string is overruled at once by server and path.
    if (edtConnectionString->text() != value)
        edtConnectionString->setText(value);
}

void TfrmNewLibrary::BrowseClick()
{
    const QString file = ui::prompter().openFileName(windowTitle(), edtPath->text(),
                                                     "Firebird databases (*.fdb *.gdb);;All files (*)", this);
    if (!file.isEmpty())
        edtPath->setText(file);
}

void TfrmNewLibrary::OkClick()
{
    Server = text::trim(edtServer->text());
    Path = text::trim(edtPath->text());
    ConnectionString = edtConnectionString->text();
    // Accepted here is the class constant 10, not QDialog::Accepted, so callers compare exec()
    // with TfrmNewLibrary::Accepted.
    done(Accepted);
}

void TfrmNewLibrary::reject()
{
    done(Cancelled);
}
