#pragma once
// The import tool's "Log" window. It is the home of the import's data (connections, queue, log
// and counts): showing it reads the import settings and connects, closing it disconnects and
// saves them. It shows the per-code counts in its legend and what the scan or the run is working
// on in its status bar.
#include "import/UScannerData.h"

#include <QWidget>

#include <array>

class QLabel;
class QStatusBar;
class QTimer;
class QToolButton;
class QVBoxLayout;

class TfrmScannerDllform : public QWidget
{
    Q_OBJECT
public:
    // Made as a window of its own that belongs to parent (the toolbar window), so that it stays
    // usable while the toolbar window is shown modally.
    TfrmScannerDllform(TDMLibrary &dm, QWidget *parent = nullptr);

    TScannerData Data;

    QVBoxLayout *MainLayout;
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
    // Panels: the date and time, the folder or file being worked on, and a spare one.
    QStatusBar *StatusBar1;
    std::array<QLabel *, 3> StatusPanels;

    // Shows a text in a status bar panel at once, also while a long operation keeps the thread.
    void ShowPanel(int panel, const QString &text);
    // Writes the counts into the legend labels and repaints them.
    void ShowCounters();
    // Counts the queue and the log afresh from the portal, then shows the counts.
    void RefreshCounters();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildLegend();
    void ShowClock();
    void FormShow();
    void FormClose();

    QTimer *Clock;
};

extern TfrmScannerDllform *frmScannerDllform;
