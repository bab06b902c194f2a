/*
 * Builds the "Source files" window around the found-files queue in Data.Tfound, shown through a
 * DataSetModel in Grid2 with a tick column and a result-picture column drawn by two local
 * delegates. The grid's current row and the model's current row follow each other, and each move
 * or close of the queue refreshes the full-path memo below the grid. The popup menu's commands all
 * go through RunFoundCommand, which holds back the grid's repaints, shows any error and then emits
 * CountsChanged. Typing or browsing a folder writes it straight into Data.LastFolder, and showing
 * the window places it and emits VisibilityChanged.
 */
#include "import/UUfrmScannerFiles.h"

#include "core/UApp.h"
#include "import/ScannerIcons.h"
#include "import/UScannerData.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DateColumn.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

TfrmScannerFiles *frmScannerFiles = nullptr;

namespace {

// Any nonzero value counts as ticked, so a stored 2 reads as ticked, and an empty or non-numeric
// value reads as 0, unticked.
bool isTicked(const QModelIndex &index)
{
    return index.data(data::DataSetModel::ValueRole).toInt() != 0;
}

// The tick that selects a file for the import: a check box that a click or the space bar turns,
// written to the queue at once.
class TickDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the usual cell background and selection with the text removed, then the check box over
    // it, taking the enabled state from the cell so the box greys out while SetRunning has
    // disabled the grid.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        QStyleOptionButton box;
        box.rect = checkRect(option);
        box.state = (isTicked(index) ? QStyle::State_On : QStyle::State_Off) | (option.state & QStyle::State_Enabled);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    // A left-button release anywhere in the cell counts, not only one on the box, and so does
    // Space. Either one writes 0 or 1 through setData at once. Returning true consumes the event;
    // anything else is declined.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        const bool click = event->type() == QEvent::MouseButtonRelease
                           && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                           && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool key = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!click && !key)
            return false;
        model->setData(index, isTicked(index) ? 0 : 1, Qt::EditRole);
        return true;
    }

private:
    // The box gets the style's indicator size, centred in the cell and following the cell's layout
    // direction.
    static QRect checkRect(const QStyleOptionViewItem &option)
    {
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
    }
};

// The result code as its picture, at the cell's top left corner.
class CodeIconDelegate : public QStyledItemDelegate
{
public:
    // Loads every picture once here, so paint only looks them up.
    explicit CodeIconDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
    {
        for (int i = 0; i < ScannerIconCount; ++i)
            Icons[i] = ScannerIcon(i);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        // ScannerIconIndex turns the stored code into an index into Icons. The picture is always
        // 16 by 16 at the top left, whatever the cell's size.
        const int code = index.data(data::DataSetModel::ValueRole).toInt();
        Icons[ScannerIconIndex(code)].paint(painter, QRect(option.rect.topLeft(), QSize(16, 16)));
    }

private:
    std::array<QIcon, ScannerIconCount> Icons;
};

} // namespace

TfrmScannerFiles::TfrmScannerFiles(TScannerData &data, QWidget *parent)
    : QWidget(parent, Qt::Dialog),
      Data(data),
      FoundList(data)
{
    setObjectName("frmScannerFiles");
    setWindowTitle("Source files");
    resize(400, 560);

    dirFolders = new QLineEdit(this);
    dirFolders->setObjectName("dirFolders");
    dirFolders->setToolTip("Select processing folder...");
    dirFoldersBrowse = new QToolButton(this);
    dirFoldersBrowse->setObjectName("dirFoldersBrowse");
    dirFoldersBrowse->setText(QStringLiteral("..."));
    dirFoldersBrowse->setToolTip("Select processing folder...");
    connect(dirFoldersBrowse, &QToolButton::clicked, this, &TfrmScannerFiles::BrowseFolder);
    // This also fires on SetFolder's and BrowseFolder's setText, so LastFolder follows every
    // change, not only typing.
    connect(dirFolders, &QLineEdit::textChanged, this, [this](const QString &folder) { Data.LastFolder = folder; });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(dirFolders, 1);
    folderRow->addWidget(dirFoldersBrowse);

    Header = new QGroupBox("Founded files", this);
    Header->setObjectName("Header");
    // Header must exist first because the grid and the memo are made as its children, and
    // BuildPopupMenu needs Grid2.
    BuildGrid();
    BuildPopupMenu();
    DBMemo1 = new QPlainTextEdit(Header);
    DBMemo1->setObjectName("DBMemo1");
    DBMemo1->setReadOnly(true);
    DBMemo1->setToolTip("Full path to selected file");
    Splitter1 = new QSplitter(Qt::Vertical, Header);
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(Grid2);
    Splitter1->addWidget(DBMemo1);
    Splitter1->setStretchFactor(0, 1);
    // Starts at 400 px for the grid and 60 px for the memo, and the stretch factor gives any extra
    // height to the grid.
    Splitter1->setSizes({400, 60});
    auto *headerLayout = new QVBoxLayout(Header);
    headerLayout->addWidget(Splitter1);

    SB1 = new QStatusBar(this);
    SB1->setObjectName("SB1");
    SB1->setSizeGripEnabled(false);
    SB1Panel = new QLabel(SB1);
    SB1Panel->setObjectName("SB1Panel");
    SB1->addWidget(SB1Panel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(Header, 1);
    layout->addWidget(SB1);
}

void TfrmScannerFiles::BuildGrid()
{
    Grid2 = new QTableView(Header);
    Grid2->setObjectName("Grid2");
    Grid2->setToolTip("Founded files");
    Grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the tick changes, through its own delegate.
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->verticalHeader()->hide();
    Grid2->verticalHeader()->setDefaultSectionSize(18);
    // The file name takes whatever width the first three columns leave.
    Grid2->horizontalHeader()->setStretchLastSection(true);

    // The field order must match the column enum: CONVERT is the tick, FB2 the result code, then
    // DATEFOUND and stem.
    Model = new data::DataSetModel(&Data.Tfound,
                                   {{"CONVERT", " "}, {"FB2", " "}, {"DATEFOUND", "Date"}, {"stem", "File name"}}, this);
    Model->setEditable(true);
    // Any failure the model reports, such as a rejected tick write, is shown as an error over this
    // window.
    connect(Model, &data::DataSetModel::failed, this, [this](const QString &message) { ui::prompter().error(message, this); });
    Grid2->setModel(Model);
    Grid2->setItemDelegateForColumn(TickColumn, new TickDelegate(Grid2));
    Grid2->setItemDelegateForColumn(CodeColumn, new CodeIconDelegate(Grid2));
    Grid2->setColumnWidth(TickColumn, 20);
    Grid2->setColumnWidth(CodeColumn, 20);
    Grid2->setColumnWidth(DateColumn, 108);
    Grid2->setColumnWidth(NameColumn, 206);

    // Moving in the grid moves the model's current row, and through it the queue's.
    connect(Grid2->selectionModel(), &QItemSelectionModel::currentRowChanged, Model,
            [this](const QModelIndex &current) { Model->setCurrentRow(current.row()); });
    connect(Model, &data::DataSetModel::currentRowChanged, this, [this](int row) {
        // The row check stops the loop back from the first handler. The view keeps its current
        // column, or uses NameColumn if it has none. For example, if the queue moves to row 5
        // while the view sits at row 2, column 2, the view goes to row 5, column 2.
        if (row >= 0 && Grid2->currentIndex().row() != row)
            Grid2->setCurrentIndex(Model->index(row, Grid2->currentIndex().isValid() ? Grid2->currentIndex().column() : NameColumn));
    });
    connect(&Data.Tfound, &data::DataSet::currentRowChanged, this, &TfrmScannerFiles::ShowCurrentPath);
    // After a close the queue is no longer open, so ShowCurrentPath empties the memo.
    connect(&Data.Tfound, &data::DataSet::closed, this, &TfrmScannerFiles::ShowCurrentPath);
}

void TfrmScannerFiles::BuildPopupMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    // Makes each action as a child of the window, wires it to the given member and appends it to
    // the popup menu in call order.
    const auto item = [this](const char *name, const char *text, void (TfrmScannerFiles::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        PopupMenu->addAction(action);
    };
    item("Selectall1_old", "Select All", &TfrmScannerFiles::Selectall1_oldClick);
    item("UnselectAll1_old", "Unselect All", &TfrmScannerFiles::UnselectAll1_oldClick);
    item("InvertSelection1_old", "Invert Selection", &TfrmScannerFiles::InvertSelection1_oldClick);
    PopupMenu->addSeparator();
    item("ClearList1_old", "Clear List", &TfrmScannerFiles::ClearList1_oldClick);
    item("miClearSuccess", "Remove successed", &TfrmScannerFiles::miClearSuccessClick);
    Grid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(Grid2->viewport()->mapToGlobal(at)); });
}

// Updates come back on and CountsChanged is emitted even when the command throws a std::exception,
// once its message has been shown.
void TfrmScannerFiles::RunFoundCommand(const std::function<void()> &command)
{
    // The grid follows the queue again once the whole list is changed.
    Grid2->setUpdatesEnabled(false);
    try {
        command();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    Grid2->setUpdatesEnabled(true);
    emit CountsChanged();
}

void TfrmScannerFiles::Selectall1_oldClick()
{
    RunFoundCommand([this] { FoundList.TickFound(TFoundList::Tick::All); });
}

void TfrmScannerFiles::UnselectAll1_oldClick()
{
    RunFoundCommand([this] { FoundList.TickFound(TFoundList::Tick::None); });
}

void TfrmScannerFiles::InvertSelection1_oldClick()
{
    RunFoundCommand([this] { FoundList.TickFound(TFoundList::Tick::Invert); });
}

void TfrmScannerFiles::ClearList1_oldClick()
{
    RunFoundCommand([this] { FoundList.ClearFound(); });
}

void TfrmScannerFiles::miClearSuccessClick()
{
    RunFoundCommand([this] { FoundList.RemoveSucceeded(); });
}

QString TfrmScannerFiles::Folder() const
{
    return dirFolders->text();
}

void TfrmScannerFiles::SetFolder(const QString &folder)
{
    dirFolders->setText(folder);
}

void TfrmScannerFiles::ShowCurrentPath()
{
    const data::DataSet &found = Data.Tfound;
    // Shows FILENAME only when the queue is open and positioned on a record (recNo above 0);
    // otherwise it shows nothing.
    DBMemo1->setPlainText(found.isOpen() && found.recNo() > 0 ? found.field("FILENAME").toString() : QString());
}

void TfrmScannerFiles::ShowFoundTotal()
{
    // With FoundTotal at 12 this reads "Found: 12 files", with both words translated.
    SB1Panel->setText(App->Translate("Found:") + QLatin1Char(' ') + QString::number(Data.Counters.FoundTotal)
                      + QLatin1Char(' ') + App->Translate("files"));
    SB1Panel->repaint();
}

void TfrmScannerFiles::SetRunning(bool running)
{
    Grid2->setEnabled(!running);
    // Turning off updates means the grid doesn't repaint while a scan or run changes the queue;
    // turning them back on repaints it.
    Grid2->setUpdatesEnabled(!running);
    dirFolders->setEnabled(!running);
    dirFoldersBrowse->setEnabled(!running);
}

void TfrmScannerFiles::BrowseFolder()
{
    const QString folder = ui::prompter().folder(App->Translate("Select processing folder..."), dirFolders->text(), this);
    // An empty result means the dialog was cancelled, so the folder stays as it is. A chosen
    // folder gets a trailing backslash.
    if (!folder.isEmpty())
        dirFolders->setText(TApp::AddTrailingBackslash(folder));
}

void TfrmScannerFiles::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmScannerFiles::FormShow()
{
    // The date needs the width of its text in the font the windows have by now.
    ui::FitDateTimeColumn(*Grid2, DateColumn);
    // Below the toolbar window, down the left edge of the screen to its bottom.
    const QRect work = ui::AvailableArea(this);
    // Keeps the current frame width. For example, with an available area whose top is 0 and height
    // 1000 and a TopOffset of 120, the frame goes to y 120 with height 880.
    ui::SetFrameGeometry(
        this, QRect(work.left(), work.top() + TopOffset, ui::FrameRect(this).width(), work.height() - TopOffset));
    emit VisibilityChanged(true);
}

void TfrmScannerFiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmScannerFiles::FormResize()
{
    // Emitted on every resize, including the one that SetFrameGeometry causes while the window is
    // shown.
    emit HeightChanged(height());
}

void TfrmScannerFiles::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Emitted after the base handler, which accepts the close by default.
    emit VisibilityChanged(false);
}
