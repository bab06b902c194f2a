#pragma once
// The import tool's "Source files" window: the folder to search and the found-files queue, with
// the tick that selects a file for the import and the picture of its result. Its popup menu ticks,
// unticks and inverts the queue and empties it.
#include "import/ImportLog.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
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
    // Made as a window of its own that belongs to parent (the toolbar window): it stays usable
    // while the toolbar window is shown modally, and stays above the window that owns the toolbar.
    TfrmScannerFiles(TScannerData &data, QWidget *parent = nullptr);

    // Grid columns.
    enum { TickColumn, CodeColumn, DateColumn, NameColumn };

    // "Found: n files", n being every file queued since the program started.
    void ShowFoundTotal();
    // While a scan or a run goes on the grid neither follows the queue nor takes clicks, and the
    // folder stays as it is.
    void SetRunning(bool running);
    // The folder to search; kept in the import settings' LastFolder as it changes.
    QString Folder() const;
    void SetFolder(const QString &folder);
    // Where the window goes when shown: its frame's top that many pixels below the top of the
    // screen's available area, under the toolbar window's frame.
    void SetTopOffset(int top) { TopOffset = top; }

    // The popup menu's commands.
    void Selectall1_oldClick();
    void UnselectAll1_oldClick();
    void InvertSelection1_oldClick();
    void ClearList1_oldClick();
    void miClearSuccessClick();

signals:
    // The window was shown or closed.
    void VisibilityChanged(bool visible);
    // The window's height changed.
    void HeightChanged(int height);
    // The queue changed so that its waiting count was taken afresh.
    void CountsChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildGrid();
    void BuildPopupMenu();
    void RunFoundCommand(const std::function<void()> &command);
    void FormShow();
    void FormResize();
    void BrowseFolder();
    void ShowCurrentPath();

    TScannerData &Data;
    TFoundList FoundList;
    int TopOffset = 0;

    QLineEdit *dirFolders;
    QToolButton *dirFoldersBrowse;
    QGroupBox *Header;
    QTableView *Grid2;
    QSplitter *Splitter1;
    QPlainTextEdit *DBMemo1;
    QStatusBar *SB1;
    QLabel *SB1Panel;
    data::DataSetModel *Model;
    QMenu *PopupMenu;
};

extern TfrmScannerFiles *frmScannerFiles;
