#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "core/UStruct.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "database/UFrmPortal.h"
#include "database/Unewlibrary.h"
#include "platform/files/Folder.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Skins.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

TFrmMain *FrmMain = nullptr;

TFrmMain::TFrmMain()
{
    setObjectName("FrmMain");
    resize(1000, 700);
    BuildMenus();
    BuildPages();

    App = new TApp;
    Struct = new TStruct;
    // Let the splash paint before start-up keeps the thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FormCreate();
}

void TFrmMain::BuildMenus()
{
    miLibrary = menuBar()->addMenu("Library");
    miLibrary->setObjectName("miLibrary");
    Open1 = miLibrary->addAction("Open...");
    Open1->setObjectName("Open1");
    Open1->setToolTip("Open\\Select library");
    connect(Open1, &QAction::triggered, this, &TFrmMain::MiOpenLibraryClick);
    miLibrary->addSeparator();
    Exit1 = miLibrary->addAction("Exit");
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

    TeToolBar1 = addToolBar("Toolbar");
    TeToolBar1->setObjectName("TeToolBar1");
    TeToolBar1->addAction(Open1);
    TeToolBar1->addAction(Exit1);
}

void TFrmMain::BuildPages()
{
    PageMain = new QTabWidget(this);
    PageMain->setObjectName("PageMain");
    const auto addPage = [this](const char *name, const char *caption) {
        auto *page = new QWidget;
        page->setObjectName(name);
        PageMain->addTab(page, caption);
        return page;
    };
    TabAuto = addPage("TabAuto", "Authors");
    TeTabSheet2 = addPage("TeTabSheet2", "Sequences");
    TeTabSheet3 = addPage("TeTabSheet3", "Genres");
    TabSearch = addPage("TabSearch", "Search results");
    TeTabSheet5 = addPage("TeTabSheet5", "News");
    setCentralWidget(PageMain);

    StatusHint = new QLabel(this);
    StatusHint->setObjectName("StatusHint");
    StatusHint->setMinimumWidth(300);
    statusBar()->setObjectName("StatusBarMain");
    statusBar()->addWidget(StatusHint);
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
    steps.openLibrary = [] { BaseWork = new TBaseWork; };
    steps.freeServices = [] {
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
        files::deleteFilesIn(App->TmpFolder);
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
