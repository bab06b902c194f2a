/*
 * Builds a scratch program around a fresh library: a settings file that names the library, the app
 * object, and global TDMLibrary and TStruct instances. The import data is built lazily in data()
 * on top of the TDMLibrary and opened once. The other helpers write books into a temporary folder,
 * add queue rows through that data, and read the FOUNDED and ERRORS tables through the portal
 * connection. Teardown releases the import data before it disconnects and deletes the TDMLibrary
 * it was built from.
 */
#include "ScannerFixture.h"

#include "TestArchives.h"

#include "core/UStruct.h"
#include "database/UDMLibrary.h"

#include <QFile>

// The document id joins the last name and the title, so two books with the same title and author
// also share their id.
QByteArray fb2Book(const QString &title, const QString &lastName)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
               "xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
               "<description><title-info><genre>prose_classic</genre>"
               "<author><first-name>Anna</first-name><last-name>%2</last-name></author>"
               "<book-title>%1</book-title><lang>en</lang></title-info>"
               "<document-info><id>%2-%1</id><version>1.0</version></document-info></description>\n"
               "<body><section><p>Once upon a time.</p></section></body>\n"
               "</FictionBook>\n")
        .arg(title, lastName)
        .toUtf8();
}

ScannerFixture::ScannerFixture()
{
    // The settings file is written before makeApp, so the app reads the library path from it.
    writeFile("tomestack.ini", "[Common]\nDataBaseFile=" + library.path().toUtf8() + "\n");
    makeApp();
    DMLibrary = new TDMLibrary;
    Struct = new TStruct;
}

ScannerFixture::~ScannerFixture()
{
    // The scanner data refers to *DMLibrary, so it goes first, before the portal is disconnected
    // and the object deleted.
    scanner.reset();
    DMLibrary->DisconnectPortal();
    delete DMLibrary;
    DMLibrary = nullptr;
    delete Struct;
    Struct = nullptr;
}

TScannerData &ScannerFixture::data()
{
    // Built on the first call only; later calls return the same connected object with its queue
    // open.
    if (!scanner) {
        scanner = std::make_unique<TScannerData>(*DMLibrary);
        scanner->ReadSettings();
        scanner->Connect();
        scanner->Tfound.open();
    }
    return *scanner;
}

QString ScannerFixture::writeBook(const QString &name, const QString &title, const QString &lastName)
{
    return writeBytes(name, fb2Book(title, lastName));
}

QString ScannerFixture::writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = bookPath(name);
    testarchives::writeFile(path, bytes);
    return path;
}

QString ScannerFixture::writeZip(const QString &name, const QList<QByteArray> &entryNames)
{
    std::vector<testarchives::Entry> entries;
    for (const QByteArray &entry : entryNames)
        entries.push_back({entry, fb2Book(QStringLiteral("Zipped"))});
    const QString path = bookPath(name);
    testarchives::writeArchive(path, entries);
    return path;
}

void ScannerFixture::queue(const QString &path, bool ticked)
{
    data::DataSet &found = data().Tfound;
    found.append();
    found.setField("FILENAME", path);
    found.setField("CONVERT", ticked ? 1 : 0);
    found.setField("FB2", 6);
    found.setField("DATEFOUND", QDateTime::currentDateTime());
    found.post();
}

fb::Database &ScannerFixture::portal()
{
    // Connects only when needed, so tests may call this repeatedly.
    if (!DMLibrary->DatabasePortal.isConnected())
        DMLibrary->ConnectPortal();
    return DMLibrary->DatabasePortal;
}

void ScannerFixture::useFileStorage(const QString &mountPoint)
{
    App->WorkMode = 1;
    App->MountPoint = mountPoint;
    // App and the library's VERINFO row are changed together, so the import and the stored library
    // agree on the mode.
    runSql(library.db(), "UPDATE VERINFO SET MODE = 1, MOUNT = :M", {{"M", mountPoint}});
}

void ScannerFixture::releaseDatabases()
{
    scanner.reset();
    DMLibrary->DisconnectPortal();
    // Detached only when connected, so calling this twice does no harm.
    if (library.db().isConnected())
        library.db().detach();
}

Lines ScannerFixture::founded()
{
    return lines(portal(), "SELECT FILENAME, FB2, CONVERT FROM FOUNDED ORDER BY FOUNDEDID");
}

// Formatted the way founded() joins columns, so it can be compared directly with its lines.
std::string ScannerFixture::row(const QString &path, int code, int tick) const
{
    return QStringLiteral("%1|%2|%3").arg(path).arg(code).arg(tick).toStdString();
}

Lines ScannerFixture::errors()
{
    return lines(portal(), "SELECT FILENAME, FB2, CONVERT, ERRDESCRIPT, BOOKINLIB FROM ERRORS ORDER BY ERRORID");
}
