/*
 * Runs the import tool's toolbar dialog. It creates the log window, which owns the shared
 * TScannerData, and the queue window, which reads that data. It wires their signals so that the
 * menus, sizes and counters follow each other. Showing the dialog first places it across the top
 * of the work area, then lays out both companion windows below it and opens the queue. Search and
 * Process each run between SetRunning(true) and SetRunning(false), and their progress callbacks
 * write to the log window's status bar and counters. Closing is refused while the shared counters
 * report a run.
 */
#include "import/UFrmMainScanner.h"

#include "core/UApp.h"
#include "import/FolderScan.h"
#include "import/ImportRun.h"
#include "import/LogExport.h"
#include "import/ScannerIcons.h"
#include "import/UScannerDllForm.h"
#include "import/UUfrmScannerFiles.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

// Set by the constructor. The destructor clears it only if it still points at that instance, so a
// newer dialog's pointer is never wiped.
TfrmMainScanner *frmMainScanner = nullptr;

TfrmMainScanner::TfrmMainScanner(TDMLibrary &dm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmMainScanner");
    setWindowTitle("FB2 Scanner");
    // Must come before the layout lines, which use MainMenu and TeToolBar as BuildMenus leaves
    // them.
    BuildMenus();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(TeToolBar);
    // DesignHeight is the client height only. PlaceAtTop later adds the frame margins to it.
    resize(800, DesignHeight);

    frmMainScanner = this;
    // The log window is built first because it owns Data, which the queue window takes at 38. Both
    // are parented to this dialog, so Qt deletes them with it unless the destructor has already
    // freed them.
    frmScannerDllform = new TfrmScannerDllform(dm, this);
    frmScannerFiles = new TfrmScannerFiles(frmScannerDllform->Data, this);
    // Runs only once both companions exist, since every connection names one of them.
    ConnectCompanions();
}

void TfrmMainScanner::ConnectCompanions()
{
    // SettingsRead comes from the log window's FormShow after ReadSettings. setChecked does not
    // emit triggered, so the handler at 113 does not write the value back.
    connect(frmScannerDllform, &TfrmScannerDllform::SettingsRead, this,
            [this](bool includeSubfolders, const QString &lastFolder) {
                chbIncludeSubfolders->setChecked(includeSubfolders);
                frmScannerFiles->SetFolder(lastFolder);
            });
    connect(frmScannerDllform, &TfrmScannerDllform::VisibilityChanged, CustomItem5, &QAction::setChecked);
    connect(frmScannerFiles, &TfrmScannerFiles::VisibilityChanged, CustomItem1, &QAction::setChecked);
    // The log window takes the queue window's new height and keeps its own width, so both stay as
    // tall as FormShow made them.
    connect(frmScannerFiles, &TfrmScannerFiles::HeightChanged, this,
            [](int height) { frmScannerDllform->resize(frmScannerDllform->width(), height); });
    connect(frmScannerFiles, &TfrmScannerFiles::CountsChanged, frmScannerDllform, &TfrmScannerDllform::ShowCounters);
}

TfrmMainScanner::~TfrmMainScanner()
{
    // The queue's window shows the log window's data: it goes first.
    delete frmScannerFiles;
    // The capture-less lambdas reach the companions through these globals, so they are cleared
    // once the windows are freed.
    frmScannerFiles = nullptr;
    delete frmScannerDllform;
    frmScannerDllform = nullptr;
    if (frmMainScanner == this)
        frmMainScanner = nullptr;
}

void TfrmMainScanner::BuildMenus()
{
    // Each action is owned by this dialog, and its tooltip repeats its text.
    const auto action = [this](const char *name, const char *text) {
        auto *item = new QAction(text, this);
        item->setObjectName(name);
        item->setToolTip(text);
        return item;
    };
    TeSpeedButton2 = action("TeSpeedButton2", "Search for FB2 files");
    TeSpeedButton3 = action("TeSpeedButton3", "Process selecting files");
    LMDShapeButton4 = action("LMDShapeButton4", "Stop");
    TeSpeedButton1 = action("TeSpeedButton1", "Save log...");
    TeSpeedButton1->setIcon(ScannerIcon(SaveLogIcon));
    TeSpeedButton4 = action("TeSpeedButton4", "Exit");
    chbIncludeSubfolders = action("chbIncludeSubfolders", "Include subfolders");
    cbImedCheck = action("cbImedCheck", "Select files on found");
    CustomItem1 = action("CustomItem1", "Found files");
    CustomItem5 = action("CustomItem5", "Log");
    // All four toggles start checked. Only the subfolder toggle is later overwritten from the
    // settings, through 44.
    for (QAction *toggle : {chbIncludeSubfolders, cbImedCheck, CustomItem1, CustomItem5}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    // Stays hidden until SetRunning(true) shows it.
    LMDShapeButton4->setVisible(false);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    miFile = MainMenu->addMenu("File");
    miFile->setObjectName("miFile");
    miFile->addActions({TeSpeedButton2, TeSpeedButton3, TeSpeedButton4});
    miAdditional = MainMenu->addMenu("Additional");
    miAdditional->setObjectName("miAdditional");
    miAdditional->addActions({chbIncludeSubfolders, cbImedCheck});
    miWindows = MainMenu->addMenu("Windows");
    miWindows->setObjectName("miWindows");
    miWindows->addActions({CustomItem1, CustomItem5});

    TeToolBar = new QToolBar(this);
    TeToolBar->setObjectName("TeToolBar");
    TeToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TeToolBar->addActions({TeSpeedButton2, TeSpeedButton3, LMDShapeButton4, TeSpeedButton1, TeSpeedButton4});

    connect(TeSpeedButton2, &QAction::triggered, this, &TfrmMainScanner::TeSpeedButton2Click);
    connect(TeSpeedButton3, &QAction::triggered, this, &TfrmMainScanner::TeSpeedButton3Click);
    connect(LMDShapeButton4, &QAction::triggered, this, &TfrmMainScanner::LMDShapeButton4Click);
    connect(TeSpeedButton1, &QAction::triggered, this, &TfrmMainScanner::TeSpeedButton1Click);
    connect(TeSpeedButton4, &QAction::triggered, this, &QDialog::close);
    // triggered fires only on a user click. The value reaches the settings file when the log
    // window disconnects.
    connect(chbIncludeSubfolders, &QAction::triggered, this, [this](bool checked) { Data().IncludeSubfolders = checked; });
    // Hiding a companion this way does not close it, so it is not disconnected. Showing it again
    // repeats its FormShow.
    connect(CustomItem1, &QAction::triggered, this, [](bool checked) { frmScannerFiles->setVisible(checked); });
    connect(CustomItem5, &QAction::triggered, this, [](bool checked) { frmScannerDllform->setVisible(checked); });
}

// Valid only between the construction and destruction of the log window.
TScannerData &TfrmMainScanner::Data() const
{
    return frmScannerDllform->Data;
}

void TfrmMainScanner::setVisible(bool visible)
{
    // Worked out before the base call, because isVisible() is true afterwards. FormShow then runs
    // only on a hidden-to-shown change.
    const bool showing = visible && !isVisible();
    QDialog::setVisible(visible);
    if (showing)
        FormShow();
}

void TfrmMainScanner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base setVisible delivers this event synchronously, so the dialog is placed before
    // FormShow measures its frame.
    PlaceAtTop();
}

void TfrmMainScanner::PlaceAtTop()
{
    const QRect work = ui::AvailableArea(this);
    const QMargins margins = ui::FrameMargins(this);
    // With a client height of 79 and frame margins of 30 and 8, the frame is 117 pixels high at
    // the top of the work area.
    ui::SetFrameGeometry(this,
                         QRect(work.left(), work.top(), work.width(), height() + margins.top() + margins.bottom()));
}

void TfrmMainScanner::FormShow()
{
    // The "Source files" window goes below this one on the left and the log window fills the
    // rest. The frames, title bars included, meet without covering each other.
    const QRect work = ui::AvailableArea(this);
    const QRect toolbar = ui::FrameRect(this);
    // QRect::bottom is inclusive. With a work top of 0 and a frame bottom of 116, the offset is
    // 117, so the queue window's frame starts on the next pixel row.
    frmScannerFiles->SetTopOffset(toolbar.bottom() + 1 - work.top());
    frmScannerFiles->show();
    // Read after show(), so the rectangle includes the title bar.
    const QRect files = ui::FrameRect(frmScannerFiles);
    // With a work right of 1919 and a files right of 599, the log window spans x 600 to 1919 at
    // the same top and height.
    ui::SetFrameGeometry(frmScannerDllform,
                         QRect(files.right() + 1, files.top(), work.right() - files.right(), files.height()));
    // The log window's showEvent connects the databases, so the queue can only be opened after
    // this line.
    frmScannerDllform->show();
    try {
        // A failure is only reported, and all three windows stay up.
        Data().Tfound.open();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}

void TfrmMainScanner::done(int result)
{
    if (Data().Counters.Running)
        return;
    // Closes the companions before the dialog itself.
    FormClose();
    QDialog::done(result);
}

void TfrmMainScanner::FormClose()
{
    frmScannerFiles->close();
    // Closing the log window disconnects the databases and saves the settings, so the queue window
    // is closed first.
    frmScannerDllform->close();
}

void TfrmMainScanner::SetRunning(bool running)
{
    for (QAction *command : {TeSpeedButton2, TeSpeedButton3, TeSpeedButton1, TeSpeedButton4})
        command->setEnabled(!running);
    LMDShapeButton4->setVisible(running);
    frmScannerFiles->SetRunning(running);
    // The override cursor is a stack. Both click handlers pair each push with a restore, including
    // after a caught error.
    if (running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmMainScanner::CountResult(int code)
{
    Data().Counters.CountResult(code);
    frmScannerDllform->ShowCounters();
}

void TfrmMainScanner::LMDShapeButton4Click()
{
    // Only raises the flag for the search or run to read. The button hides at once.
    Data().Counters.StopRequested = true;
    LMDShapeButton4->setVisible(false);
}

void TfrmMainScanner::TeSpeedButton2Click()
{
    TFolderScan scan(Data());
    // Status panel 1 shows the folder being searched.
    scan.OnFolder = [](const QString &folder) { frmScannerDllform->ShowPanel(1, folder); };
    // Called for each queued file, so the found count grows while the search goes on.
    scan.OnQueued = [](const QString &) {
        frmScannerDllform->ShowCounters();
        frmScannerFiles->ShowFoundTotal();
    };
    SetRunning(true);
    try {
        // Declared inside try, so if Search throws, the destructor commits the rows already queued
        // before the error is shown.
        TQueueBatch batch(Data());
        // The folder comes from the queue window, and "Select files on found" is read at this
        // moment.
        scan.Search(frmScannerFiles->Folder(), Data().IncludeSubfolders, cbImedCheck->isChecked());
        // An explicit commit lets a commit error reach the catch below. The destructor then does
        // nothing.
        batch.Commit();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    SetRunning(false);
    // A final refresh after the busy state ends.
    frmScannerDllform->ShowCounters();
}

void TfrmMainScanner::TeSpeedButton3Click()
{
    TImportRun run(Data());
    run.OnWaiting = [] {
        frmScannerDllform->ShowPanel(1, App->Translate("Waiting for another import or conversion "
                                                       "of this library to end..."));
    };
    run.OnFileStarted = [](const QString &fileName) { frmScannerDllform->ShowPanel(1, fileName); };
    run.OnCounted = [](int) { frmScannerDllform->ShowCounters(); };
    SetRunning(true);
    try {
        run.Run();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    SetRunning(false);
}

void TfrmMainScanner::TeSpeedButton1Click()
{
    const QString fileName =
        ui::saveFileNameWithSuffix(App->Translate("Save log..."), QString(), QStringLiteral("*.txt"), QStringLiteral(".txt"), this);
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;
    try {
        ExportLog(Data().tErrors, fileName);
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
        // Returning here means "Ready" is shown only after a successful export.
        return;
    }
    ui::prompter().information(App->Translate("Ready"), this);
}
