#include "import/UScannerDllForm.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "import/ScannerIcons.h"
#include "import/UFrmMainScanner.h"
#include "import/UUfrmScannerFiles.h"
#include "platform/ui/Prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmScannerDllform *frmScannerDllform = nullptr;

TfrmScannerDllform::TfrmScannerDllform(TDMLibrary &dm, QWidget *parent)
    : QWidget(parent, Qt::Window),
      Data(dm)
{
    setObjectName("frmScannerDllform");
    setWindowTitle("Log");
    resize(640, 480);

    MainLayout = new QVBoxLayout(this);
    BuildLegend();
    MainLayout->addStretch(1);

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

    Clock = new QTimer(this);
    Clock->setInterval(1000);
    connect(Clock, &QTimer::timeout, this, &TfrmScannerDllform::ShowClock);
}

void TfrmScannerDllform::ShowClock()
{
    StatusPanels[0]->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void TfrmScannerDllform::BuildLegend()
{
    auto *legend = new QGroupBox("Legend", this);
    legend->setObjectName("Legend");
    auto *grid = new QGridLayout(legend);
    const auto addRow = [this, legend, grid](QToolButton *&button, QLabel *&count, const char *buttonName,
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
    addRow(btnReady, Label15, "btnReady", "Label15", irReady, "Ready for process");
    addRow(btnUpd, lblUpd, "btnUpd", "lblUpd", ScannerIconIndex(irUpdated), "Updated");
    addRow(btnAdd, lblAdd, "btnAdd", "lblAdd", irAdded, "Successfully added");
    addRow(btnArc, lblBadArc, "btnArc", "lblBadArc", irBadArchive, "Bad archve");
    addRow(btnXML, lblXML, "btnXML", "lblXML", irXmlError, "MSXML error");
    addRow(btnParse, lblParse, "btnParse", "lblParse", irParseError, "Parsing  error");
    addRow(btnDupe, lblDupe, "btnDupe", "lblDupe", irDuplicate, "Duplicate");
    addRow(btnData, lblDB, "btnData", "lblDB", irDatabaseError, "Error updating database");
    grid->setColumnStretch(0, 1);
    MainLayout->addWidget(legend);
}

void TfrmScannerDllform::ShowPanel(int panel, const QString &text)
{
    QLabel *label = StatusPanels.at(panel);
    label->setText(text);
    label->repaint();
}

void TfrmScannerDllform::ShowCounters()
{
    const TScannerCounters &counters = Data.Counters;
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
    Data.Counters.Recount(Data.DM.DatabasePortal, Data.pFIBTransaction4);
    ShowCounters();
}

void TfrmScannerDllform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmScannerDllform::FormShow()
{
    Data.ReadSettings();
    if (frmMainScanner) {
        frmMainScanner->chbIncludeSubfolders->setChecked(Data.IncludeSubfolders);
        frmMainScanner->CustomItem5->setChecked(true);
    }
    if (frmScannerFiles)
        frmScannerFiles->dirFolders->setText(Data.LastFolder);
    Clock->start();
    ShowClock();
    try {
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
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

void TfrmScannerDllform::FormClose()
{
    Clock->stop();
    if (frmScannerFiles)
        Data.LastFolder = frmScannerFiles->dirFolders->text();
    try {
        Data.Disconnect();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    if (frmMainScanner)
        frmMainScanner->CustomItem5->setChecked(false);
}
