#pragma once
// A modal list of the current user's books (the history or the favourites): date read, authors
// and title, read-only. Ctrl+F opens the grid's find dialog; a double click opens the book in the
// outside reader; Esc closes the window.
#include <QDialog>

namespace data {
class DataSet;
}

namespace ui {
class DataGrid;
}

class TBookListWindow : public QDialog
{
    Q_OBJECT
public:
    // The list is shown as it is when the window is shown; the caller opens it.
    TBookListWindow(data::DataSet &books, const QString &objectName, const QString &caption,
                    QWidget *parent = nullptr);

    // Opens the list's current book in the outside reader.
    void DBGridEh1DblClick();

    data::DataSet &Books() const { return List; }

private:
    data::DataSet &List;
    ui::DataGrid *DBGridEh1;
};
