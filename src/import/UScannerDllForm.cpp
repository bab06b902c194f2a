/*
 * Runs the "Log" window, which owns the shared TScannerData and a Log helper built on it. It shows
 * the ERRORS rows with result icons, the library's matching book, a legend of per-result counts
 * whose buttons filter the log, error text panes and a three-panel status bar with a clock. Its
 * commands pass to Log through Guarded, which reports std::exception messages. Showing the window
 * reads the settings, connects, opens the log and recounts. Closing it disconnects and saves,
 * except while the counters report a run. Row changes in tErrors drive DataSource2DataChange,
 * which fills the panes and enables Replace.
 */
#include "import/UScannerDllForm.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "import/ScannerIcons.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/Colours.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateColumn.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/Prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmScannerDllform *frmScannerDllform = nullptr;

namespace {

// Matches the column order given to LogModel at 652, so CodeColumn is FB2, the result code.
enum LogColumn { ConvertColumn, CodeColumn, NameColumn, DateColumn, FileDateColumn };
// The file date in the grid of the book already in the library.
const int BookFileDateColumn = 4;

} // namespace

// Qt::Dialog makes this a top-level window owned by its parent. Log is built on Data, so Data must
// be declared before Log.
TfrmScannerDllform::TfrmScannerDllform(TDMLibrary &dm, QWidget *parent)
    : QWidget(parent, Qt::Dialog),
      Data(dm),
      Log(Data)
{
    setObjectName("frmScannerDllform");
    setWindowTitle("Log");
    resize(640, 480);

    MainLayout = new QVBoxLayout(this);
    MainLayout->setContentsMargins(2, 2, 2, 2);
    MainLayout->setSpacing(2);
    BuildToolbar();
    auto *panels = new QSplitter(Qt::Vertical, this);
    panels->setObjectName("Panels");
    MainLayout->addWidget(panels, 1);
    BuildLogPanel();
    // Grid1's parent is the "Results" box from BuildLogPanel. In the same way, btnReady's and
    // Memo1's parents are the legend and description boxes, so each Build call must come before
    // its addWidget.
    panels->addWidget(Grid1->parentWidget());
    BuildBookPanel();
    panels->addWidget(BookPanel);
    auto *bottom = new QWidget(panels);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    panels->addWidget(bottom);
    BuildLegend();
    BuildDescription();
    bottomLayout->addWidget(btnReady->parentWidget());
    bottomLayout->addWidget(Memo1->parentWidget(), 1);
    // Only the results panel takes the spare height.
    panels->setStretchFactor(0, 1);
    BuildStatusBar();

    Clock = new QTimer(this);
    // Ticks once a second into status panel 0. It is started on show and stopped on close.
    Clock->setInterval(1000);
    connect(Clock, &QTimer::timeout, this, &TfrmScannerDllform::ShowClock);
}

// Shows an error box for a std::exception. Other exception types pass through.
void TfrmScannerDllform::Guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}

void TfrmScannerDllform::BuildToolbar()
{
    const auto action = [this](const char *name, const char *text, void (TfrmScannerDllform::*slot)()) {
        auto *item = new QAction(text, this);
        item->setObjectName(name);
        item->setToolTip(text);
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    CustomItem4 = action("CustomItem4", "Clear List", &TfrmScannerDllform::CustomItem4Click);
    CustomItem6 = action("CustomItem6", "Move all files to folders depending on operation results",
                         &TfrmScannerDllform::CustomItem6Click);
    // View reuses the double-click handler.
    ViewAction = action("ViewAction", "View", &TfrmScannerDllform::DBGridEh1DblClick);
    TeSpeedButton4 = action("TeSpeedButton4", "Move file to folder depending on operation results",
                            &TfrmScannerDllform::TeSpeedButton4Click);
    TeSpeedButton3 = action("TeSpeedButton3", "Remove from list...", &TfrmScannerDllform::TeSpeedButton3Click);
    TeSpeedButton6 = action("TeSpeedButton6", "Replace document in library", &TfrmScannerDllform::miReplaceClick);
    // Stays disabled until DataSource2DataChange finds a row that can be replaced.
    TeSpeedButton6->setEnabled(false);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->addActions({CustomItem4, CustomItem6, ViewAction, TeSpeedButton4, TeSpeedButton3, TeSpeedButton6});
    MainLayout->addWidget(ToolBar);

    GridMenu = new QMenu(this);
    GridMenu->setObjectName("GridMenu");
    // A second Replace action for the context menu, enabled together with the toolbar one at 852.
    CustomItem5 = action("CustomItem5", "Replace document in library", &TfrmScannerDllform::miReplaceClick);
    CustomItem5->setEnabled(false);
    GridMenu->addActions({ViewAction, CustomItem5});
    GridMenu->addSeparator();
    GridMenu->addActions({TeSpeedButton4, TeSpeedButton3});
}

void TfrmScannerDllform::BuildLogPanel()
{
    auto *panel = new QGroupBox("Results", this);
    panel->setObjectName("Results");
    Grid1 = new ui::DataGrid(panel);
    Grid1->setObjectName("Grid1");
    // CONVERT is hidden at 657, and the FB2 code is drawn as an icon under a blank caption.
    LogModel = new data::DataSetModel(&Data.tErrors,
                                      {{"CONVERT", ""}, {"FB2", " "}, {"FILENAME", "File name"},
                                       {"DATEPROCESS", "Date"}, {"FILEDATE", "File date"}},
                                      this);
    Grid1->setDataSetModel(LogModel);
    Grid1->setColumnHidden(ConvertColumn, true);
    Grid1->setColumnWidth(CodeColumn, 22);
    Grid1->setColumnWidth(NameColumn, 311);
    Grid1->setColumnWidth(DateColumn, 116);
    Grid1->setColumnWidth(FileDateColumn, 109);
    // The file name takes the width the other columns leave.
    Grid1->setFitColumn(NameColumn, 80, ui::DataGrid::ColumnFit::Fill);
    // The icons are loaded once and copied into the styler, so painting does not load them again.
    std::array<QIcon, ScannerIconCount> icons;
    for (int i = 0; i < ScannerIconCount; ++i)
        icons[i] = ScannerIcon(i);
    Grid1->cellDelegate()->setStyler([icons](const QModelIndex &index, ui::CellLook &look) {
        if (index.column() != CodeColumn)
            return;
        // The raw code from ValueRole is mapped by ScannerIconIndex to an icon, and the number
        // itself is hidden.
        look.icon = icons[ScannerIconIndex(index.data(data::DataSetModel::ValueRole).toInt())];
        look.textHidden = true;
    });
    FindDialog = new ui::GridFindDialog(Grid1);
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { GridMenu->popup(Grid1->viewport()->mapToGlobal(at)); });
    connect(Grid1, &QAbstractItemView::doubleClicked, this, &TfrmScannerDllform::DBGridEh1DblClick);
    connect(Grid1, &ui::DataGrid::failed, this, [this](const QString &message) { ui::prompter().error(message, this); });

    PathMemo = new QPlainTextEdit(panel);
    PathMemo->setObjectName("PathMemo");
    PathMemo->setReadOnly(true);
    PathMemo->setToolTip("Full path to selected file");
    PathMemo->setMaximumHeight(36);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Grid1, 1);
    layout->addWidget(PathMemo);

    // Row moves, edits and closing the log all refresh the panes. After closing, onRow is false,
    // so they are cleared.
    connect(&Data.tErrors, &data::DataSet::currentRowChanged, this, &TfrmScannerDllform::DataSource2DataChange);
    connect(&Data.tErrors, &data::DataSet::rowChanged, this, &TfrmScannerDllform::DataSource2DataChange);
    connect(&Data.tErrors, &data::DataSet::closed, this, &TfrmScannerDllform::DataSource2DataChange);
}

void TfrmScannerDllform::BuildBookPanel()
{
    BookPanel = new QGroupBox("Book in the library", this);
    BookPanel->setObjectName("BookPanel");
    Label9 = new QLabel(BookPanel);
    Label9->setObjectName("Label9");
    ui::setColour(Label9, QPalette::WindowText, Qt::red);
    QFont bold = Label9->font();
    bold.setBold(true);
    Label9->setFont(bold);
    DBGridEh2 = new ui::DataGrid(BookPanel);
    DBGridEh2->setObjectName("DBGridEh2");
    BookModel = new data::DataSetModel(&Log.qBookInLib,
                                       {{"AUTORLIST", "Author(s)"}, {"BOOKNAME", "Book name"}, {"VERSION", "Ver."},
                                        {"FILESIZE", "File size"}, {"FILEDATE", "File date"}},
                                       this);
    DBGridEh2->setDataSetModel(BookModel);
    const std::array<int, 5> widths{172, 186, 51, 69, 85};
    for (int i = 0; i < 5; ++i)
        DBGridEh2->setColumnWidth(i, widths[i]);
    DBGridEh2->setMaximumHeight(80);
    // Shown only for a row that can be replaced, at 854.
    DBGridEh2->hide();
    auto *layout = new QVBoxLayout(BookPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Label9);
    layout->addWidget(DBGridEh2);
}

void TfrmScannerDllform::BuildLegend()
{
    auto *legend = new QGroupBox("Legend", this);
    legend->setObjectName("Legend");
    auto *grid = new QGridLayout(legend);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(0);
    // Each legend row gets a checked, auto-raised button and a right-aligned count starting at
    // "0", added below the rows already there.
    const auto addRow = [legend, grid](QToolButton *&button, QLabel *&count, const char *buttonName,
                                       const char *countName, int icon, const char *caption) {
        button = new QToolButton(legend);
        button->setObjectName(buttonName);
        button->setIcon(ScannerIcon(icon));
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(true);
        count = new QLabel(QStringLiteral("0"), legend);
        count->setObjectName(countName);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = grid->rowCount();
        grid->addWidget(button, row, 0);
        grid->addWidget(count, row, 1);
    };
    // The "Ready" row shows FoundCount and is not in FilterButtons, so clicking it filters
    // nothing.
    addRow(btnReady, Label15, "btnReady", "Label15", irReady, "Ready for process");
    addRow(btnUpd, lblUpd, "btnUpd", "lblUpd", ScannerIconIndex(irUpdated), "Updated");
    addRow(btnAdd, lblAdd, "btnAdd", "lblAdd", irAdded, "Successfully added");
    addRow(btnArc, lblBadArc, "btnArc", "lblBadArc", irBadArchive, "Bad archve");
    addRow(btnXML, lblXML, "btnXML", "lblXML", irXmlError, "MSXML error");
    addRow(btnParse, lblParse, "btnParse", "lblParse", irParseError, "Parsing  error");
    addRow(btnDupe, lblDupe, "btnDupe", "lblDupe", irDuplicate, "Duplicate");
    addRow(btnData, lblDB, "btnData", "lblDB", irDatabaseError, "Error updating database");
    grid->setColumnStretch(0, 1);
    // Pairs seven buttons with their result codes. Any click rebuilds the filter from all of their
    // states.
    FilterButtons = {{{btnUpd, irUpdated},
                      {btnAdd, irAdded},
                      {btnArc, irBadArchive},
                      {btnXML, irXmlError},
                      {btnParse, irParseError},
                      {btnDupe, irDuplicate},
                      {btnData, irDatabaseError}}};
    for (const auto &[button, code] : FilterButtons)
        connect(button, &QToolButton::clicked, this, &TfrmScannerDllform::btnUpdClick);
}

void TfrmScannerDllform::BuildDescription()
{
    auto *panel = new QGroupBox("Error Description", this);
    panel->setObjectName("ErrorDescription");
    Memo1 = new QPlainTextEdit(panel);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setToolTip("Error Description");
    Memo1->setMaximumHeight(36);
    DetailMemo = new QPlainTextEdit(panel);
    DetailMemo->setObjectName("DetailMemo");
    DetailMemo->setReadOnly(true);
    DetailMemo->setToolTip("Error details");
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Memo1);
    layout->addWidget(DetailMemo, 1);
}

void TfrmScannerDllform::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const std::array<int, 3> widths{150, 350, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i], i == 1 ? 1 : 0);
    }
    MainLayout->addWidget(StatusBar1);
}

void TfrmScannerDllform::ShowClock()
{
    // Uses the locale's short date-time format.
    StatusPanels[0]->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void TfrmScannerDllform::ShowPanel(int panel, const QString &text)
{
    QLabel *label = StatusPanels.at(panel);
    label->setText(text);
    // repaint paints at once instead of queuing an update, so the text shows while a scan or run
    // is still inside its call.
    label->repaint();
}

void TfrmScannerDllform::ShowCounters()
{
    const TScannerCounters &counters = Data.Counters;
    // Ready shows FoundCount, and every other label shows the count for its result code.
    const std::array<std::pair<QLabel *, int>, 8> shown{{
        {Label15, counters.FoundCount},
        {lblAdd, counters.count(irAdded)},
        {lblBadArc, counters.count(irBadArchive)},
        {lblXML, counters.count(irXmlError)},
        {lblParse, counters.count(irParseError)},
        {lblDupe, counters.count(irDuplicate)},
        {lblDB, counters.count(irDatabaseError)},
        {lblUpd, counters.count(irUpdated)},
    }};
    for (const auto &[label, count] : shown) {
        label->setText(QString::number(count));
        label->repaint();
    }
}

void TfrmScannerDllform::RefreshCounters()
{
    // Recounts from the portal in the queue's transaction, then shows the numbers.
    Data.Counters.Recount(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    ShowCounters();
}

void TfrmScannerDllform::DataSource2DataChange()
{
    const data::DataSet &log = Data.tErrors;
    // A positive recNo counts as being on a row.
    const bool onRow = log.isOpen() && log.recNo() > 0;
    LogRowView view;
    try {
        // If CurrentRow throws, view keeps its default values.
        view = Log.CurrentRow();
    } catch (const std::exception &) {
        // The panels only show the row; the commands report their own errors.
    }
    PathMemo->setPlainText(onRow ? log.field("FILENAME").toString() : QString());
    DetailMemo->setPlainText(onRow ? log.field("ERRDETAIL").toString() : QString());
    Memo1->setPlainText(view.Description);
    // The notice is shown only when a row is current.
    Label9->setText(onRow ? view.Notice : QString());
    TeSpeedButton6->setEnabled(view.CanReplace);
    CustomItem5->setEnabled(view.CanReplace);
    DBGridEh2->setVisible(view.CanReplace);
}

void TfrmScannerDllform::btnUpdClick()
{
    QList<int> pressed;
    for (const auto &[button, code] : FilterButtons)
        if (button->isChecked())
            pressed.append(code);
    // When no button is checked, an empty list is passed.
    Guarded([&] { Log.ApplyFilter(pressed); });
}

void TfrmScannerDllform::DBGridEh1DblClick()
{
    // Nothing runs when Log.View gives no command. The program started is detached, so it can
    // outlive this window.
    if (const std::optional<ViewCommand> command = Log.View())
        QProcess::startDetached(command->Program, command->Arguments);
}

void TfrmScannerDllform::miReplaceClick()
{
    Guarded([this] { Log.Replace(); });
    // Guarded swallows the error, so the counts and panes are refreshed whether or not Replace
    // succeeded.
    ShowCounters();
    DataSource2DataChange();
}

void TfrmScannerDllform::TeSpeedButton4Click()
{
    Guarded([this] { Log.MoveOne(); });
}

void TfrmScannerDllform::CustomItem6Click()
{
    Guarded([this] { Log.MoveAll(); });
    // Moving the files changes the counts, so they are shown again.
    ShowCounters();
}

void TfrmScannerDllform::TeSpeedButton3Click()
{
    Guarded([this] { Log.RemoveOne(); });
}

void TfrmScannerDllform::CustomItem4Click()
{
    // The counts are refreshed after the log is cleared.
    Guarded([this] { Log.ClearLog(); });
    ShowCounters();
}

void TfrmScannerDllform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on every show, including a re-show from the Windows menu.
    FormShow();
}

void TfrmScannerDllform::FormShow()
{
    // The dates need the width of their texts in the font the windows have by now.
    ui::FitDateTimeColumn(*Grid1, DateColumn);
    ui::FitDateTimeColumn(*Grid1, FileDateColumn);
    ui::FitDateTimeColumn(*DBGridEh2, BookFileDateColumn);
    // Must precede Connect, which attaches to the DataBaseFile read here.
    Data.ReadSettings();
    // The main window uses this to set its subfolder toggle and the queue window's folder.
    emit SettingsRead(Data.IncludeSubfolders, Data.LastFolder);
    emit VisibilityChanged(true);
    Clock->start();
    ShowClock();
    try {
        // Connect, open and recount run in order, and a failure skips the steps after it.
        Data.Connect();
        Data.tErrors.open();
        RefreshCounters();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}

void TfrmScannerDllform::closeEvent(QCloseEvent *event)
{
    // The scan and the run work on the connections this would close.
    if (Data.Counters.Running) {
        // Ignoring the event keeps the window open, so nothing is disconnected.
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

void TfrmScannerDllform::FormClose()
{
    Clock->stop();
    FindDialog->hide();
    // Released before the connections go down at 944.
    Log.CloseBookInLib();
    try {
        Data.Disconnect();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    // Sent even when Disconnect fails, so the Windows menu checkmark is cleared.
    emit VisibilityChanged(false);
}

