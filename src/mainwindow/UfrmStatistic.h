#pragma once
// The two read-only reports of the Tools menu: the statistics dialog (books, authors, and how many
// books each user has read) and the library's version record.
#include <QDialog>

#include "platform/data/DataSet.h"

class QLabel;
class QPushButton;
class TDMLibrary;

namespace ui {
class DataGrid;
}

struct LibraryCounts {
    int Books = 0;
    int Authors = 0;
};

// Counts the books and the authors (with or without books) of the open library through the data
// module's scratch dataset. Database errors go on to the caller (fb::Error).
LibraryCounts CountLibrary(TDMLibrary &dm);

// "Data base" for storage mode 0, "File system" for any other value (untranslated keys).
QString WorkModeText(int mode);

// The version record of the open library as the information box shows it (translated), or the
// translated "Database version unaviable" when it cannot be read.
QString DatabaseInfoText(TDMLibrary &dm);

class TfrmStatistic : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStatistic(TDMLibrary &dm, QWidget *parent = nullptr);
    ~TfrmStatistic() override;

    // Shows the counts and the read statistic, fetched anew, modally.
    void ShowStatistic(const LibraryCounts &counts);

    // The read statistic: user name and the number of books read, one row per name.
    data::DataSet qStatistic;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QLabel *Label4;
    QLabel *Label5;
    ui::DataGrid *Grid;
    QPushButton *TeButton1;
};

extern TfrmStatistic *frmStatistic;
