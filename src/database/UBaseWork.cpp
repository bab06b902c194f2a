#include "database/UBaseWork.h"

#include "core/UApp.h"
#include "core/UErrLog.h"
#include "core/UStatus.h"
#include "database/LibraryTemplate.h"
#include "database/UBookQueries.h"
#include "database/UDMLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

TBaseWork *BaseWork = nullptr;

namespace {

void logOpenFailure(const QString &method, const QString &error)
{
    ErrLog->Log("UBaseWork", method, App->Translate("Database connection failed"), error);
}

// A first start has nothing but the program: the library that the settings name by default is
// made from the template, as the portal is. A library named by the user is never made up.
bool createDefaultLibraryIfMissing()
{
    const QString defaultLibrary = App->LibraryRoot + QStringLiteral("library.fdb");
    if (App->DataBaseFile != defaultLibrary || QFileInfo::exists(defaultLibrary))
        return true;
    try {
        database::createLibrary(defaultLibrary, TDMLibrary::LibraryParams(defaultLibrary));
        return true;
    } catch (const std::exception &e) {
        logOpenFailure("TBaseWork.Create", QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace

TBaseWork::TBaseWork()
{
    if (!DMLibrary)
        DMLibrary = new TDMLibrary;
    if (createDefaultLibraryIfMissing())
        Open();
}

TBaseWork::~TBaseWork()
{
    CloseDatabases();
}

void TBaseWork::Open()
{
    TDMLibrary &dm = *DMLibrary;
    try {
        WriteBookQueries(dm, App->NotShowReadedBooks);
        for (data::DataSet *books : {&dm.qBooks, &dm.qSeqBook, &dm.qGenreBook})
            books->setParam("userid", App->CurrentUserId);

        dm.ConnectLibrary(App->DataBaseFile);

        dm.qGetVersion.close();
        dm.qGetVersion.open();
        if (dm.qGetVersion.isEmpty()) {
            App->WorkMode = 0;
            App->MountPoint.clear();
        } else {
            App->WorkMode = dm.qGetVersion.field("Mode").toInt();
            App->MountPoint = dm.qGetVersion.field("Mount").toString();
        }
        dm.qGetVersion.close();

        dm.qUsers.open();
        App->ShowStatus("Loading authors information");
        dm.qAuthors.open();
        App->ShowStatus("Loading books information");
        dm.qBooks.open();
        App->ShowStatus("Loading sequences information");
        dm.qSeq.open();
        dm.qSeqBook.open();
        App->ShowStatus("Loading genres information");
        dm.qGrGenre.open();
        dm.qGenre.open();
        dm.qGenreBook.open();
    } catch (const std::exception &e) {
        logOpenFailure("TBaseWork.Open", QString::fromStdString(e.what()));
        return;
    }

    try {
        dm.qGetVersion.open();
        App->MountPoint = dm.qGetVersion.field("mount").toString();
        App->WorkMode = dm.qGetVersion.field("mode").toInt();
        dm.qGetVersion.close();
    } catch (const std::exception &) {
        // An empty VERINFO has no row to read: the record must not stay open, holding trNotes.
        dm.qGetVersion.close();
        App->ShowStatus("Ready");
    }
}

void TBaseWork::ReopenBookQueries()
{
    TDMLibrary &dm = *DMLibrary;
    for (data::DataSet *books : {&dm.qBooks, &dm.qSeqBook, &dm.qGenreBook}) {
        books->close();
        books->setParam("userid", App->CurrentUserId);
    }
    for (data::DataSet *books : {&dm.qBooks, &dm.qSeqBook, &dm.qGenreBook})
        books->open();
}

void TBaseWork::CloseDatabases()
{
    if (!DMLibrary)
        return;
    // Work still open in a transaction is kept, as the program keeps it on every close.
    try {
        DMLibrary->CommitPending();
    } catch (const std::exception &e) {
        if (ErrLog)
            ErrLog->Log("UBaseWork", "TBaseWork.CloseDatabases", App->Translate("Database connection failed"),
                        QString::fromStdString(e.what()));
    }
    DMLibrary->DisconnectLibrary();
    DMLibrary->DisconnectPortal();
}

void ReopenLibrary()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    StatusWindowScope status;
    BaseWork->Open();
}
