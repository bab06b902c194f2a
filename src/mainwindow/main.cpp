// The program entry: one application object, one main window, one message loop.
#include "mainwindow/UFrmMain.h"
#include "platform/ui/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Before any thread starts, so that none of them (the database engine's included) takes the
    // termination signals: they reach the main loop and close the window in order.
    ui::blockTerminationSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName("FB2 Shelvista");
    ui::TerminationSignals terminations;
    FrmMain = new TFrmMain;
    FrmMain->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(&terminations, &ui::TerminationSignals::received, FrmMain, &TFrmMain::Shutdown);
    FrmMain->show();
    // SHELVISTA_REPORT_READY=1 prints "ready" once the window is up and the loop serves events;
    // whoever runs the program under a script waits for that line before talking to it.
    if (qEnvironmentVariableIntValue("SHELVISTA_REPORT_READY") == 1)
        QTimer::singleShot(0, [] {
            std::puts("ready");
            std::fflush(stdout);
        });
    return app.exec();
}
