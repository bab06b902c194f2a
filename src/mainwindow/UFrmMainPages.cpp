// The five pages of the main window: their grids, panels and the bindings to the data module.
#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/SplitterExtent.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/SortMarkHeader.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes an empty sheet with an object name and appends it as a tab, so the order of the calls sets
// the tab indexes: Authors 0 to News 4, the same numbers that BookPanels and AddBookPanel use. The
// caption stays English here because start-up translates the window later.
QWidget *page(QTabWidget *pages, const char *name, const char *caption)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(name);
    pages->addTab(sheet, caption);
    return sheet;
}

// A master list beside the books: the master side keeps its width when the window grows.
QSplitter *masterAndBooks(QWidget *master, QWidget *books, QWidget *sheet)
{
    // Stretch factors 0 and 1 give all added width to the books, so the master list keeps its
    // width as the window grows. 330 and 770 are only the starting split, and a stored extent can
    // replace them.
    auto *split = new QSplitter(Qt::Horizontal, sheet);
    split->addWidget(master);
    split->addWidget(books);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({330, 770});
    // Neither side can be dragged down to nothing, so a stored extent never has to restore a
    // hidden pane.
    split->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);
    return split;
}

} // namespace

// Order matters here: each AddBookPanel call fills BookPanels[page], and the DBGridEh2 to
// ImgViewNews aliases further down read those slots, so they must come after all five panels
// exist.
void TFrmMain::BuildPages()
{
    PageMain = new QTabWidget(this);
    PageMain->setObjectName("PageMain");
    TabAuto = page(PageMain, "TabAuto", "Authors");
    TeTabSheet2 = page(PageMain, "TeTabSheet2", "Sequences");
    TeTabSheet3 = page(PageMain, "TeTabSheet3", "Genres");
    TabSearch = page(PageMain, "TabSearch", "Search results");
    TeTabSheet5 = page(PageMain, "TeTabSheet5", "News");

    // Authors: the alphabet panel (its tabs come from the language folder) above the authors.
    auto *authors = new QWidget;
    pnABCPanel = new QWidget(authors);
    pnABCPanel->setObjectName("pnABCPanel");
    pnABCPanel->setFixedHeight(24);
    DBGridEh1 = AddMasterGrid("DBGridEh1");
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu's screen position is kept in AuthorMenuPoint so that the charset window can open
    // where the menu was.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        AuthorMenuPoint = DBGridEh1->viewport()->mapToGlobal(at);
        PopMenuAuthor->popup(AuthorMenuPoint);
    });
    // A double click on an author runs "Edit author info".
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        // Every command exists from construction on, so the lookup does not give null. The double
        // click does nothing until the feature that owns "Edit author info" enables it.
        if (QAction *edit = Command("miEditAuthorInfo"); edit->isEnabled())
            edit->trigger();
    });
    // The tabs stand in one row; a row wider than the author list scrolls.
    auto *abcScroll = new QScrollArea(authors);
    abcScroll->setObjectName("abcScroll");
    abcScroll->setWidget(pnABCPanel);
    abcScroll->setWidgetResizable(true);
    abcScroll->setFrameShape(QFrame::NoFrame);
    abcScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    abcScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip is the 24-pixel panel plus the style's scroll-bar height. For example, a 16-pixel
    // bar gives 40 pixels, so when a long alphabet needs the horizontal bar, the bar sits under
    // the tabs and does not cover them.
    abcScroll->setFixedHeight(pnABCPanel->height()
                              + abcScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    auto *authorsLayout = new QVBoxLayout(authors);
    authorsLayout->setContentsMargins(0, 0, 0, 0);
    authorsLayout->setSpacing(2);
    authorsLayout->addWidget(abcScroll);
    authorsLayout->addWidget(DBGridEh1);
    // The string is the key under which the layout file keeps this splitter's width, and
    // ApplyLayout matches on it. The AddBookPanel(0, ...) call inside the expression is what fills
    // BookPanels[0].
    PaneExtents.append({"TabAutoMasterWidth", new TSplitterExtent(masterAndBooks(authors, AddBookPanel(0, true), TabAuto))});

    DBGridEh4 = AddMasterGrid("DBGridEh4");
    PaneExtents.append({"TeTabSheet2MasterWidth",
                        new TSplitterExtent(masterAndBooks(DBGridEh4, AddBookPanel(1, true), TeTabSheet2))});

    // Genre groups sit above genres in a vertical splitter. That splitter is the master side of
    // the Genres page and also gets its own extent for the groups' height, so the page has two
    // PaneExtents entries.
    auto *genres = new QSplitter(Qt::Vertical);
    DBGridEh6 = AddMasterGrid("DBGridEh6");
    DBGridEh5 = AddMasterGrid("DBGridEh5");
    genres->addWidget(DBGridEh6);
    genres->addWidget(DBGridEh5);
    genres->setChildrenCollapsible(false);
    PaneExtents.append({"TeTabSheet3MasterWidth",
                        new TSplitterExtent(masterAndBooks(genres, AddBookPanel(2, false), TeTabSheet3))});
    PaneExtents.append({"TeTabSheet3GroupsHeight", new TSplitterExtent(genres)});

    // Search results has no master list, so it has only a book panel and no width extent.
    auto *searchLayout = new QVBoxLayout(TabSearch);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addWidget(AddBookPanel(3, true));

    auto *newsLayout = new QVBoxLayout(TeTabSheet5);
    newsLayout->setContentsMargins(4, 4, 4, 4);
    newsLayout->addWidget(BuildNewsPeriodPanel());
    // A stretch of 1 gives the book panel all the spare height; the period panel keeps its natural
    // height.
    newsLayout->addWidget(AddBookPanel(4, true), 1);

    DBGridEh2 = BookPanels[0]->Grid;
    DBGridEh3 = BookPanels[1]->Grid;
    DBGridEh7 = BookPanels[2]->Grid;
    DBGridEh8 = BookPanels[3]->Grid;
    DBGridEh9 = BookPanels[4]->Grid;
    ImgViewAuth = BookPanels[0]->CoverView;
    ImgViewSeq = BookPanels[1]->CoverView;
    ImgViewGenre = BookPanels[2]->CoverView;
    ImgViewSerch = BookPanels[3]->CoverView;
    ImgViewNews = BookPanels[4]->CoverView;
    const char *const gridNames[] = {"DBGridEh2", "DBGridEh3", "DBGridEh7", "DBGridEh8", "DBGridEh9"};
    const char *const viewNames[] = {"ImgViewAuth", "ImgViewSeq", "ImgViewGenre", "ImgViewSerch", "ImgViewNews"};
    // These object names are the keys that Layout and ApplyLayout compare, so renaming a grid
    // leaves its stored height and columns unmatched. The overlays are named Panel26 for page 0 up
    // to Panel30 for page 4.
    for (int i = 0; i < 5; ++i) {
        BookPanels[i]->Grid->setObjectName(gridNames[i]);
        BookPanels[i]->CoverView->setObjectName(viewNames[i]);
        BookPanels[i]->CoverOverlay->setObjectName(QStringLiteral("Panel%1").arg(26 + i));
    }
    // Only the Authors grid runs the double-click action from the settings; the other four book
    // grids always open the book for reading.
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TFrmMain::RunBookAction);
    for (ui::DataGrid *grid : {DBGridEh3, DBGridEh7, DBGridEh8, DBGridEh9})
        connect(grid, &QAbstractItemView::doubleClicked, this, [] { UserInterface->ReadBook(); });
    // currentChanged passes the new tab index, 0 to 4, which is also the index into BookPanels.
    connect(PageMain, &QTabWidget::currentChanged, this, &TFrmMain::PageShow);

    auto *central = new QWidget(this);
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    // The search panel sits above the tabs and starts hidden; PageMain takes all remaining height.
    centralLayout->addWidget(BuildSearchPanel());
    centralLayout->addWidget(PageMain, 1);
    setCentralWidget(central);

    statusBar()->setObjectName("StatusBarMain");
    StatusHint = new QLabel(this);
    StatusHint->setObjectName("StatusHint");
    StatusHint->setFixedWidth(300);
    statusBar()->addWidget(StatusHint);
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(this);
        panel->setFixedWidth(50);
        statusBar()->addWidget(panel);
    }
}

QWidget *TFrmMain::BuildSearchPanel()
{
    pnSearch1 = new QGroupBox("Search");
    pnSearch1->setObjectName("pnSearch1");
    EdtSearch = new QLineEdit(pnSearch1);
    EdtSearch->setObjectName("EdtSearch");
    // Typing is capped at the longest text the search accepts.
    EdtSearch->setMaxLength(TBaseWork::MaxSearchText);
    // The search compares upper-cased text: what the user types is shown as it is compared.
    connect(EdtSearch, &QLineEdit::textEdited, EdtSearch, [this](const QString &typed) {
        const int at = EdtSearch->cursorPosition();
        EdtSearch->setText(typed.toUpper());
        EdtSearch->setCursorPosition(at);
    });
    BtnSearch = new QPushButton("Find", pnSearch1);
    BtnSearch->setObjectName("BtnSearch");
    auto *layout = new QHBoxLayout(pnSearch1);
    layout->addWidget(new QLabel("Searching string", pnSearch1));
    layout->addWidget(EdtSearch, 1);
    layout->addWidget(BtnSearch);
    pnSearch1->hide();
    return pnSearch1;
}

QWidget *TFrmMain::BuildNewsPeriodPanel()
{
    pnNewsPeriod = new QGroupBox("Search Period");
    pnNewsPeriod->setObjectName("pnNewsPeriod");
    auto *layout = new QHBoxLayout(pnNewsPeriod);
    RgNewRange = new QButtonGroup(pnNewsPeriod);
    RgNewRange->setObjectName("RgNewRange");
    // The button ids 0 to 3 follow this order, so id 3 is the custom period that uses the two date
    // fields.
    const char *const ranges[] = {"Last Week", "Last Month", "Last Year", "Custom Period"};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QRadioButton(ranges[i], pnNewsPeriod);
        RgNewRange->addButton(item, i);
        layout->addWidget(item);
    }
    RgNewRange->button(0)->setChecked(true);
    layout->addSpacing(16);
    const QDate today = QDate::currentDate();
    // The starting From date, seven days before today, matches the preselected "Last Week" range.
    EdtNewsFrom = new QDateEdit(today.addDays(-7), pnNewsPeriod);
    EdtNewsFrom->setObjectName("EdtNewsFrom");
    EdtNewsTo = new QDateEdit(today, pnNewsPeriod);
    EdtNewsTo->setObjectName("EdtNewsTo");
    for (QDateEdit *edit : {EdtNewsFrom, EdtNewsTo})
        edit->setCalendarPopup(true);
    layout->addWidget(new QLabel("From", pnNewsPeriod));
    layout->addWidget(EdtNewsFrom);
    layout->addWidget(new QLabel("to", pnNewsPeriod));
    layout->addWidget(EdtNewsTo);
    BtnShowNews = new QPushButton("Show", pnNewsPeriod);
    BtnShowNews->setObjectName("BtnShowNews");
    layout->addWidget(BtnShowNews);
    layout->addStretch();
    return pnNewsPeriod;
}

TBookPanel *TFrmMain::AddBookPanel(int page, bool showsGenre)
{
    // The panel gets the columns of its page and shares the window's image list. It is stored at
    // its page index before any signal from it can arrive.
    auto *panel = new TBookPanel(BookGridColumns(page), showsGenre, ImageList1);
    BookPanels[page] = panel;
    // The panel is captured, so the handler knows whose list's ORDER BY line to rewrite.
    connect(panel->Grid->sortHeader(), &ui::SortMarkHeader::sortMarkingChanged, this,
            [this, panel] { SortMarkingChanged(panel); });
    connect(panel->Grid, &QWidget::customContextMenuRequested, this, [this, panel](const QPoint &at) {
        PopMenuBook->popup(panel->Grid->viewport()->mapToGlobal(at));
    });
    connect(panel->Grid, &ui::DataGrid::failed, this,
            [this](const QString &message) { ShowDatabaseFailure(message); });
    // Only the shown tab's cover can be under the mouse, so the current index names the page whose
    // cover panel is shown or hidden.
    connect(panel->CoverView, &ui::ImageView::entered, this,
            [this] { UserInterface->ShowCoverPanel(PageMain->currentIndex()); });
    connect(panel->CoverView, &ui::ImageView::left, this,
            [this] { UserInterface->HideCoverPanel(PageMain->currentIndex()); });
    connect(panel->BtnSaveCover, &QToolButton::clicked, this, &TFrmMain::LMDShapeButton4Click);
    return panel;
}

ui::DataGrid *TFrmMain::AddMasterGrid(const char *name)
{
    // Master grids get a bold header and a last column that stretches to fill the width. Their
    // errors go to ShowDatabaseFailure like those of the book grids.
    auto *grid = new ui::DataGrid;
    grid->setObjectName(name);
    QFont bold;
    bold.setBold(true);
    grid->horizontalHeader()->setFont(bold);
    grid->horizontalHeader()->setStretchLastSection(true);
    connect(grid, &ui::DataGrid::failed, this, [this](const QString &message) { ShowDatabaseFailure(message); });
    return grid;
}

// Each GridColumn maps a dataset field to a header title. The model is parented to the grid and
// goes with it. Widths are set after the model because the columns exist only from then on.
void TFrmMain::BindMaster(ui::DataGrid *grid, data::DataSet &rows, const QList<GridColumn> &columns)
{
    QList<data::DataSetModel::Column> shown;
    for (const GridColumn &column : columns)
        shown.append({column.field, column.title});
    grid->setDataSetModel(new data::DataSetModel(&rows, shown, grid));
    for (int c = 0; c < columns.size(); ++c)
        grid->setColumnWidth(c, columns[c].width);
}

// Requires BuildPages to have run, since all five BookPanels are dereferenced, and the data module
// to exist.
void TFrmMain::BindPages()
{
    TDMLibrary &dm = *DMLibrary;
    BindMaster(DBGridEh1, dm.qAuthors,
               {{"lastname", "Lastname", 140}, {"firstname", "Firstname", 110}, {"cnt", "Books", 50}});
    BindMaster(DBGridEh4, dm.qSeq, {{"sequence", "Sequence", 240}, {"cnt", "Books", 50}});
    BindMaster(DBGridEh6, dm.qGrGenre, {{"NAME", "Genres group", 240}, {"cnt", "Books", 50}});
    BindMaster(DBGridEh5, dm.qGenre, {{"rusname", "Genre", 240}, {"cnt", "Books", 50}});

    // The order matches the page index: authors, sequences, genres, search results, news.
    data::DataSet *const books[] = {&dm.qBooks, &dm.qSeqBook, &dm.qGenreBook, &dm.qSearch, &dm.qNews};
    for (int i = 0; i < 5; ++i)
        BookPanels[i]->bind(books[i]);

    // Moving to another author, sequence or genre drops the books selected in the list before.
    connect(&dm.qAuthors, &data::DataSet::currentRowChanged, DBGridEh2, &ui::DataGrid::clearSelectedRows);
    connect(&dm.qSeq, &data::DataSet::currentRowChanged, DBGridEh3, &ui::DataGrid::clearSelectedRows);
    connect(&dm.qGenre, &data::DataSet::currentRowChanged, DBGridEh7, &ui::DataGrid::clearSelectedRows);
    // A list that follows its master reopens on its own; its failure has nobody else to tell.
    for (data::DataSet *detail : {&dm.qBooks, &dm.qSeqBook, &dm.qGenre, &dm.qGenreBook})
        connect(detail, &data::DataSet::failed, this, [this](const QString &message) { ShowDatabaseFailure(message); });
}

TWindowLayout TFrmMain::Layout() const
{
    TWindowLayout layout;
    // Bounds are stored even when the window is maximised; the normal flag records whether they
    // are the window's own size.
    layout.bounds = geometry();
    layout.normal = !isMaximized() && !isMinimized() && !isFullScreen();
    for (const TBookPanel *panel : BookPanels)
        layout.grids.append({panel->Grid->objectName(), panel->GridHeight(), panel->KeptColumns()});
    for (const auto &[name, extent] : PaneExtents)
        layout.extents.append({name, extent->Extent()});
    return layout;
}

void TFrmMain::ApplyLayout(const TWindowLayout &layout)
{
    // An invalid rectangle, as from a layout with no bounds, or an unchanged one leaves the
    // geometry alone.
    if (layout.bounds.isValid() && layout.bounds != geometry())
        setGeometry(layout.bounds);
    // Entries are matched by grid object name, and an entry that names no grid is skipped. A grid
    // missing from the file keeps its current height and columns.
    for (const TGridLayout &grid : layout.grids)
        for (TBookPanel *panel : BookPanels)
            if (panel->Grid->objectName() == grid.name) {
                panel->SetGridHeight(grid.height);
                panel->ApplyColumns(grid.columns);
            }
    for (const auto &[name, extent] : layout.extents)
        for (const auto &[paneName, pane] : std::as_const(PaneExtents))
            if (paneName == name)
                pane->SetExtent(extent);
}
