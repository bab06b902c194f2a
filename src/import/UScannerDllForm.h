#pragma once
// The import tool's "Log" window. It is the home of the import's data (connections, queue, log
// and counts): showing it reads the import settings and connects, closing it disconnects and
// saves them. It shows one row per imported file with its result, the per-code counts in its
// legend (which double as the log's filter), the description of the current row and, for a
// duplicate, the book already in the library; its commands view, replace, move and remove files
// and clear the log.
#include "import/ImportLog.h"
#include "import/UScannerData.h"

#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace data {
class DataSetModel;
}
namespace ui {
class DataGrid;
class GridFindDialog;
}

class TfrmScannerDllform : public QWidget
{
    Q_OBJECT
public:
    // Made as a window of its own that belongs to parent (the toolbar window): it stays usable
    // while the toolbar window is shown modally, and stays above the window that owns the toolbar.
    TfrmScannerDllform(TDMLibrary &dm, QWidget *parent = nullptr);

    TScannerData Data;
    TImportLog Log;

    // Shows a text in a status bar panel at once, also while a long operation keeps the thread.
    void ShowPanel(int panel, const QString &text);
    // Writes the counts into the legend labels and repaints them.
    void ShowCounters();
    // Counts the queue and the log afresh from the portal, then shows the counts.
    void RefreshCounters();

    // The log's commands, as the toolbar, the popup menu and a double click run them.
    void DBGridEh1DblClick();
    void miReplaceClick();
    void TeSpeedButton4Click();
    void CustomItem6Click();
    void TeSpeedButton3Click();
    void CustomItem4Click();
    // Reopens the log with the codes of the pressed legend buttons.
    void btnUpdClick();

signals:
    // The import settings were read as the window was shown.
    void SettingsRead(bool includeSubfolders, const QString &lastFolder);
    // The window was shown or closed.
    void VisibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildToolbar();
    void BuildLogPanel();
    void BuildBookPanel();
    void BuildLegend();
    void BuildDescription();
    void BuildStatusBar();
    void ShowClock();
    void FormShow();
    void FormClose();
    void DataSource2DataChange();
    // Runs a command, showing the error that ends it.
    void Guarded(const std::function<void()> &command);

    QVBoxLayout *MainLayout;
    QToolBar *ToolBar;
    QAction *CustomItem4;  // "Clear List"
    QAction *CustomItem6;  // "Move all files to folders depending on operation results"
    QAction *ViewAction;   // "View"
    QAction *TeSpeedButton4; // "Move file to folder depending on operation results"
    QAction *TeSpeedButton3; // "Remove from list..."
    QAction *TeSpeedButton6; // "Replace document in library"
    QMenu *GridMenu;
    QAction *CustomItem5;  // "Replace document in library" in the popup menu

    data::DataSetModel *LogModel;
    ui::DataGrid *Grid1;
    // Ctrl+F in the log opens it; it goes when the window closes.
    ui::GridFindDialog *FindDialog;
    QPlainTextEdit *PathMemo;
    QGroupBox *BookPanel;
    QLabel *Label9;
    data::DataSetModel *BookModel;
    ui::DataGrid *DBGridEh2;

    // The legend: one toggle button per code with its count label beside it.
    QToolButton *btnReady;
    QToolButton *btnUpd;
    QToolButton *btnAdd;
    QToolButton *btnArc;
    QToolButton *btnXML;
    QToolButton *btnParse;
    QToolButton *btnDupe;
    QToolButton *btnData;
    QLabel *Label15;
    QLabel *lblUpd;
    QLabel *lblAdd;
    QLabel *lblBadArc;
    QLabel *lblXML;
    QLabel *lblParse;
    QLabel *lblDupe;
    QLabel *lblDB;
    // The filter buttons with their codes.
    std::array<std::pair<QToolButton *, int>, 7> FilterButtons;

    QPlainTextEdit *Memo1;
    QPlainTextEdit *DetailMemo;

    // Panels: the date and time, the folder or file being worked on, and a spare one.
    QStatusBar *StatusBar1;
    std::array<QLabel *, 3> StatusPanels;
    QTimer *Clock;
};

extern TfrmScannerDllform *frmScannerDllform;
