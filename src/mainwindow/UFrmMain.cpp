/*
 * Builds the main window: its menus, pop-up menus and toolbar, whose commands are QActions found
 * by object name, created disabled and enabled when something connects them. Registered window
 * features connect their commands in the constructor and create their dialogs during start-up, in
 * registration order. FormCreate hands App->StartUp callbacks that create the data module,
 * accounts, dialogs, user interface and library work, kept in globals shared with the rest of the
 * program, then logs in the remembered user or offers to open a library. Library reopening,
 * plug-ins, language change, sort order, toolbar hints and shutdown are handled here too.
 */
#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "core/Ufrmabout.h"
#include "core/ULogin.h"
#include "core/UNewUser.h"
#include "core/UStruct.h"
#include "core/UUsers.h"
#include "core/UserAccounts.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "database/UFrmPortal.h"
#include "database/UfrmChangeMode.h"
#include "database/UfrmNewBase.h"
#include "database/Unewlibrary.h"
#include "import/UFrmMainScanner.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/UCheckValue.h"
#include "mainwindow/USettings.h"
#include "mainwindow/UfrmStatistic.h"
#include "mainwindow/RichTextEditor.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/SortMarkHeader.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// Set by the constructor and cleared by the destructor only while it still names this window.
TFrmMain *FrmMain = nullptr;

namespace {

// The item runs the command and is enabled with it.
void followCommand(QAction *item, QAction *command)
{
    // The item only forwards to the command, so the command's own handler and rights gate do the
    // work.
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    item->setEnabled(command->isEnabled());
    // The item's enabled state is copied now and then follows each change of the command's.
    QObject::connect(command, &QAction::enabledChanged, item, &QAction::setEnabled);
}

QList<std::pair<QString, WindowFeature>> &windowFeatures()
{
    // A function-local list is built on first use, so features registered before the main window
    // exists are kept.
    static QList<std::pair<QString, WindowFeature>> features;
    return features;
}

} // namespace

void AddWindowFeature(const QString &name, WindowFeature feature)
{
    // A name registered again replaces the earlier feature in place, keeping its position in the
    // order the hooks run.
    for (auto &[known, registered] : windowFeatures()) {
        if (known == name) {
            registered = std::move(feature);
            return;
        }
    }
    windowFeatures().append({name, std::move(feature)});
}

TFrmMain::TFrmMain()
{
    FrmMain = this;
    setObjectName("FrmMain");
    // Every window of the program opens whole on its screen.
    ui::KeepWindowsOnScreen();
    resize(1100, 740);
    // The menus come before the toolbar because the toolbar buttons look up the menu commands by
    // name to follow them.
    BuildMenus();
    BuildBookMenu();
    BuildAuthorMenu();
    BuildToolbar();
    BuildPages();
    ConnectSearchCommands();
    ConnectMarkCommands();
    // Each feature's connectCommands runs here, before App exists, in registration order.
    for (const auto &[name, feature] : windowFeatures()) {
        if (feature.connectCommands)
            feature.connectCommands(*this);
    }

    App = new TApp;
    Struct = new TStruct;
    // Let the splash paint before start-up keeps the thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    if (FrmMain == this)
        FrmMain = nullptr;
}

QAction *TFrmMain::AddCommand(QMenu *menu, const char *name, const char *caption, int image)
{
    QAction *action = menu->addAction(ImageList1.icon(image), caption);
    action->setObjectName(name);
    // A command is enabled by the feature that connects it.
    action->setEnabled(false);
    return action;
}

QAction *TFrmMain::Command(const QString &name) const
{
    // findChild searches all descendants, so commands inside menus and pop-up menus are found; a
    // name no action has gives nullptr.
    return findChild<QAction *>(name);
}

void TFrmMain::ConnectCommand(const char *name, std::function<void()> run)
{
    QAction *command = Command(QString::fromLatin1(name));
    // The window is the connection's context, so the handler goes with the window; connecting is
    // what enables the command.
    connect(command, &QAction::triggered, this, std::move(run));
    command->setEnabled(true);
}

void TFrmMain::BuildMenus()
{
    miLibrary = menuBar()->addMenu("Library");
    miLibrary->setObjectName("miLibrary");
    Open1 = AddCommand(miLibrary, "Open1", "Open...", images::OpenLibrary);
    // Open, Add Book and Exit are connected right here, so each is enabled by hand after
    // AddCommand disabled it.
    Open1->setEnabled(true);
    connect(Open1, &QAction::triggered, this, &TFrmMain::MiOpenLibraryClick);
    AddCommand(miLibrary, "Create1", "Create...", images::CreateLibrary);
    AddCommand(miLibrary, "MiSearch", "Search...", images::Search)->setCheckable(true);
    miLibrary->addSeparator();
    QAction *addBook = AddCommand(miLibrary, "Addbook2", "Add Book...", images::AddBook);
    addBook->setEnabled(true);
    connect(addBook, &QAction::triggered, this, &TFrmMain::N2Click);
    AddCommand(miLibrary, "CustomItem2", "Change storage type...");
    miLibrary->addSeparator();
    Exit1 = AddCommand(miLibrary, "Exit1", "Exit", images::Exit);
    Exit1->setEnabled(true);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);

    miAdditional = menuBar()->addMenu("Additional");
    miAdditional->setObjectName("miAdditional");

    miTools = menuBar()->addMenu("Tools");
    miTools->setObjectName("miTools");
    miLanguage = miTools->addMenu("Language");
    miLanguage->setObjectName("miLanguage");
    // The template item that the language items are made after; never offered itself.
    miTmp = miLanguage->addAction(" ");
    miTmp->setObjectName("miTmp");
    miTmp->setVisible(false);
    // QMenu::triggered fires for any item of the Language menu, including the language items added
    // to it later.
    connect(miLanguage, &QMenu::triggered, this, &TFrmMain::miTmpClick);
    AddCommand(miTools, "Statistic2", "Statistic");
    AddCommand(miTools, "Options1", "Options...", images::Settings);
    AddCommand(miTools, "CustomItem11", "Show books with notes");
    miTools->addSeparator();
    AddCommand(miTools, "CustomItem3", "Author synonyms");
    AddCommand(miTools, "Users1", "Users");
    AddCommand(miTools, "CustomItem7", "Load genres XML");
    miTools->addSeparator();
    AddCommand(miTools, "History1", "History", images::History);
    AddCommand(miTools, "Favorits1", "Favorits", images::FavouritesList);
    miTools->addSeparator();
    AddCommand(miTools, "About2", "About");
    AddCommand(miTools, "Aboutdatabase1", "About database");
}

QAction *TFrmMain::AddToolbarButton(const char *name, const char *hint, int image, QAction *command)
{
    QAction *action = new QAction(ImageList1.icon(image), hint, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    // The untranslated hint is kept as a property so ShowToolbarHint can translate it with the
    // language current at hover time.
    action->setProperty("hint", QString::fromUtf8(hint));
    // A button without a command stays disabled until ConnectCommand finds it by object name, as
    // happens to "ToolButton10" at start-up.
    if (command)
        followCommand(action, command);
    else
        action->setEnabled(false);
    TeToolBar1->addAction(action);
    ToolbarActions.append(action);
    if (QWidget *widget = TeToolBar1->widgetForAction(action)) {
        // Mouse tracking makes the button report moves without a pressed button, which the event
        // filter turns into status-bar hints.
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    return action;
}

void TFrmMain::BuildToolbar()
{
    TeToolBar1 = addToolBar("Toolbar");
    TeToolBar1->setObjectName("TeToolBar1");
    TeToolBar1->setMovable(false);
    TeToolBar1->setIconSize(QSize(24, 24));
    TeToolBar1->setMouseTracking(true);
    TeToolBar1->installEventFilter(this);

    AddToolbarButton("TbOpenLib", "Open\\Select library", images::OpenLibrary, Open1);
    AddToolbarButton("TbCreateLib", "Create library", images::CreateLibrary, Command("Create1"));
    AddToolbarButton("TbAddBook", "Add Book...", images::AddBook, Command("Addbook2"));
    AddToolbarButton("TbSearch", "Search", images::Search, Command("MiSearch"));
    AddToolbarButton("ToolButton10", "Autorize", images::LogIn, nullptr);
    AddToolbarButton("TbNotes", "Notes", images::Notes, Command("Viewnotes1"));
    AddToolbarButton("TbHistory", "History", images::History, Command("History1"));
    AddToolbarButton("ToolButton15", "Favorits", images::FavouritesList, Command("Favorits1"));
    AddToolbarButton("TbSettings", "Settings", images::Settings, Command("Options1"));
    AddToolbarButton("TbExit", "Exit", images::Exit, Exit1);
    AddToolbarButton("TeSpeedButton5", "Refresh", images::Refresh, nullptr);
    AddToolbarButton("TbEditBookInfo", "Edit book information...", images::EditBookInfo, Command("MenuItem61"));

    // "Send book(s) on device..." only drops its menu down.
    TePopupMenu1 = new QMenu(this);
    TePopupMenu1->setObjectName("TePopupMenu1");
    QAction *toCE = TePopupMenu1->addAction(ImageList1.icon(images::SendToDevice), "Send book(s) on Windows CE device...");
    toCE->setObjectName("TeItemSendCE");
    followCommand(toCE, Command("MenuItem41"));
    AddCommand(TePopupMenu1, "CustomItem9", "Send book(s) on Palm device...", images::Palm);
    QAction *send = AddToolbarButton("TbSendToDevice", "Send book(s) on device...", images::SendToDevice, nullptr);
    send->setMenu(TePopupMenu1);
    // The button has no command and AddToolbarButton disabled it; it is enabled so that its menu
    // can drop down.
    send->setEnabled(true);
    // InstantPopup opens the menu on any click on the button.
    if (auto *button = qobject_cast<QToolButton *>(TeToolBar1->widgetForAction(send)))
        button->setPopupMode(QToolButton::InstantPopup);

    AddToolbarButton("TeSpeedButton14", "Citations", images::Citations, nullptr);

    // "Mark to read" marks the current book; its chevron menu also shows the reading plan.
    TePopupMenu2 = new QMenu(this);
    TePopupMenu2->setObjectName("TePopupMenu2");
    QAction *markItem = TePopupMenu2->addAction(ImageList1.icon(images::MarkToRead), "Mark to read");
    markItem->setObjectName("TeItem1");
    followCommand(markItem, Command("miMarkToRead"));
    AddCommand(TePopupMenu2, "TeItem2", "Show reading plan...", images::ReadingPlan);
    QAction *mark = AddToolbarButton("TeSpeedButton15", "Mark to read", images::MarkToRead, Command("miMarkToRead"));
    mark->setMenu(TePopupMenu2);
    // With MenuButtonPopup the main part runs "Mark to read" and only the arrow opens the menu.
    if (auto *button = qobject_cast<QToolButton *>(TeToolBar1->widgetForAction(mark)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TFrmMain::BuildBookMenu()
{
    PopMenuBook = new QMenu(this);
    PopMenuBook->setObjectName("PopMenuBook");
    AddCommand(PopMenuBook, "Markasreaded1", "Mark as readed/unreaded", images::ReadMark);
    AddCommand(PopMenuBook, "miMarkToRead", "Mark to read", images::MarkToRead);
    miRemoveFromRead = AddCommand(PopMenuBook, "miRemoveFromRead", "Remove from list");
    // PageShow hides it again whenever a page other than Search results is shown.
    miRemoveFromRead->setVisible(false);
    PopMenuBook->addSeparator();
    AddCommand(PopMenuBook, "Addtofavorits1", "Add to favorits", images::FavouriteMark);
    AddCommand(PopMenuBook, "Removefromfavorits1", "Remove from favorits");
    PopMenuBook->addSeparator();
    AddCommand(PopMenuBook, "Viewnotes1", "View notes", images::Notes);
    AddCommand(PopMenuBook, "CustomItem12", "Voting");
    PopMenuBook->addSeparator();
    miReadBook = AddCommand(PopMenuBook, "miReadBook", "Read book in selected reader");
    miReadBook->setEnabled(true);
    // These handlers read the global UserInterface when triggered; start-up creates it in its
    // createUserInterface step.
    connect(miReadBook, &QAction::triggered, this, [] { UserInterface->ReadBook(); });
    miSaveBooks = AddCommand(PopMenuBook, "MenuItem31", "Save book(s) to disk...");
    miSaveBooks->setEnabled(true);
    connect(miSaveBooks, &QAction::triggered, this, [] { UserInterface->SaveBooksToFolder(); });
    AddCommand(PopMenuBook, "MenuItem41", "Send book(s) on Windows CE device...", images::SendToDevice);
    PopMenuBook->addSeparator();
    AddCommand(PopMenuBook, "MenuItem61", "Edit book information...", images::EditBookInfo);
    PopMenuBook->addSeparator();
    AddCommand(PopMenuBook, "MenuItem9", "Delete book...", images::Delete);
}

void TFrmMain::BuildAuthorMenu()
{
    PopMenuAuthor = new QMenu(this);
    PopMenuAuthor->setObjectName("PopMenuAuthor");
    AddCommand(PopMenuAuthor, "miEditAuthorInfo", "Edit author info");
    AddCommand(PopMenuAuthor, "Deleteauthor1", "Delete author", images::Delete);
    PopMenuAuthor->addSeparator();
    AddCommand(PopMenuAuthor, "CustomItem5", "Edit synonyms...");
    AddCommand(PopMenuAuthor, "CustomItem6", "Add as synonym...");
    AddCommand(PopMenuAuthor, "miCheckNames", "Check charset")->setCheckable(true);
}

TBookPanel *TFrmMain::BookPanel(int page) const
{
    // Five pages have book panels; any other index gives nullptr.
    return page >= 0 && page < 5 ? BookPanels[page] : nullptr;
}

void TFrmMain::FormCreate()
{
    try {
        // A failure here is reported and start-up goes on.
        TDMLibrary::WritePortalIfMissing();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }

    // Plug-ins load before start-up, adding their items to the Additional menu.
    LoadPlugins();

    StartUpSteps steps;
    steps.languageMenu = miLanguage;
    steps.createDialogs = [this] {
        // The dialogs and the grids show the data module's datasets; it is made here, before the
        // library opens, so that their titles exist when start-up translates the windows.
        if (!DMLibrary)
            DMLibrary = new TDMLibrary;
        TDMLibrary &dm = *DMLibrary;
        // The accounts work through the data module's login, users, new-user and token queries.
        UserAccounts = new TUserAccounts({dm.qLogin, dm.qUsers, dm.qNewUser, dm.qSetToken});
        frmLogin = new TfrmLogin;
        frmUsers = new TfrmUsers(dm.qUsers);
        frmUsers->SetRightIcons(ImageList1.icon(images::Owner), ImageList1.icon(images::MayEdit),
                                ImageList1.icon(images::NoRight));
        frmUsers->SetToolIcons(ImageList1.icon(images::Delete), ImageList1.icon(images::Exit));
        frmNewUser = new TfrmNewUser;
        FrmPortal = new TFrmPortal;
        CreateDialogs();
        // The import tool keeps its data on the data module's portal connection.
        frmMainScanner = new TfrmMainScanner(*DMLibrary, this);
        frmNewLibrary = new TfrmNewLibrary;
        for (const auto &[name, feature] : windowFeatures()) {
            if (feature.createDialogs)
                feature.createDialogs();
        }
        // From here on the rights gate's login offer runs App->Login.
        SetGateLogin([] { return App->Login(); });
    };
    steps.addBooks = [] { frmMainScanner->exec(); };
    steps.createUserInterface = [this] {
        BindPages();
        ConnectToolsCommands();
        ConnectLibraryCommands();
        UserInterface = new TUserInterface;
        BuildAlphabetPanel();
    };
    steps.openLibrary = [] { BaseWork = new TBaseWork; };
    steps.freeServices = [] {
        delete frmMainScanner;
        // The gate's login is cleared before the accounts are freed, so from then on the gate
        // treats a login as cancelled.
        SetGateLogin({});
        delete UserAccounts;
        UserAccounts = nullptr;
        delete UserInterface;
        UserInterface = nullptr;
        delete BaseWork;
        BaseWork = nullptr;
    };
    steps.showFirstPage = [this] {
        // Start-up ends on the authors page with the Search results tab hidden.
        PageMain->setTabVisible(PageMain->indexOf(TabSearch), false);
        PageMain->setCurrentWidget(TabAuto);
    };
    App->StartUp(std::move(steps));
    ApplySkin();
    ConnectUserCommands();
    // A connected library gets its name recorded and the remembered user logged in with failures
    // reported; otherwise the open dialog is offered.
    if (DMLibrary->DataBaseMain.isConnected()) {
        OpenLibraryName = App->DataBaseFile;
        LogInDefaultUser(true);
    } else {
        App->ShowCaption();
        MiOpenLibraryClick();
    }
}

void TFrmMain::ConnectUserCommands()
{
    // "ToolButton10" was made without a command; connecting it finds the toolbar action by name
    // and enables it.
    ConnectCommand("ToolButton10", [this] { ToolButton10Click(); });
    ConnectCommand("Users1", [this] { Users1_oldClick(); });
}

void TFrmMain::RefreshActiveBooks()
{
    // Without the library work or a connection there is nothing to refresh.
    if (!BaseWork || !DMLibrary->DataBaseMain.isConnected())
        return;
    data::DataSet *books = UserInterface ? UserInterface->ActiveDataSet() : nullptr;
    try {
        if (books && books->isOpen())
            UserInterface->RefreshKeepBookmark(*books);
        else // a page without a list yet: the lists of the user's marks follow him all the same
            BaseWork->ReopenBookQueries();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}

void TFrmMain::LogInDefaultUser(bool reportFailure)
{
    // NoUser stands when the login throws, so a failed attempt refreshes nothing and only updates
    // the caption.
    RememberedLogin outcome = RememberedLogin::NoUser;
    try {
        outcome = UserAccounts->LogInRemembered();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
    // Only start-up reports an unregistered user; ReopenLibrary passes false.
    if (outcome == RememberedLogin::NotRegistered && reportFailure)
        ui::prompter().error(App->Translate("User ") + ' ' + App->DefaultUser + ' '
                                 + App->Translate("not registered in library"),
                             this);
    // Only a successful login re-reads the lists.
    if (outcome == RememberedLogin::LoggedIn)
        RefreshActiveBooks();
    App->ShowCaption();
}

void TFrmMain::ToolButton10Click()
{
    App->Login();
    // The lists are refreshed whatever the login dialog returned.
    RefreshActiveBooks();
}

void TFrmMain::Users1_oldClick()
{
    // Only the owner may manage users; a guest is first offered the login, and a cancelled one
    // ends silently.
    if (PassRightsGate(Right::Owner, AfterLogin::GoOn, 0, this))
        frmUsers->exec();
}

// Each dialog is parented to the main window; the charset window's closed signal unchecks "Check
// charset", so the command and the window agree.
void TFrmMain::CreateDialogs()
{
    // Owned by the main window, each in its global for the whole run.
    connect(new TfrmCheckValue(this), &TfrmCheckValue::closed, this,
            [this] { Command("miCheckNames")->setChecked(false); });
    new TfrmStatistic(*DMLibrary, this);
    new TfrmSettings(*DMLibrary, this);
    new TfrmAbout(this);
    new TfrmNewBase(this);
    new TfrmChangeMode(this);
}

void TFrmMain::ConnectToolsCommands()
{
    ConnectCommand("Statistic2", [this] { Statistic1Click(); });
    ConnectCommand("Aboutdatabase1", [this] { Aboutdatabase1_oldClick(); });
    ConnectCommand("About2", [] { frmAbout->exec(); });
    ConnectCommand("miCheckNames", [this] { miCheckNamesClick(); });
    ConnectCommand("Options1", [this] { N6Click(); });
    // While the charset window is up it follows the current author.
    connect(&DMLibrary->qAuthors, &data::DataSet::currentRowChanged, this, [this] {
        if (frmCheckValue && frmCheckValue->isVisible())
            ShowAuthorCharset();
    });
}

void TFrmMain::N6Click()
{
    frmSettings->exec();
    // The library is reopened after every settings dialog, whatever its outcome; only then is the
    // conversion considered.
    ReopenLibrary();
    if (frmSettings->LastOutcome() != SettingsOutcome::ConversionNeeded)
        return;
    // The owner chose another storage type: only the conversion moves the books there.
    QAction *convert = Command("CustomItem2");
    // The conversion is offered only while its command is enabled, that is, once something has
    // connected it.
    if (convert->isEnabled()
        && ui::prompter().confirm(App->Translate("The storage type changes when the library is converted. Convert the library now?"), this))
        convert->trigger();
}

void TFrmMain::Statistic1Click()
{
    try {
        // Counting the library can throw; then the error is shown instead of the statistic.
        frmStatistic->ShowStatistic(CountLibrary(*DMLibrary));
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromUtf8(e.what()), this);
    }
}

void TFrmMain::Aboutdatabase1_oldClick()
{
    ui::prompter().information(DatabaseInfoText(*DMLibrary), this);
}

void TFrmMain::miCheckNamesClick()
{
    // The check state has already flipped when the handler runs, so unchecked means the user just
    // turned the window off.
    if (!Command("miCheckNames")->isChecked()) {
        frmCheckValue->hide();
        return;
    }
    // The window moves to AuthorMenuPoint and gets the current author's names before it shows.
    frmCheckValue->move(AuthorMenuPoint);
    ShowAuthorCharset();
    frmCheckValue->show();
}

void TFrmMain::ShowAuthorCharset()
{
    const data::DataSet &authors = DMLibrary->qAuthors;
    // With the author list closed or empty, both names are shown empty.
    const bool onAuthor = authors.isOpen() && !authors.isEmpty();
    frmCheckValue->ShowNames(onAuthor ? authors.field("lastname").toString().trimmed() : QString(),
                             onAuthor ? authors.field("firstname").toString().trimmed() : QString());
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Each time the main window shows (as after a language change hides it), the charset window's
    // visibility follows the command's check.
    if (frmCheckValue)
        frmCheckValue->setVisible(Command("miCheckNames")->isChecked());
}

void TFrmMain::N2Click()
{
    // Adding books needs a user other than the guest; a login made at the gate refreshes the
    // lists.
    if (!PassRightsGate(Right::LoggedIn, AfterLogin::RefreshBooks, 0, this))
        return;
    App->AddBooks();
    // The import wrote through its own connection: the lists are read again.
    ReopenLibrary();
}

void TFrmMain::MiOpenLibraryClick()
{
    FrmPortal->Mode = "open";
    // Only a Connected result reopens; any other leaves the current library as it is.
    if (FrmPortal->exec() == TFrmPortal::Connected)
        ReopenLibrary();
}

void TFrmMain::ReopenLibrary()
{
    // The rights of one library's user mean nothing in another: there the remembered login is
    // tried instead. Reopening the library that is open (after an import, say) keeps the user.
    const bool another = !DMLibrary->DataBaseMain.isConnected() || OpenLibraryName != App->DataBaseFile;
    if (another)
        TUserAccounts::BecomeGuest();
    ::ReopenLibrary();
    // A failed reopen clears the recorded name, so the next successful one counts as another
    // library.
    if (!DMLibrary->DataBaseMain.isConnected()) {
        OpenLibraryName.clear();
        App->ShowCaption();
        return;
    }
    OpenLibraryName = App->DataBaseFile;
    if (another)
        LogInDefaultUser(false);
    App->ShowCaption();
}

void TFrmMain::ApplySkin()
{
    // A skin that cannot be read only brings a warning; start-up goes on.
    if (!App->ApplySkin())
        ui::prompter().warning(App->Translate("The skin file cannot be read:") + QLatin1Char(' ') + App->StyleFile,
                               this);
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// A false ConfirmExit setting also skips the question, as does the flag PrepareShutdown sets.
bool TFrmMain::FormCloseQuery()
{
    // The question is shown as it stands, untranslated.
    return CloseWithoutAsking || !App->ConfirmExit || ui::prompter().confirm("Do you want to quit?");
}

void TFrmMain::PrepareShutdown()
{
    // First the editor keeps its unsaved text, which a dialog that refuses to close could
    // otherwise leave to be dropped; then it closes below without asking.
    if (RichTextEditor)
        RichTextEditor->PrepareShutdown();
    // Innermost first. The walk stops where the innermost stays so: at a box that refuses to
    // close (no cancel button), and at a hidden dialog that Qt still counts modal (one whose loop
    // ended while it was shown, as a first termination ends every loop).
    for (QWidget *modal = QApplication::activeModalWidget(); modal;) {
        modal->close();
        QWidget *next = QApplication::activeModalWidget();
        if (next == modal)
            break;
        modal = next;
    }
    // Set last, so the main window's close that follows skips the quit question.
    CloseWithoutAsking = true;
}

void TFrmMain::FormClose()
{
    // The temporary folder is emptied only when the setting asks for it and the user interface
    // exists.
    if (App->EmptyTmpFolder && UserInterface)
        UserInterface->EmptyFolder();
    // Layout and settings are saved while App still exists, since it is deleted right after.
    App->SaveLayout();
    App->SaveSettings();
    delete App;
    App = nullptr;
    delete Struct;
    Struct = nullptr;
    // The plug-ins' menu items, whose handlers call the plug-ins' commands, are removed before the
    // plug-ins are unloaded.
    miAdditional->clear();
    mxPluginLoader1.unloadAll();
}

void TFrmMain::LoadPlugins()
{
    // Both callbacks are set before the folder is loaded, so the commands and errors reported
    // while loading it are handled.
    mxPluginLoader1.OnNewAction = [this](const plugins::Command &command) {
        // A plug-in's caption is its own: it is never translated.
        QAction *item = miAdditional->addAction(command.caption);
        item->setProperty("untranslated", true);
        item->setStatusTip(command.hint);
        // The command is captured by value, so the handler keeps its own copy of it.
        connect(item, &QAction::triggered, this, [command] { command.run(); });
    };
    mxPluginLoader1.OnLoadError = [this](const QString &fileName, plugins::LoadError code) {
        ui::prompter().warning(PluginErrorText(fileName, code), this);
    };
    mxPluginLoader1.loadFolder(App->SharedDir + QStringLiteral("plugins"));
}

QString TFrmMain::PluginErrorText(const QString &fileName, int code)
{
    static const QHash<int, QString> reasons = {
        {plugins::NoProblem, "No Problem..."},
        {plugins::CannotLoad, "Cannot open the plugin"},
        {plugins::NoRegistration, "File is not an plugin"},
        {plugins::NoPlugin, "File is not an plugin"},
        {plugins::InitFailed, "Init Error"},
        {plugins::NewerVersion, "Incorrect Plugin Version"},
        {plugins::TooManyInstances, "Too many active instances!"},
    };
    // An unknown code gives an empty reason. The templates are translated before %s is replaced,
    // so a translation has to keep the %s.
    const QString reason = reasons.contains(code) ? App->Translate(reasons.value(code)) : QString();
    // Example: "x.dll" with CannotLoad gives "An Error Occured in x.dll!", a "\n\r" break, then
    // "The error is: Cannot open the plugin." before translation.
    return App->Translate("An Error Occured in %s!").replace("%s", fileName) + QStringLiteral("\n\r")
           + App->Translate("The error is: %s.").replace("%s", reason);
}

void TFrmMain::miTmpClick(QAction *item)
{
    // The hidden template is an item of the same menu, so its triggers are ignored.
    if (item == miTmp)
        return;
    // The window stays hidden while language, font and alphabet panel change, then shows again;
    // the choice is saved at once.
    hide();
    // The language file is the item's caption plus ".lng": an item "English" selects
    // "English.lng".
    App->Language = item->text() + ".lng";
    App->ApplyLanguage();
    App->ApplyFont();
    BuildAlphabetPanel();
    App->SaveSettings();
    show();
}

void TFrmMain::RunBookAction()
{
    // App->UserBookAction picks the action: 0 toggles the read mark, -1 and 1 read, 2 saves, and 3
    // and 4 run their menu commands only while these exist and are enabled.
    switch (App->UserBookAction) {
    case -1:
    case 1:
        UserInterface->ReadBook();
        break;
    case 0:
        ToggleRead();
        break;
    case 2:
        UserInterface->SaveBook();
        break;
    case 3:
        // Sending asks for the device folder first, as its command does.
        if (QAction *send = Command("MenuItem41"); send && send->isEnabled())
            send->trigger();
        break;
    case 4:
        // The description is edited through its command, with the command's rights gate.
        if (QAction *edit = Command("MenuItem61"); edit && edit->isEnabled())
            edit->trigger();
        break;
    default:
        // Any other value names no action.
        break;
    }
}

void TFrmMain::SortMarkingChanged(TBookPanel *panel)
{
    data::DataSet *books = panel->Grid->dataSet();
    // A list that has no statement yet (no search made) takes its order when it gets one.
    if (!books || books->lines().isEmpty())
        return;
    QList<SortField> fields;
    // Sort fields follow the header's marks in their order, each taking its column's field and
    // direction.
    for (const ui::SortMark &mark : panel->Grid->sortHeader()->marking())
        fields.append({panel->Columns.value(mark.section).field, mark.descending});
    try {
        // A list that is not shown yet takes the order when its page opens it.
        const bool wasOpen = books->isOpen();
        // The dataset is closed so its statement's last line can be replaced by the new order; it
        // is reopened only if it was open.
        books->close();
        books->setLastLine(OrderByLine(fields));
        if (wasOpen)
            books->open();
    } catch (const fb::Error &e) {
        // A database error is shown, and the list may then stay closed.
        ui::prompter().error(e.message(), this);
    }
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // Moves over the toolbar itself also come over gaps and non-button children, where
        // ShowToolbarHint clears the hint.
        if (watched == TeToolBar1)
            ShowToolbarHint(TeToolBar1->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        else if (auto *button = qobject_cast<QToolButton *>(watched))
            ShowToolbarHint(button);
    }
    // The event always goes on to the base handling; the filter never consumes it.
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::ShowToolbarHint(QWidget *under)
{
    const auto *button = qobject_cast<QToolButton *>(under);
    const QString hint = button && button->defaultAction()
                             ? button->defaultAction()->property("hint").toString()
                             : QString();
    // App is checked because FormClose deletes it before the window goes away; a missing or empty
    // hint clears the status text.
    StatusHint->setText(hint.isEmpty() || !App ? QString() : App->Translate(hint));
}

void TFrmMain::PageShow(int page)
{
    // "Remove from list" belongs to the lists shown on the Search results page.
    if (page != PageMain->indexOf(TabSearch))
        miRemoveFromRead->setVisible(false);
    // A page's lists open when it is first shown.
    if (BaseWork)
        RunDatabaseWork([page] { BaseWork->ShowPage(page); });
}

void TFrmMain::LMDShapeButton4Click()
{
    ui::ImageView *view = UserInterface->ActiveImageIO();
    // With no active cover view nothing is saved; the filter offers three choices, the first
    // taking both .jpg and .jpeg.
    if (view)
        view->saveJpegAs(App->Translate("Save cover"),
                         "All JPEG Image File (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)",
                         App->Translate("The cover cannot be saved:"), this);
}
