// The program entry: one application object, the windows of every layer, one message loop.
#include "editing/AuthorCommands.h"
#include "editing/REMain.h"
#include "mainwindow/UFrmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("FB2 Shelvista");
    // The editing layer's windows are made here, where every layer is known, and handed to the
    // main window's services that open them.
    frmREMain = new TfrmREMain;
    RichTextEditor = frmREMain;
    InstallAuthorEditing();
    FrmMain = new TFrmMain;
    FrmMain->setAttribute(Qt::WA_DeleteOnClose);
    FrmMain->show();
    const int result = app.exec();
    delete frmREMain;
    frmREMain = nullptr;
    return result;
}
