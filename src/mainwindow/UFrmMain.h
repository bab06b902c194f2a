#pragma once
// The main window: menus, toolbar, the five pages of the library and the status bar. It owns the
// application context and runs start-up and shutdown in their order.
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;

class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    TFrmMain();

    QMenu *miLibrary;
    QAction *Open1;
    QAction *Exit1;
    QMenu *miAdditional;
    QMenu *miTools;
    QMenu *miLanguage;
    QAction *miTmp;
    QToolBar *TeToolBar1;
    QTabWidget *PageMain;
    QWidget *TabAuto;
    QWidget *TeTabSheet2;
    QWidget *TeTabSheet3;
    QWidget *TabSearch;
    QWidget *TeTabSheet5;
    QLabel *StatusHint;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildPages();
    void FormCreate();
    void ApplySkin();
    void MiOpenLibraryClick();
    bool FormCloseQuery();
    void FormClose();
    void miTmpClick(QAction *item);
};

extern TFrmMain *FrmMain;
