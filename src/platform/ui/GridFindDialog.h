#pragma once
// The find dialog of a grid: Ctrl+F in the grid opens it, and each "Find next" (or Enter) makes
// the next row with the text current in the grid (see FindCell). It stays open beside its grid until closed;
// a text that is not found is said so in the dialog.
#include "platform/ui/GridFind.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace ui {

class DataGrid;

class GridFindDialog : public QDialog
{
    Q_OBJECT
public:
    // Belongs to the grid; made with the grid's window. Its fields and buttons are made when it
    // first opens: a program has many grids and few of them are ever searched.
    explicit GridFindDialog(DataGrid *grid);

    // What the fields and buttons of a dialog go through once they are made, so that they show
    // in the program's language (their texts are the keys); none by default.
    static void SetContentTexts(std::function<void(QWidget *)> texts);

    // Shows the dialog over the grid's window, its column choice taken from the titles of the
    // grid's columns that show text.
    void Open();
    // Finds the next row from the grid's current row and makes it current; false, and said so in
    // the dialog, when there is none.
    bool FindNext();

private:
    void MakeContent();
    void FillColumns();
    // What the dialog's controls ask for now.
    FindRequest Request() const;

    DataGrid *Grid;
    QComboBox *cbText = nullptr;
    QComboBox *cbFindIn = nullptr;
    QComboBox *cbMatching = nullptr;
    QComboBox *cbDirection = nullptr;
    QCheckBox *cbCaseSensitive = nullptr;
    QLabel *lblNotFound = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnCancel = nullptr;
};

} // namespace ui
