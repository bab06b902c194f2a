/*
 * Implements the shared entry dialog and its note and citation variants, which differ only in text
 * kind, caption and object name. NewEntry clears the memo, records the book and runs the dialog
 * modally. Ok passes the kind, book and text to BaseWork->AddText and closes with 10 only if that
 * succeeds.
 */
#include "reader/UNewNote.h"

#include "core/UApp.h"
#include "platform/ui/Prompter.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

TfrmNewNote *frmNewNote = nullptr;
TfrmNewCitate *frmNewCitate = nullptr;

TfrmNewText::TfrmNewText(TBaseWork::TextKind kind, const QString &caption, QWidget *parent)
    : QDialog(parent), Kind(kind)
{
    setWindowTitle(caption);
    resize(420, 280);
    suiMemo1 = new QPlainTextEdit(this);
    suiMemo1->setObjectName("suiMemo1");
    suiButton1 = new QPushButton("Ok", this);
    suiButton1->setObjectName("suiButton1");
    suiButton2 = new QPushButton("Cancel", this);
    suiButton2->setObjectName("suiButton2");
    connect(suiButton1, &QPushButton::clicked, this, &TfrmNewText::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmNewText::suiButton2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(suiMemo1, 1);
    layout->addLayout(buttons);
}

int TfrmNewText::NewEntry(int bookId)
{
    suiMemo1->clear();
    // BookID is set before exec because Ok reads it when storing.
    BookID = bookId;
    suiMemo1->setFocus();
    return exec();
}

void TfrmNewText::suiButton1Click()
{
    try {
        // Any exception from storing is shown over the dialog, and the dialog stays open with its
        // text kept, so the user can try again or cancel.
        BaseWork->AddText(Kind, BookID, suiMemo1->toPlainText());
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), this);
        return;
    }
    done(10);
}

void TfrmNewText::suiButton2Click()
{
    // Callers such as TfrmBookTexts::AddEntry treat anything but 10 as cancelled, including the 0
    // that Esc gives.
    done(99);
}

TfrmNewNote::TfrmNewNote(QWidget *parent)
    : TfrmNewText(TBaseWork::TextKind::Notes, "New note", parent)
{
    setObjectName("frmNewNote");
    frmNewNote = this;
}

TfrmNewNote::~TfrmNewNote()
{
    // The pointer is cleared only when it still points here, so a later instance's registration is
    // not undone.
    if (frmNewNote == this)
        frmNewNote = nullptr;
}

TfrmNewCitate::TfrmNewCitate(QWidget *parent)
    : TfrmNewText(TBaseWork::TextKind::Citations, "New citation", parent)
{
    setObjectName("frmNewCitate");
    frmNewCitate = this;
}

TfrmNewCitate::~TfrmNewCitate()
{
    if (frmNewCitate == this)
        frmNewCitate = nullptr;
}
