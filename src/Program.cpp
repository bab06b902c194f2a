#include "Program.h"

#include "core/UApp.h"
#include "editing/EditingFeature.h"
#include "editing/AuthorCommands.h"
#include "editing/REMain.h"
#include "mainwindow/UFrmMain.h"
#include "platform/ui/TerminationSignals.h"
#include "reader/ReaderFeature.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int RunProgram(int argc, char **argv, const std::function<void()> &ready)
{
    // Before any thread starts, so that none of them (the database engine's included) takes the
    // termination signals: they reach the loop below and close the window in order.
    ui::blockTerminationSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName("FB2 Shelvista");

    // A termination ends every dialog and every event loop; whatever runs (start-up, a library
    // opening that lets events through) finishes its step, and the window is closed below, at the
    // top of the stack, as the close command closes it but without the question.
    bool terminated = false;
    ui::TerminationSignals terminations;
    QObject::connect(&terminations, &ui::TerminationSignals::received, [&terminated] {
        terminated = true;
        if (FrmMain)
            FrmMain->PrepareShutdown();
        QCoreApplication::exit(0);
    });

    TApp::ApplyFontOfSettings();
    TApp::ApplySkinStyleOfSettings();

    // The editing layer's windows are made here, where every layer is known, and handed to the
    // main window's services that open them.
    frmREMain = new TfrmREMain;
    RichTextEditor = frmREMain;
    InstallEditing();
    InstallAuthorEditing();
    InstallReader();
    FrmMain = new TFrmMain;
    FrmMain->setAttribute(Qt::WA_DeleteOnClose);
    int status = 0;
    if (!terminated) {
        FrmMain->show();
        // SHELVISTA_REPORT_READY=1 prints "ready" once the window is up and the loop serves
        // events; whoever runs the program from a script waits for that line before talking to it.
        QTimer::singleShot(0, [&ready] {
            if (qEnvironmentVariableIntValue("SHELVISTA_REPORT_READY") == 1) {
                std::puts("ready");
                std::fflush(stdout);
            }
            if (ready)
                ready();
        });
        status = app.exec();
    }
    // App is gone once the window has closed on its own.
    if (App && FrmMain)
        FrmMain->close();
    delete frmREMain;
    frmREMain = nullptr;
    return status;
}
