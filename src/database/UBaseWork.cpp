#include "database/UBaseWork.h"

#include "core/UApp.h"
#include "core/UErrLog.h"
#include "core/UStatus.h"
#include "database/BookSearchTable.h"
#include "database/GenreGroupCount.h"
#include "database/ImportJournal.h"
#include "database/IndexStatistics.h"
#include "database/LibraryIdentity.h"
#include "database/LibraryTemplate.h"
#include "database/NewDatabaseFile.h"
#include "database/OpenFailure.h"
#include "database/UBookQueries.h"
#include "database/UDMLibrary.h"
#include "platform/fb/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <initializer_list>
#include <vector>

TBaseWork *BaseWork = nullptr;

namespace {

// The dialog's line names the library and what to fix; "More..." and the log hold the engine's
// own text.
void logOpenFailure(const QString &method, const QString &databaseName, const std::exception &error)
{
    ErrLog->Log("UBaseWork", method, database::LibraryOpenFailure(databaseName, error),
                QString::fromStdString(error.what()));
}

// A first start has nothing but the program: the library that the settings name by default is
// made from the template, as the portal is. A library named by the user is never made up. A
// second start on the same fresh folder may make it at the same time: the one whose file comes
// second opens the library that the other made.
bool createDefaultLibraryIfMissing()
{
    const QString defaultLibrary = App->LibraryRoot + QStringLiteral("library.fdb");
    if (App->DataBaseFile != defaultLibrary || QFileInfo::exists(defaultLibrary))
        return true;
    try {
        database::createLibrary(defaultLibrary, TDMLibrary::LibraryParams(defaultLibrary));
        return true;
    } catch (const std::exception &e) {
        if (database::awaitOtherCreation(defaultLibrary))
            return true;
        logOpenFailure("TBaseWork.Create", defaultLibrary, e);
        return false;
    }
}

// A start killed while it made the portal or the default library left its hidden building file;
// a start that found the file made by another one does not make it again, so the leftovers go at
// every start.
void removeStoppedCreations()
{
    database::removeStoppedCreations(App->LibraryRoot);
    database::removeStoppedCreations(QFileInfo(TDMLibrary::PortalPath()).path());
}

// A user's other database named in the library list is let go before anything is added to it.
void requireLibrary(TDMLibrary &dm)
{
    try {
        database::RequireLibrary(dm.DataBaseMain);
    } catch (const database::NotALibrary &) {
        dm.DisconnectLibrary();
        throw;
    }
}

// A library made before the search table existed gets it on its first open. Without it the
// search cannot answer; everything else works, so the library opens all the same.
void ensureSearchTable(fb::Database &library)
{
    try {
        App->ShowStatus("Preparing the library for search");
        database::EnsureBookSearchTable(library);
    } catch (const std::exception &e) {
        ErrLog->Log("UBaseWork", "TBaseWork.Open",
                    App->Translate("The library could not be prepared for search; its owner can do it by opening it:")
                        + QStringLiteral(" \"") + App->DataBaseFile + QStringLiteral("\""),
                    QString::fromStdString(e.what()));
    }
}

// A library made before the genre groups' book counts were kept gets them on its first open; the
// rows the writers added since the last open are folded into one per group. Without the counts
// the Genres page counts the links itself, as it does for a user who may not change the schema.
bool keepGenreGroupCount(fb::Database &library)
{
    try {
        database::EnsureGenreGroupCount(library);
    } catch (const fb::Error &) {
        return false;
    }
    try {
        database::FoldGenreGroupCount(library);
    } catch (const fb::Error &) {
        // Folded by another program at the same time, or not allowed to: the sums stay right.
    }
    return true;
}

// A library filled since its figures were computed (by another program, or by a copy of this one
// that ended before it computed them) gets them anew, so that no list runs on the plan of an
// empty table. Only the speed of the lists depends on them: a user who may not compute them (on
// a server, someone other than the library's owner) opens the library all the same.
void refreshIndexStatistics(fb::Database &library)
{
    try {
        if (database::IndexStatisticsStale(library)) {
            App->ShowStatus("Updating the library's index statistics");
            database::RecomputeIndexStatistics(library);
        }
    } catch (const fb::Error &) {
    }
}

// Opens the lists that are not open, in their order, saying so in the status line first.
void openShowing(std::initializer_list<data::DataSet *> lists, const char *status)
{
    if (std::any_of(lists.begin(), lists.end(), [](const data::DataSet *list) { return !list->isOpen(); }))
        App->ShowStatus(status);
    for (data::DataSet *list : lists)
        list->open();
}

} // namespace

TBaseWork::TBaseWork()
{
    if (!DMLibrary)
        DMLibrary = new TDMLibrary;
    removeStoppedCreations();
    if (createDefaultLibraryIfMissing())
        Open();
}

TBaseWork::~TBaseWork()
{
    CloseDatabases();
}

namespace {

// A run of the import that ended while the library committed a group leaves log rows that may
// name books which never got in and, in storage mode 1, files staged: they are set right once the
// library is open. A portal that cannot be reached now (another window holds it) is left for the import,
// which sets it right when it connects; without a portal no import has run.
void reconcileInterruptedImport(TDMLibrary &dm)
{
    const bool wasConnected = dm.DatabasePortal.isConnected();
    if (!wasConnected && !QFileInfo::exists(TDMLibrary::PortalPath()))
        return;
    try {
        dm.ConnectPortal();
    } catch (const std::exception &) {
        return;
    }
    database::ReconcileInterruptedImport(dm.DatabasePortal, dm.DataBaseMain, App->DataBaseFile, App->WorkMode,
                                         App->MountPoint);
    if (!wasConnected)
        dm.DisconnectPortal();
}

} // namespace

void TBaseWork::Open()
{
    TDMLibrary &dm = *DMLibrary;
    // Opened anew: a connection lost before is of no further concern.
    m_connectionLost = false;
    m_lostPlace = PagePlace();
    try {
        WriteBookQueries(dm, App->NotShowReadedBooks);
        for (data::DataSet *books : {&dm.qBooks, &dm.qSeqBook, &dm.qGenreBook})
            books->setParam("userid", App->CurrentUserId);

        dm.ConnectLibrary(App->DataBaseFile);
        requireLibrary(dm);
        ensureSearchTable(dm.DataBaseMain);
        dm.CountGenreGroupsBy(keepGenreGroupCount(dm.DataBaseMain) ? TDMLibrary::GenreGroupCount::Kept
                                                                    : TDMLibrary::GenreGroupCount::FromLinks);
        refreshIndexStatistics(dm.DataBaseMain);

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
        OpenPageData(m_shownPage);
    } catch (const std::exception &e) {
        logOpenFailure("TBaseWork.Open", App->DataBaseFile, e);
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
    reconcileInterruptedImport(dm);
}

void TBaseWork::OpenPageData(int page)
{
    TDMLibrary &dm = *DMLibrary;
    switch (page) {
    case 0:
        openShowing({&dm.qAuthors}, "Loading authors information");
        openShowing({&dm.qBooks}, "Loading books information");
        break;
    case 1:
        openShowing({&dm.qSeq, &dm.qSeqBook}, "Loading sequences information");
        break;
    case 2:
        openShowing({&dm.qGrGenre, &dm.qGenre, &dm.qGenreBook}, "Loading genres information");
        break;
    default:
        // The Search results and News pages open their lists when asked.
        break;
    }
}

void TBaseWork::ShowPage(int page)
{
    m_shownPage = page;
    if (DMLibrary->DataBaseMain.isConnected())
        OpenPageData(page);
}

void TBaseWork::ReopenBookQueries()
{
    TDMLibrary &dm = *DMLibrary;
    // The search results and news carry the user's marks too; the reading plan is the user's own.
    const std::initializer_list<data::DataSet *> lists = {&dm.qBooks, &dm.qSeqBook, &dm.qGenreBook,
                                                          &dm.qSearch, &dm.qNews};
    // Each open list comes back on the book it was on (on its row number when that book is gone).
    std::vector<std::pair<data::DataSet *, data::DataSet::Place>> wasOpen;
    for (data::DataSet *books : lists) {
        if (books->isOpen())
            wasOpen.emplace_back(books, books->place());
        books->close();
        books->setParam("userid", App->CurrentUserId);
    }
    for (const auto &[books, place] : wasOpen) {
        books->open();
        books->returnTo(place);
    }
}

void TBaseWork::CloseDatabases()
{
    if (!DMLibrary)
        return;
    // Work still open in a transaction is kept, as the program keeps it on every close. A failure
    // here (a connection already lost) is logged: the program is closing, nobody is there to ask.
    try {
        DMLibrary->CommitPending();
    } catch (const std::exception &e) {
        if (ErrLog)
            ErrLog->Append("UBaseWork", "TBaseWork.CloseDatabases", App->Translate("Database connection failed"),
                        QString::fromStdString(e.what()));
    }
    DMLibrary->DisconnectLibrary();
    DMLibrary->DisconnectPortal();
}

TBaseWork::Failure TBaseWork::NoteFailure(const QString &message)
{
    if (m_connectionLost)
        return Failure::StillLost;
    if (!DMLibrary->LibraryConnectionLost())
        return Failure::Ordinary;
    m_connectionLost = true;
    m_lostPlace = m_failedPlace.page == m_shownPage ? m_failedPlace : PlaceOn(m_shownPage);
    m_failedPlace = PagePlace();
    DMLibrary->AbandonLibrary();
    if (ErrLog)
        ErrLog->Append("UBaseWork", "TBaseWork.NoteFailure", LostConnectionMessage(), message);
    return Failure::ConnectionLost;
}

QString TBaseWork::LostConnectionMessage() const
{
    return App->Translate("The connection to the library was lost:") + QStringLiteral(" \"") + App->DataBaseFile
           + QStringLiteral("\". ") + App->Translate("Press Refresh to connect again.");
}

void TBaseWork::Reconnect()
{
    TDMLibrary &dm = *DMLibrary;
    dm.ConnectLibrary(App->DataBaseFile);
    dm.qUsers.open();
    m_connectionLost = false;
    if (m_lostPlace.page == m_shownPage)
        ReopenAt(m_lostPlace);
    else
        OpenPageData(m_shownPage);
    m_lostPlace = PagePlace();
}

void ReopenLibrary()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    StatusWindowScope status;
    BaseWork->Open();
}
