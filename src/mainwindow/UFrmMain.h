#pragma once
// The main window: menus, toolbar, the five pages of the library and the status bar. It owns the
// application context and runs start-up and shutdown in their order.
#include "core/WindowLayout.h"
#include "database/UBaseWork.h"
#include "mainwindow/BookGrids.h"
#include "mainwindow/MainImages.h"
#include "platform/plugins/PluginLoader.h"

#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class TBookPanel;
class TSplitterExtent;

namespace data {
class DataSet;
}

namespace ui {
class DataGrid;
class ImageView;
}

class TFrmMain : public QMainWindow, public TLayoutWindow
{
    Q_OBJECT
public:
    TFrmMain();
    ~TFrmMain() override;

    // The book side of page 0 (Authors) to 4 (News); null for any other index.
    TBookPanel *BookPanel(int page) const;

    // The menu, toolbar or context-menu command with the given object name; null when there is
    // none. Every command exists from construction on; a feature connects and enables its own.
    QAction *Command(const QString &name) const;
    // Connects the named command to `run` and enables it.
    void ConnectCommand(const char *name, std::function<void()> run);

    // The warning shown for a plug-in file that could not be loaded.
    static QString PluginErrorText(const QString &fileName, int code);
    // The first half of the answer to a termination signal: the rich-text editor keeps its
    // unsaved text (RichTextEditor.h), every open dialog ends as cancelled without asking, and
    // the next close of the window skips the quit question. The caller then lets the running
    // code unwind to the top and closes the window there.
    void PrepareShutdown();

    // Opens the library that the settings name now (after the library list connected one, or
    // after an import). Opening another library than the one open makes the user the guest and
    // then tries the remembered login against it.
    void ReopenLibrary();

    // Runs the double-click action of the settings (UserBookAction) on the current book.
    void RunBookAction();
    // "Mark as readed/unreaded": the current book of the active page becomes unread when the
    // current user has read it, else read; a guest is offered the login first.
    void ToggleRead();

    // What the layout file keeps of the window: its bounds, the heights and columns of the five
    // book grids, and the widths of the master lists beside them.
    TWindowLayout Layout() const override;
    void ApplyLayout(const TWindowLayout &layout) override;

    // Fills the alphabet panel above the authors with one tab per entry of Language/Abc.txt among
    // the shipped files (SharedDir).
    void BuildAlphabetPanel();

    TImageList ImageList1;

    QMenu *miLibrary;
    QAction *Open1;
    QAction *Exit1;
    QMenu *miAdditional;
    QMenu *miTools;
    QMenu *miLanguage;
    QAction *miTmp;
    QToolBar *TeToolBar1;
    // The toolbar's buttons in their order; a button that runs a menu command is enabled with it.
    QList<QAction *> ToolbarActions;

    QMenu *TePopupMenu1;
    QMenu *TePopupMenu2;
    QMenu *PopMenuAuthor;
    QMenu *PopMenuBook;
    QAction *miReadBook;
    QAction *miSaveBooks;
    QAction *miRemoveFromRead;

    QGroupBox *pnSearch1;
    QLineEdit *EdtSearch;
    QPushButton *BtnSearch;

    QTabWidget *PageMain;
    QWidget *TabAuto;
    QWidget *TeTabSheet2;
    QWidget *TeTabSheet3;
    QWidget *TabSearch;
    QWidget *TeTabSheet5;

    // Authors page: the alphabet panel above the authors.
    QWidget *pnABCPanel;
    ui::DataGrid *DBGridEh1;
    // Sequences page.
    ui::DataGrid *DBGridEh4;
    // Genres page: groups above genres.
    ui::DataGrid *DBGridEh6;
    ui::DataGrid *DBGridEh5;
    // News page.
    QGroupBox *pnNewsPeriod;
    QButtonGroup *RgNewRange;
    QDateEdit *EdtNewsFrom;
    QDateEdit *EdtNewsTo;
    QPushButton *BtnShowNews;

    // The book grids and cover views of pages 0 to 4.
    ui::DataGrid *DBGridEh2;
    ui::DataGrid *DBGridEh3;
    ui::DataGrid *DBGridEh7;
    ui::DataGrid *DBGridEh8;
    ui::DataGrid *DBGridEh9;
    ui::ImageView *ImgViewAuth;
    ui::ImageView *ImgViewSeq;
    ui::ImageView *ImgViewGenre;
    ui::ImageView *ImgViewSerch;
    ui::ImageView *ImgViewNews;

    QLabel *StatusHint;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildBookMenu();
    void BuildAuthorMenu();
    // Adds a command to a menu, disabled until its feature connects it.
    QAction *AddCommand(QMenu *menu, const char *name, const char *caption, int image = -1);
    // Adds a toolbar button; with a command it runs the command and follows its enabled state.
    QAction *AddToolbarButton(const char *name, const char *hint, int image, QAction *command);
    void BuildPages();
    QWidget *BuildSearchPanel();
    QWidget *BuildNewsPeriodPanel();
    TBookPanel *AddBookPanel(int page, bool showsGenre);
    ui::DataGrid *AddMasterGrid(const char *name);
    // Puts the data module's datasets into the grids; the titles exist from then on, so this
    // runs before start-up translates the window.
    void BindPages();
    void BindMaster(ui::DataGrid *grid, data::DataSet &rows, const QList<GridColumn> &columns);
    void FormCreate();
    // Loads the plug-ins of the program's plugins folder; their commands go to "Additional".
    void LoadPlugins();
    // Creates the dialogs of the main window's own commands.
    void CreateDialogs();
    // Statistics, database information, about and the charset check.
    void ConnectToolsCommands();
    void Statistic1Click();
    // Options: the settings dialog, then the library reopened with them.
    void N6Click();
    void Aboutdatabase1_oldClick();
    void miCheckNamesClick();
    // Writes the current author's names into the charset window.
    void ShowAuthorCharset();
    // Applies the skin of the settings (a skin file or a built-in entry); an unreadable skin file
    // is reported and the built-in entry applied instead.
    void ApplySkin();
    void MiOpenLibraryClick();
    // Create, Change storage type and Load genres XML.
    void ConnectLibraryCommands();
    // "Create...": a new library from the template, added to the library list, which then opens.
    void MiNewLibraryClick();
    // "Change storage type...": the conversion dialog for the owner, then the library reopened.
    void CustomItem2Click();
    // "Load genres XML": a genre list read into the library's catalogue for the owner. A file that
    // gives no list is refused with its reason before anything is asked, and changes nothing.
    void CustomItem7Click();
    // "Add Book...": the import tool for a logged-in user, then the library read again.
    void N2Click();
    void ConnectUserCommands();
    // Logs the remembered user in; the failure is told when asked for. Caption and book lists
    // follow the user.
    void LogInDefaultUser(bool reportFailure);
    // The book list of the active page, reopened for the current user at its row; the browse
    // lists are reopened for him in any case.
    void RefreshActiveBooks();
    // Autorize: the login, then the active book list refreshed.
    void ToolButton10Click();
    // Users: owners only.
    void Users1_oldClick();
    bool FormCloseQuery();
    void FormClose();
    void miTmpClick(QAction *item);

    // A change of a book grid's sort marks rewrites the ORDER BY line of its list.
    void SortMarkingChanged(TBookPanel *panel);
    // The status-bar hint of the toolbar button under the mouse; none over the free toolbar.
    void ShowToolbarHint(QWidget *under);
    void PageShow(int page);
    // Saves the shown cover of the active page as a JPEG file.
    void LMDShapeButton4Click();

    // Search, news, refresh and the lists of the Search results page.
    void ConnectSearchCommands();
    // Runs database work under the wait cursor; an error is shown and gives false. After a lost
    // connection it first connects again, the lists back where they were.
    bool RunDatabaseWork(const std::function<void()> &work);
    // Shows the failure of a library command: its own text, or once the line that the
    // connection was lost (nothing more while it stays lost).
    void ShowDatabaseFailure(const QString &message);
    // Shows or hides the search panel as the checkable "Search..." command now stands.
    void MiSearch_oldClick();
    void BtnSearchClick();
    void BtnShowNewsClick();
    void TeSpeedButton5Click();
    void TeItem2Click();
    void CustomItem11Click();
    void miRemoveFromReadClick();
    // Shows a list of the Search results page under its caption, or says that it is empty.
    void ShowSearchList(TBaseWork::ListOutcome outcome, const char *caption, bool removable);
    void AlphabetTabClick(const QString &tabText);

    // The read, reading-plan and favourite marks of the current book, and its cover.
    void ConnectMarkCommands();
    void Markasreaded1_oldClick();
    void Markasunread1_oldClick();
    // "Mark to read".
    void TeSpeedButton15Click();
    void Addtofavorits1_oldClick();
    void Removefromfavorits1_oldClick();
    void BtnDeleteCoverPageClick();
    void BtnKLoadCoverFomFileClick();

    TBookPanel *BookPanels[5] = {};
    // The width of the authors, sequences and genres beside their books, and the height of the
    // genre groups above the genres.
    QList<QPair<QString, TSplitterExtent *>> PaneExtents;
    plugins::PluginLoader mxPluginLoader1;
    // Where the author context menu was last opened; the charset window opens there.
    QPoint AuthorMenuPoint;
    // The library the connection holds, as DataBaseFile named it when it opened; empty when none.
    QString OpenLibraryName;
    bool CloseWithoutAsking = false;
};

extern TFrmMain *FrmMain;

// A feature of the folders above the main window (book editing, the reader's tools): it makes its
// dialogs in the dialog step of start-up and connects and enables its commands once the window's
// menus exist.
struct WindowFeature
{
    std::function<void()> createDialogs;
    std::function<void(TFrmMain &)> connectCommands;
};
// Registers a feature for every main window made afterwards; a name registered again replaces
// the earlier feature of that name.
void AddWindowFeature(const QString &name, WindowFeature feature);
