#pragma once
// The entry dialogs of a new note and a new citation: a memo whose text "Ok" stores for the book.
#include "database/UBaseWork.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmNewText : public QDialog
{
    Q_OBJECT
public:
    TfrmNewText(TBaseWork::TextKind kind, const QString &caption, QWidget *parent);

    // The book the entry is for; written before the dialog is shown.
    int BookID = 0;

    // Empties the memo and shows the dialog modally for the book: 10 once the entry is stored,
    // 99 when it was cancelled.
    int NewEntry(int bookId);

private:
    // "Ok": stores the memo's text (an empty one too); a failure is shown and the dialog stays.
    void suiButton1Click();
    void suiButton2Click();

    TBaseWork::TextKind Kind;
    QPlainTextEdit *suiMemo1;
    QPushButton *suiButton1;
    QPushButton *suiButton2;
};

class TfrmNewNote : public TfrmNewText
{
    Q_OBJECT
public:
    explicit TfrmNewNote(QWidget *parent = nullptr);
    ~TfrmNewNote() override;
};

class TfrmNewCitate : public TfrmNewText
{
    Q_OBJECT
public:
    explicit TfrmNewCitate(QWidget *parent = nullptr);
    ~TfrmNewCitate() override;
};

extern TfrmNewNote *frmNewNote;
extern TfrmNewCitate *frmNewCitate;
