/*
 * Builds FB2 test books as UTF-8 text and sets up a fixture that imports one file at a time into a
 * fresh library through the scanner data's main connection. The constructor sets the application's
 * user and work mode, creates the data module and the scanner data, attaches the connection to the
 * library file and only then creates the import from the scanner data. The destructor releases
 * them in reverse order. Tests write a book into the sources folder, run ProcessFile through
 * importFile or importBook, then inspect table counts, the mount folder or raw column bytes.
 */
#include "FileImportFixture.h"

#include "core/UStruct.h"
#include "database/UDMLibrary.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// All four placeholders are filled in one multi-argument arg call, so a "%2" inside the title-info
// text is not substituted again. Empty extra description and binaries leave nothing between the
// closing tags.
QByteArray fb2Book(const QString &titleInfo, const QString &documentInfo, const QString &moreDescription,
                   const QString &binaries)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                          "xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
                          "<description><title-info>%1</title-info>\n"
                          "<document-info>%2</document-info>%3</description>\n"
                          "<body><section><p>Text.</p></section></body>%4\n</FictionBook>\n")
        .arg(titleInfo, documentInfo, moreDescription, binaries)
        .toUtf8();
}

// Empty name parts are left out, so person("translator", "A", "B") gives
// "<translator><first-name>A</first-name><last-name>B</last-name></translator>". With all three
// empty it gives an empty element. The values go in as given.
QString person(const QString &tag, const QString &first, const QString &last, const QString &nick)
{
    QString parts;
    if (!first.isEmpty())
        parts += "<first-name>" + first + "</first-name>";
    if (!last.isEmpty())
        parts += "<last-name>" + last + "</last-name>";
    if (!nick.isEmpty())
        parts += "<nickname>" + nick + "</nickname>";
    return QStringLiteral("<%1>%2</%1>").arg(tag, parts);
}

// The extra title-info lands after the author and before book-title. The document id and version
// are the only document-info contents.
QByteArray versionedBook(const QString &title, const QString &version, const QString &documentId,
                         const QString &extraTitleInfo)
{
    return fb2Book("<genre>sf_space</genre>" + person("author", "Ivan", "Petrov") + extraTitleInfo
                       + "<book-title>" + title + "</book-title><lang>ru</lang>",
                   "<id>" + documentId + "</id><version>" + version + "</version>");
}

FileImportFixture::FileImportFixture()
{
    makeApp();
    App->CurrentUserId = 1;
    App->CurrentUserName = QStringLiteral("owner");
    // Mode 0 keeps book contents in the database; useFileStorage switches to mode 1.
    App->WorkMode = 0;
    Struct = new TStruct;
    dm = std::make_unique<TDMLibrary>();
    data = std::make_unique<TScannerData>(*dm);
    fb::ConnectParams params;
    params.database = library.path();
    params.dialect = 3;
    params.charset = fb::Charset::None1251;
    // The connection must be attached before any import; ImportFailure's test with a detached
    // library expects ProcessFile to throw fb::Error.
    data->DBMain.attach(params);
    import = std::make_unique<TFileImport>(*data);
}

FileImportFixture::~FileImportFixture()
{
    import.reset();
    data.reset();
    dm.reset();
    delete Struct;
    Struct = nullptr;
}

void FileImportFixture::useFileStorage()
{
    // Must be called before importing, since the import reads the mode and mount point from App.
    App->WorkMode = 1;
    App->MountPoint = mount.path();
}

QString FileImportFixture::source(const QString &name, const QByteArray &bytes)
{
    const QString path = sources.filePath(name);
    QFile file(path);
    // A failed or short write is recorded as a non-fatal test failure and the path is still
    // returned, so the test goes on and the import meets a missing or partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

FileImportOutcome FileImportFixture::importFile(const QString &path, bool replace)
{
    FileImportOutcome outcome;
    import->ProcessFile(path, replace, outcome);
    return outcome;
}

FileImportOutcome FileImportFixture::importBook(const QString &name, const QByteArray &bytes, bool replace)
{
    return importFile(source(name, bytes), replace);
}

std::map<std::string, qint64> FileImportFixture::bookTableCounts()
{
    std::map<std::string, qint64> counts;
    // Keyed by table name, so a map taken before an import compares with == against one taken
    // after.
    for (const char *table : {"BOOK", "DOCINFO", "BOOK_AUTOR", "AUTOR", "BOOK_DOCAUTOR", "DOCAUTHOR",
                              "BOOK_TRANSLATE", "TRANSLATE", "BOOK_SEQUENCE", "SEQUENCES", "BOOK_GENRE"})
        counts[table] = rowCount(library.db(), table);
    return counts;
}

QStringList FileImportFixture::mountContents() const
{
    QStringList contents;
    // Hidden and system entries are included, so dot-named files and special files under the mount
    // also show up.
    QDirIterator it(mount.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        contents << QDir(mount.path()).relativeFilePath(it.next());
    // Sorted, so comparisons do not depend on the directory walk's order.
    contents.sort();
    return contents;
}

QByteArray FileImportFixture::bytes(const QString &sql, const QVariantMap &params)
{
    return scalarBytes(library.db(), sql, params);
}

QString FileImportFixture::tempFolder() const
{
    // cleanPath drops a trailing slash and redundant separators, e.g. "/tmp/x/" becomes "/tmp/x".
    return QDir::cleanPath(App->TmpFolder);
}
