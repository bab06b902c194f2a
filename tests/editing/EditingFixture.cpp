/*
 * Builds FB2 test documents, brings them into a new library through the real file import, and
 * reads back what a save may touch. startWithDocuments opens the window on an empty library, sets
 * the owner, imports each document from the sources folder under document<n>.fb2, and only then
 * opens the lists. storedFb2 and storedBytes follow App->WorkMode: the zip comes from the row's
 * text column in mode 0, or from the file under the mount folder in mode 1. bookState folds the
 * rows, links, counts, stored content and mount-point files into one text, so comparing two
 * snapshots for equality shows any change.
 */
#include "EditingFixture.h"

#include "database/UBaseWork.h"
#include "editing/EditingFeature.h"
#include "editing/UAuthorSelect.h"
#include "editing/UBookInfo.h"
#include "editing/UGenreSelect.h"
#include "fb2/UZipUnzip.h"
#include "import/ImportResult.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/text/Cp1251.h"
#include "support/LibraryConnection.h"
#include "support/SqlTestHelpers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>

Person namedPerson(const QString &first, const QString &last, const QString &middle, const QString &nick)
{
    Person person;
    person.FirstName = first;
    person.LastName = last;
    person.MidName = middle;
    person.NickName = nick;
    return person;
}

// The image is drawn in memory and saved as PNG into the byte array through a QBuffer.
QByteArray pngPicture(const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray testFb2(const TestDocument &document)
{
    const QString cover = QString::fromLatin1(coverJpeg(Qt::darkBlue, document.title).toBase64());
    const QString picture = QString::fromLatin1(pngPicture(Qt::red, 8, 8).toBase64());
    QString text;
    // The encoding declared here must match the bytes made at the end: windows-1251 when cp1251 is
    // set, else UTF-8.
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(document.cp1251 ? "windows-1251" : "utf-8");
    text += "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
            "xmlns:l=\"http://www.w3.org/1999/xlink\">\n";
    text += "<description>\n<title-info>\n<genre>sf_space</genre>\n";
    text += "<author><first-name>" + document.firstName + "</first-name><last-name>" + document.lastName
            + "</last-name></author>\n";
    text += "<book-title>" + document.title + "</book-title>\n";
    text += "<annotation><p>Краткое содержание &amp; summary</p></annotation>\n";
    text += "<coverpage><image l:href=\"#cover.jpg\"/></coverpage>\n<lang>ru</lang>\n";
    if (!document.sequence.isEmpty())
        text += QStringLiteral("<sequence name=\"%1\" number=\"%2\"/>\n").arg(document.sequence).arg(document.number);
    text += "</title-info>\n<document-info>\n<author><nickname>maker</nickname></author>\n"
            "<id>doc-" + document.lastName + "</id>\n<version>1.2</version>\n</document-info>\n"
            "<publish-info><publisher>Издатель</publisher><year>2001</year></publish-info>\n</description>\n";
    text += "<body>\n<title><p>" + document.title + "</p></title>\n<section>\n";
    // Forty paragraphs with Cyrillic letters, escaped entities, guillemets and a note link each,
    // so a save must carry non-ASCII text, entities and links through unchanged.
    for (int i = 1; i <= 40; ++i)
        text += QStringLiteral("<p>Строка %1 of the text &amp; &lt;tags&gt; «quoted»<a l:href=\"#n%1\">[%1]</a></p>\n").arg(i);
    text += "<image l:href=\"#pic.png\"/>\n</section>\n</body>\n";
    text += "<body name=\"notes\">\n<section id=\"n1\"><p>Примечание one</p></section>\n</body>\n";
    text += "<binary id=\"pic.png\" content-type=\"image/png\">" + picture + "</binary>\n";
    text += "<binary id=\"cover.jpg\" content-type=\"image/jpeg\">" + cover + "</binary>\n";
    text += "</FictionBook>\n";
    return document.cp1251 ? text::toCp1251(text) : text.toUtf8();
}

// Carriage returns are removed before searching, so the offsets refer to the plain text. For
// example, with "a<b>x</b>", start "<b" and end "</b>": from is 1, to is 5, and mid(1, 5 + 4 - 1)
// gives "<b>x</b>".
QByteArray elementText(const QByteArray &document, const QByteArray &start, const QByteArray &end)
{
    QByteArray plain = document;
    plain.replace('\r', QByteArray());
    const qsizetype from = plain.indexOf(start);
    if (from < 0)
        return {};
    const qsizetype to = plain.indexOf(end, from);
    return to < 0 ? QByteArray() : plain.mid(from, to + end.size() - from);
}

// Editing is installed before any test starts the window.
EditingTest::EditingTest()
{
    InstallEditing();
}

EditingTest::~EditingTest()
{
    // Deleting a null pointer does nothing, so forms that were never made need no check.
    delete frmBookInfo;
    delete frmAuthorSelect;
    delete frmGenreSelect;
}

// The owner is set before the imports. The lists are opened after them, so they show the imported
// books.
TFrmMain &EditingTest::startWithDocuments(const QList<QByteArray> &documents, int storageMode)
{
    TFrmMain &main = startWithBooks({}, storageMode);
    App->CurrentUserOwner = 1;
    int n = 0;
    for (const QByteArray &document : documents)
        importDocument(document, QStringLiteral("document%1.fb2").arg(++n));
    BaseWork->Open();
    settle();
    return main;
}

void EditingTest::importDocument(const QByteArray &document, const QString &name)
{
    // The scanner uses its own connection to the library, not the window's.
    TScannerData scanner(*DMLibrary);
    scanner.DBMain.attach(libraryParams());
    TFileImport import(scanner);
    const QString path = sources.filePath(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    FileImportOutcome outcome;
    import.ProcessFile(path, false, outcome);
    // Anything other than irAdded stops the test, with the import's own description.
    ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
}

namespace {

// The row's column as stored, BLOBs byte for byte.
QByteArray storedBytes(qint64 bookId, const QString &column)
{
    // Reads the column in its own transaction; a missing row or a NULL value gives an empty array.
    LibraryConnection library;
    fb::Transaction transaction(library);
    transaction.start();
    fb::Statement query(library, transaction, QStringLiteral("select %1 from book where bookid = :id").arg(column));
    query.setInt("id", bookId);
    query.open();
    return query.fetch() && !query.isNull(0) ? query.bytes(0) : QByteArray();
}

QString digest(const QByteArray &bytes)
{
    // A SHA-1 hex digest, so BLOBs and files compare as short text lines.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

// Unpacks the stored zip into a temporary folder and reads the FB2 named TempBookName. A failed
// unpack is reported but not fatal: the caller then gets an empty array.
QByteArray EditingTest::storedFb2(qint64 bookId)
{
    QTemporaryDir unpacked;
    QDateTime date;
    bool ok = false;
    if (App->WorkMode == 0) {
        ok = UnzipBookBytes(storedBytes(bookId, "text"), unpacked.path(), date);
    } else {
        const QString name = bookValue(bookId, "filename");
        ok = UnzipBook(mountFolder() + '/' + name, unpacked.path(), date);
    }
    EXPECT_TRUE(ok);
    QFile file(unpacked.filePath(TempBookName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString EditingTest::bookValue(qint64 bookId, const QString &column)
{
    LibraryConnection library;
    // Trimmed, so padding in stored values does not enter comparisons.
    return scalar(library, QStringLiteral("select %1 from book where bookid = :id").arg(column), {{"id", bookId}})
        .toString()
        .trimmed();
}

// The queries with :id get the book's id, and the two counts get no parameters. The counts catch
// author or sequence rows made or dropped elsewhere. Link queries are ordered, so the link order
// does not change the text.
QString EditingTest::bookState(qint64 bookId)
{
    LibraryConnection library;
    const QVariantMap id{{"id", bookId}};
    QStringList state;
    for (const char *sql :
         {"select bookname, sequence, seqnumber, sequenceid, autorlist, genrelist, keywords, annotation, "
          "datevalue, lang, filename, filesize, oldid from book where bookid = :id",
          "select autorid from book_autor where bookid = :id order by 1",
          "select translateid from book_translate where bookid = :id order by 1",
          "select docautorid from book_docautor where bookid = :id order by 1",
          "select genreid from book_genre where bookid = :id order by 1",
          "select sequenceid from book_sequence where bookid = :id order by 1",
          "select docid, progused, version, bookname, publisher, \"YEAR\", path, filename from docinfo "
          "where bookid = :id",
          "select count(*) from autor", "select count(*) from sequences"})
        for (const std::string &line :
             lines(library, QString::fromLatin1(sql), QByteArray(sql).contains(":id") ? id : QVariantMap()))
            state << QString::fromStdString(line);
    state << "cover " + digest(storedBytes(bookId, "coverpage")) << "text " + digest(storedBytes(bookId, "text"));
    // Hidden files count too, so a save cannot leave a file unseen.
    QDirIterator files(mountFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList listed;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        listed << path.mid(mountFolder().size()) + ' ' + digest(file.readAll());
    }
    // Paths are relative to the mount folder and sorted, so the directory walk's order does not
    // matter.
    listed.sort();
    return (state + listed).join('\n');
}

BookStorage EditingTest::storage()
{
    // The values are given in the order of BookStorage's fields.
    return {App->WorkMode, App->MountPoint, App->TmpFolder, App->NameMode, App->Translit};
}
