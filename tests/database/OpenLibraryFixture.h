#pragma once
// The program's library service on a fresh library: App in a program folder of its own, the error
// log, and a copy of a new library named by DataBaseFile. BaseWork (and with it the data module)
// is made by openLibrary(), as start-up makes it; both go with the fixture. The error dialogs the
// program shows are closed as a user would close them, and noted.
#include "core/UErrLog.h"
#include "core/UStatus.h"
#include "core/Uerrmess.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "support/AppFixture.h"
#include "support/ModalScript.h"
#include "support/NewLibrary.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>

class OpenLibraryFixture : public AppFixture
{
protected:
    OpenLibraryFixture()
    {
        makeApp();
        ErrLog = new TErrLog;
        App->DataBaseFile = library.path();
    }

    ~OpenLibraryFixture() override
    {
        delete BaseWork;
        BaseWork = nullptr;
        delete DMLibrary;
        DMLibrary = nullptr;
    }

    void openLibrary() { BaseWork = new TBaseWork; }
    TDMLibrary &dm() { return *DMLibrary; }
    fb::Database &db() { return library.db(); }

    // Lets the event loop run until no detail list waits to follow its master.
    void settle()
    {
        const QDeadlineTimer deadline(5000);
        const auto waiting = [this] {
            for (const data::DataSet *detail :
                 {&dm().qBooks, &dm().qSeqBook, &dm().qGenre, &dm().qGenreBook})
                if (detail->hasPendingDetail())
                    return true;
            return false;
        };
        while (waiting() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Closes the next error dialog as a user pressing "Close" would, noting its line
    // (shownErrors), its details and whether the status window was up behind it.
    void expectErrorDialog()
    {
        dialogs.expect("frmerrmess", [this](QWidget *) {
            shownErrors << frmerrmess->ShowErrMess;
            details << frmerrmess->ErrMess;
            statusWindowUp = frmStatus != nullptr;
            frmerrmess->TeButton1->click();
        });
    }

    QString logText() const
    {
        QFile file(ErrLog->FileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    NewLibrary library;
    testsupport::ModalScript dialogs;
    QStringList shownErrors;
    QStringList details;
    bool statusWindowUp = false;
};
