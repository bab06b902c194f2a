// The program entry: one application object, one main window with the features above it, one
// message loop.
#include "mainwindow/UFrmMain.h"
#include "reader/ReaderFeature.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("FB2 Shelvista");
    InstallReader();
    FrmMain = new TFrmMain;
    FrmMain->setAttribute(Qt::WA_DeleteOnClose);
    FrmMain->show();
    return app.exec();
}
