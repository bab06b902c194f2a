#pragma once
// The lists of the user's own notes and citations (every user's for an owner), over every book,
// with view and delete.
#include "database/UBaseWork.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace ui {
class DataGrid;
}

class TfrmViewOwnTexts : public QDialog
{
    Q_OBJECT
public:
    // The grid shows the data module's own-list dataset of the kind (qOwnNotes or qOwnCitate).
    TfrmViewOwnTexts(TBaseWork::TextKind kind, QWidget *parent);

    // Opens the list for the current user and shows it modally; nothing for a guest.
    void ShowOwn();

private:
    // Delete: the current entry goes at once, without a question; a failure is shown.
    void ToolButton1Click();
    // View: the current entry's text in the panel below the list.
    void ToolButton2Click();
    void ToolButton3Click();
    void HideEdit();

    TBaseWork::TextKind Kind;
    QToolBar *ToolBar1;
    ui::DataGrid *DBGridEh1;
    QWidget *pnEdit;
    QPlainTextEdit *Memo1;
    QPushButton *suiButton1;
    QPushButton *suiButton2;
};

class TfrmViewOwnNotes : public TfrmViewOwnTexts
{
    Q_OBJECT
public:
    explicit TfrmViewOwnNotes(QWidget *parent = nullptr);
    ~TfrmViewOwnNotes() override;
};

class TfrmViewOwnCitate : public TfrmViewOwnTexts
{
    Q_OBJECT
public:
    explicit TfrmViewOwnCitate(QWidget *parent = nullptr);
    ~TfrmViewOwnCitate() override;
};

extern TfrmViewOwnNotes *frmViewOwnNotes;
extern TfrmViewOwnCitate *frmViewOwnCitate;
