#pragma once
// The import tool's "Source files" window: the folder to search and the found-files queue, with
// the tick that selects a file for the import and the picture of its result.
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTableView;
class QToolButton;
class TScannerData;

namespace data {
class DataSetModel;
}

class TfrmScannerFiles : public QWidget
{
    Q_OBJECT
public:
    // Made as a window of its own that belongs to parent (the toolbar window), so that it stays
    // usable while the toolbar window is shown modally.
    TfrmScannerFiles(TScannerData &data, QWidget *parent = nullptr);

    // Grid columns.
    enum { TickColumn, CodeColumn, DateColumn, NameColumn };

    QLineEdit *dirFolders;
    QToolButton *dirFoldersBrowse;
    QGroupBox *Header;
    QTableView *Grid2;
    QSplitter *Splitter1;
    QPlainTextEdit *DBMemo1;
    QStatusBar *SB1;
    QLabel *SB1Panel;
    data::DataSetModel *Model;

    // "Found: n files", n being every file queued since the program started.
    void ShowFoundTotal();
    // While a scan or a run goes on the grid neither follows the queue nor takes clicks, and the
    // folder stays as it is.
    void SetRunning(bool running);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildGrid();
    void FormShow();
    void FormResize();
    void BrowseFolder();
    void ShowCurrentPath();

    TScannerData &Data;
};

extern TfrmScannerFiles *frmScannerFiles;
