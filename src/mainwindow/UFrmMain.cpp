#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "core/UStruct.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "database/UFrmPortal.h"
#include "database/Unewlibrary.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Skins.h"
#include "platform/ui/SortMarkHeader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

TFrmMain *FrmMain = nullptr;

TFrmMain::TFrmMain()
{
    FrmMain = this;
    setObjectName("FrmMain");
    resize(1100, 740);
    BuildMenus();
    BuildToolbar();
    BuildBookMenu();
    BuildPages();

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

void TFrmMain::BuildMenus()
{
    miLibrary = menuBar()->addMenu("Library");
    miLibrary->setObjectName("miLibrary");
    Open1 = miLibrary->addAction(ImageList1.icon(images::OpenLibrary), "Open...");
    Open1->setObjectName("Open1");
    Open1->setToolTip("Open\\Select library");
    connect(Open1, &QAction::triggered, this, &TFrmMain::MiOpenLibraryClick);
    miLibrary->addSeparator();
    Exit1 = miLibrary->addAction(ImageList1.icon(images::Exit), "Exit");
    Exit1->setObjectName("Exit1");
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
    connect(miLanguage, &QMenu::triggered, this, &TFrmMain::miTmpClick);
}

void TFrmMain::BuildToolbar()
{
    TeToolBar1 = addToolBar("Toolbar");
    TeToolBar1->setObjectName("TeToolBar1");
    TeToolBar1->setMovable(false);
    TeToolBar1->setIconSize(QSize(24, 24));
    TeToolBar1->setMouseTracking(true);
    TeToolBar1->installEventFilter(this);

    struct Button
    {
        const char *name;
        const char *hint;
        int image;
        QAction *command; // null: the command is not part of the program yet
    };
    const Button buttons[] = {
        {"TbOpenLib", "Open\\Select library", images::OpenLibrary, Open1},
        {"TbCreateLib", "Create library", images::CreateLibrary, nullptr},
        {"TbAddBook", "Add Book...", images::AddBook, nullptr},
        {"TbSearch", "Search", images::Search, nullptr},
        {"ToolButton10", "Autorize", images::LogIn, nullptr},
        {"TbNotes", "Notes", images::Notes, nullptr},
        {"TbHistory", "History", images::History, nullptr},
        {"ToolButton15", "Favorits", images::FavouritesList, nullptr},
        {"TbSettings", "Settings", images::Settings, nullptr},
        {"TbExit", "Exit", images::Exit, Exit1},
        {"TeSpeedButton5", "Refresh", images::Refresh, nullptr},
        {"TbEditBookInfo", "Edit book information...", images::EditBookInfo, nullptr},
        {"TbSendToDevice", "Send book(s) on device...", images::SendToDevice, nullptr},
        {"TeSpeedButton14", "Citations", images::Citations, nullptr},
        {"TeSpeedButton15", "Mark to read", images::MarkToRead, nullptr},
    };
    for (const Button &button : buttons) {
        QAction *action = new QAction(ImageList1.icon(button.image), button.hint, this);
        action->setObjectName(button.name);
        action->setToolTip(button.hint);
        action->setProperty("hint", QString::fromUtf8(button.hint));
        if (button.command)
            connect(action, &QAction::triggered, button.command, &QAction::trigger);
        else
            action->setEnabled(false);
        TeToolBar1->addAction(action);
        ToolbarActions.append(action);
        if (QWidget *widget = TeToolBar1->widgetForAction(action)) {
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
        }
    }
}

void TFrmMain::BuildBookMenu()
{
    PopMenuBook = new QMenu(this);
    PopMenuBook->setObjectName("PopMenuBook");
    const auto item = [this](const char *name, const char *caption, int image = -1) {
        QAction *action = PopMenuBook->addAction(ImageList1.icon(image), caption);
        action->setObjectName(name);
        return action;
    };
    // Only the commands the program has are enabled; the rest arrive with their features.
    const auto later = [&](const char *name, const char *caption, int image = -1) {
        item(name, caption, image)->setEnabled(false);
    };
    later("Markasreaded1", "Mark as readed/unreaded", images::ReadMark);
    later("miMarkToRead", "Mark to read", images::MarkToRead);
    miRemoveFromRead = item("miRemoveFromRead", "Remove from list");
    miRemoveFromRead->setEnabled(false);
    miRemoveFromRead->setVisible(false);
    PopMenuBook->addSeparator();
    later("Addtofavorits1", "Add to favorits", images::FavouriteMark);
    later("Removefromfavorits1", "Remove from favorits");
    PopMenuBook->addSeparator();
    later("Viewnotes1", "View notes", images::Notes);
    later("CustomItem12", "Voting");
    PopMenuBook->addSeparator();
    miReadBook = item("miReadBook", "Read book in selected reader");
    connect(miReadBook, &QAction::triggered, this, [] { UserInterface->ReadBook(); });
    miSaveBooks = item("MenuItem31", "Save book(s) to disk...");
    connect(miSaveBooks, &QAction::triggered, this, [] { UserInterface->SaveBooksToFolder(); });
    later("MenuItem41", "Send book(s) on Windows CE device...", images::SendToDevice);
    PopMenuBook->addSeparator();
    later("MenuItem61", "Edit book information...", images::EditBookInfo);
    PopMenuBook->addSeparator();
    later("MenuItem9", "Delete book...", images::Delete);
}

TBookPanel *TFrmMain::BookPanel(int page) const
{
    return page >= 0 && page < 5 ? BookPanels[page] : nullptr;
}

void TFrmMain::FormCreate()
{
    try {
        TDMLibrary::WritePortalIfMissing();
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }

    StartUpSteps steps;
    steps.languageMenu = miLanguage;
    steps.createDialogs = [] {
        FrmPortal = new TFrmPortal;
        frmNewLibrary = new TfrmNewLibrary;
    };
    steps.createUserInterface = [this] {
        // The grids show the data module's datasets; it is made here, before the library opens,
        // so that their titles exist when start-up translates the window.
        if (!DMLibrary)
            DMLibrary = new TDMLibrary;
        BindPages();
        UserInterface = new TUserInterface;
    };
    steps.openLibrary = [] { BaseWork = new TBaseWork; };
    steps.freeServices = [] {
        delete UserInterface;
        UserInterface = nullptr;
        delete BaseWork;
        BaseWork = nullptr;
    };
    steps.showFirstPage = [this] {
        PageMain->setTabVisible(PageMain->indexOf(TabSearch), false);
        PageMain->setCurrentWidget(TabAuto);
    };
    App->StartUp(std::move(steps));
    ApplySkin();
    if (!DMLibrary->DataBaseMain.isConnected())
        MiOpenLibraryClick();
}

void TFrmMain::MiOpenLibraryClick()
{
    FrmPortal->Mode = "open";
    if (FrmPortal->exec() == TFrmPortal::Connected)
        ReopenLibrary();
}

void TFrmMain::ApplySkin()
{
    if (App->FromFile && !App->StyleFile.isEmpty()) {
        if (ui::applySkinFile(App->StyleFile))
            return;
        ui::prompter().warning(App->Translate("The skin file cannot be read:") + QLatin1Char(' ') + App->StyleFile, this);
    }
    ui::applyBuiltInSkin(App->Style, App->ExeDir + QStringLiteral("skins"));
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TFrmMain::FormCloseQuery()
{
    // The question is shown as it stands, untranslated.
    return !App->ConfirmExit || ui::prompter().confirm("Do you want to quit?");
}

void TFrmMain::FormClose()
{
    if (App->EmptyTmpFolder)
        TUserInterface::EmptyFolder(App->TmpFolder);
    App->SaveSettings();
    delete App;
    App = nullptr;
    delete Struct;
    Struct = nullptr;
    miAdditional->clear();
}

void TFrmMain::miTmpClick(QAction *item)
{
    if (item == miTmp)
        return;
    hide();
    App->Language = item->text() + ".lng";
    App->ApplyLanguage();
    App->ApplyFont();
    App->SaveSettings();
    show();
}

void TFrmMain::RunBookAction()
{
    switch (App->UserBookAction) {
    case -1:
    case 1:
        UserInterface->ReadBook();
        break;
    case 2:
        UserInterface->SaveBook();
        break;
    default:
        // 0 toggles the read mark, 3 sends the books to the device and 4 edits the description:
        // those commands are not part of the program yet, so the double click does nothing.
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
    for (const ui::SortMark &mark : panel->Grid->sortHeader()->marking())
        fields.append({panel->Columns.value(mark.section).field, mark.descending});
    try {
        books->close();
        books->setLastLine(OrderByLine(fields));
        if (books->database().isConnected())
            books->open();
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), this);
    }
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == TeToolBar1)
            ShowToolbarHint(TeToolBar1->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        else if (auto *button = qobject_cast<QToolButton *>(watched))
            ShowToolbarHint(button);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::ShowToolbarHint(QWidget *under)
{
    const auto *button = qobject_cast<QToolButton *>(under);
    const QString hint = button && button->defaultAction()
                             ? button->defaultAction()->property("hint").toString()
                             : QString();
    StatusHint->setText(hint.isEmpty() || !App ? QString() : App->Translate(hint));
}

void TFrmMain::PageShow(int page)
{
    // "Remove from list" belongs to the lists shown on the Search results page.
    if (page != PageMain->indexOf(TabSearch))
        miRemoveFromRead->setVisible(false);
}

void TFrmMain::LMDShapeButton4Click()
{
    ui::ImageView *view = UserInterface->ActiveImageIO();
    if (!view || !view->hasImage())
        return;
    QString path = ui::prompter().saveFileName(
        App->Translate("Save cover"), QString(),
        "All JPEG Image File (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)", this);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".jpg";
    QString error;
    if (!view->saveJpeg(path, &error))
        ui::prompter().error(App->Translate("The cover cannot be saved:") + '\n' + path + '\n' + error, this);
}
