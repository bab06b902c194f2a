#pragma once
// The import tool's toolbar window, "FB2 Scanner": across the top of the screen, with the "Source
// files" and "Log" windows below it. Its commands search a folder for books, import the ticked
// ones, stop either, and save the log as text.
#include <QDialog>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class TDMLibrary;
class TScannerData;

class TfrmMainScanner : public QDialog
{
    Q_OBJECT
public:
    // Makes the two companion windows too (frmScannerDllform, frmScannerFiles), as windows of
    // its own, and frees them with itself.
    explicit TfrmMainScanner(TDMLibrary &dm, QWidget *parent = nullptr);
    ~TfrmMainScanner() override;

    static constexpr int DesignHeight = 79;

    // Counts one imported file's result and shows the counts.
    void CountResult(int code);

    void TeSpeedButton2Click();
    void TeSpeedButton3Click();
    void TeSpeedButton1Click();
    void LMDShapeButton4Click();

    // Showing the tool shows its companion windows too, once this window is up: a window manager
    // then knows them as this window's own and keeps them above the main window with it.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing (Exit, the close button, Escape) is refused while a search or a run goes on.
    void done(int result) override;

private:
    void BuildMenus();
    // The companion windows report to this one, which tells the others.
    void ConnectCompanions();
    // Across the top of the screen, its frame whole on it.
    void PlaceAtTop();
    void FormShow();
    void FormClose();
    // Commands off, Stop shown and the queue's grid still while a search or a run goes on.
    void SetRunning(bool running);
    TScannerData &Data() const;

    QMenuBar *MainMenu;
    QToolBar *TeToolBar;
    QMenu *miFile;
    QMenu *miAdditional;
    QMenu *miWindows;
    QAction *TeSpeedButton2;  // "Search for FB2 files"
    QAction *TeSpeedButton3;  // "Process selecting files"
    QAction *LMDShapeButton4; // "Stop", shown only while a search or a run goes on
    QAction *TeSpeedButton1;  // "Save log..."
    QAction *TeSpeedButton4;  // "Exit"
    QAction *chbIncludeSubfolders;
    QAction *cbImedCheck;     // "Select files on found"
    QAction *CustomItem1;     // "Found files"
    QAction *CustomItem5;     // "Log"
};

extern TfrmMainScanner *frmMainScanner;
