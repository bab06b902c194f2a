/*
 * Saves an edited BookDescription and rebuilds the book's FB2 archive to match it.
 * TBookInfoSave::Save opens one library transaction and reads the stored file name and content
 * (ReadStored). It unpacks the old FB2 (Unpack) and rewrites the rows (WriteRows, via UPDATEBOOK,
 * the person procedures and INSERT_GENRE). It then lets TBookWriter rebuild the archive from those
 * uncommitted rows and stores the result (PlaceRebuilt); any exception rolls all of this back.
 * When WorkMode is not 0, a TBookFilePlacement holds the staged file until after the commit, when
 * CompletePlacement moves it. The free functions shape the text the procedures receive and derive
 * the stored file name.
 */
#include "editing/BookInfoSave.h"

#include "core/UApp.h"
#include "database/UBookQueries.h"
#include "fb2/UBookWrite.h"
#include "import/BookFilePlacement.h"
#include "fb2/UZipUnzip.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/files/Folder.h"
#include "platform/text/FileNames.h"
#include "platform/text/ProperCase.h"
#include "platform/text/Trim.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Delimiter sets handed to text::ProperCase for names and titles, for keywords and for sequences.
const QString NameDelimiters = QStringLiteral(" ");
const QString KeywordDelimiters = QStringLiteral(" ,;");
const QString SequenceDelimiters = QStringLiteral(" ,-");
// The author list sent as AUTORLIST is cut to this many characters.
constexpr int AutorListWidth = 254;

// Proper-cases with NameDelimiters, then trims; used for the name parts the procedures store and
// for the author list.
QString properName(const QString &name)
{
    return text::trim(text::ProperCase(name, NameDelimiters));
}

// "Ivan Petrov, Maria Sidorova": first and last names, proper-cased.
QString authorList(const QList<Person> &authors)
{
    // Each author adds "First Last, ". Trimming drops the final blank and chop drops the final
    // comma, so Ivan Petrov and Maria Sidorova give "Ivan Petrov, Maria Sidorova". With no authors
    // the list stays empty, and chop on an empty string does nothing.
    QString list;
    for (const Person &author : authors)
        list += properName(author.FirstName) + u' ' + properName(author.LastName) + QStringLiteral(", ");
    list = text::trim(list);
    list.chop(1);
    return list.left(AutorListWidth);
}

QString genreList(const QList<BookGenre> &genres)
{
    // Joins the trimmed Russian names the same way: two genres A and B give "A, B". Unlike the
    // author list, this one is not cut.
    QString list;
    for (const BookGenre &genre : genres)
        list += text::trim(genre.RusName) + QStringLiteral(", ");
    list = text::trim(list);
    list.chop(1);
    return list;
}


// How each person table reaches the library: a person with a library id is linked to that row as
// it is; a new one goes through the procedure that finds or makes it by name.
struct PersonLink
{
    // procedure finds or creates a person by name; linkTable, idColumn and personTable build the
    // insert that links a known id.
    const char *procedure;
    const char *linkTable;
    const char *idColumn;
    const char *personTable;
};

const PersonLink AuthorLink{"INSERT_AUTHOR", "book_autor", "autorid", "autor"};
const PersonLink TranslatorLink{"INSERT_TRANSL", "book_translate", "translateid", "translate"};
const PersonLink DocAuthorLink{"INSERT_DOCAUTHOR", "book_docautor", "docautorid", "docauthor"};

// A person is blank when the four name parts, joined, trim to nothing; email and home page don't
// count.
bool isBlank(const Person &person)
{
    return text::trim(person.LastName + person.FirstName + person.MidName + person.NickName).isEmpty();
}

void insertPersons(fb::Database &library, fb::Transaction &transaction, const PersonLink &link,
                   const QList<Person> &persons, int bookId)
{
    // The insert selects the id from the person table, so it adds a link row only while that
    // person still exists; its affected-row count tells whether it did.
    fb::Statement byId(library, transaction,
                       QStringLiteral("insert into %1 (%2, bookid) select %2, :bookid from %3 where %2 = :id")
                           .arg(QLatin1String(link.linkTable), QLatin1String(link.idColumn),
                                QLatin1String(link.personTable)));
    // Both statements are built once per table and re-bound for each person.
    fb::Statement byName(library, transaction,
                         QStringLiteral("EXECUTE PROCEDURE %1 (?LASTNAME, ?FIRSTNAME, ?MIDNAME, ?NICKNAME, "
                                        "?EMAIL, ?HOMEPAGE, ?BOOKID)")
                             .arg(QLatin1String(link.procedure)));
    for (const Person &person : persons) {
        if (person.Id != 0) {
            byId.setInt(QStringLiteral("bookid"), bookId);
            byId.setInt(QStringLiteral("id"), person.Id);
            // A zero count (the person row has gone since the description was read) falls through
            // to the by-name procedure, so the name is not lost.
            if (byId.execute() > 0)
                continue;
        }
        // An empty row of the table names nobody and links nobody.
        if (isBlank(person))
            continue;
        // Name parts are proper-cased on the way to the procedure; nick, email and home page are
        // passed unchanged.
        byName.setString(QStringLiteral("LASTNAME"), properName(person.LastName));
        byName.setString(QStringLiteral("FIRSTNAME"), properName(person.FirstName));
        byName.setString(QStringLiteral("MIDNAME"), properName(person.MidName));
        byName.setString(QStringLiteral("NICKNAME"), person.NickName);
        byName.setString(QStringLiteral("EMAIL"), person.Email);
        byName.setString(QStringLiteral("HOMEPAGE"), person.HomePage);
        byName.setInt(QStringLiteral("BOOKID"), bookId);
        byName.execute();
    }
}

void setText(fb::Statement &call, const char *name, const QString &value)
{
    call.setString(QString::fromLatin1(name), value);
}

void updateBook(fb::Database &library, fb::Transaction &transaction, const BookDescription &book,
                const QString &oldFileName, const QByteArray &oldText)
{
    // UPDATEBOOK takes every BOOK and DOCINFO value at once on the caller's transaction, so
    // nothing is kept unless Save commits.
    fb::Statement call(
        library, transaction,
        QStringLiteral("EXECUTE PROCEDURE UPDATEBOOK (?GENRELIST, ?BOOKID, ?ANNOTATION, ?KEYWORDS, "
                       "?DATEVALUE, ?DATEVISIBLE, ?LANG, ?SRCLANG, ?SEQUENCE, ?SEQNUMBER, ?BOOKNAME, "
                       "?FILENAME, ?AUTORLIST, ?COVERPAGE, ?TEXT, ?PROGUSED, ?SRCURL, ?SRCOCR, "
                       "?DOCDATEVALUE, ?DATETIME, ?VERSION, ?DOCBOOKNAME, ?PUBLISHER, ?CITY, ?YEAR, "
                       "?ISBN, ?PATH, ?DOCFILENAME, ?HISTORY, ?CUSTOMINFO)"));
    // This is only the display text of the Russian names; the genre links themselves are made by
    // INSERT_GENRE in WriteRows.
    setText(call, "GENRELIST", genreList(book.Genres));
    call.setInt(QStringLiteral("BOOKID"), book.BookId);
    setText(call, "ANNOTATION", book.Annotation);
    setText(call, "KEYWORDS", text::ProperCase(book.Keywords, KeywordDelimiters));
    call.setDate(QStringLiteral("DATEVALUE"), book.DateValue);
    setText(call, "DATEVISIBLE", book.DateVisible);
    setText(call, "LANG", book.Lang);
    setText(call, "SRCLANG", book.SrcLang);
    setText(call, "SEQUENCE", text::ProperCase(book.Sequence, SequenceDelimiters));
    setText(call, "SEQNUMBER", book.SeqNumber);
    setText(call, "BOOKNAME", text::ProperCase(book.BookName, NameDelimiters));
    // The book keeps its file and content until the rebuilt ones replace them below.
    setText(call, "FILENAME", oldFileName);
    setText(call, "AUTORLIST", authorList(book.Authors));
    // An empty cover or old text is passed as NULL rather than as an empty blob.
    if (book.Cover.isEmpty())
        call.setNull(QStringLiteral("COVERPAGE"));
    else
        call.setBlob(QStringLiteral("COVERPAGE"), book.Cover);
    if (oldText.isEmpty())
        call.setNull(QStringLiteral("TEXT"));
    else
        call.setBlob(QStringLiteral("TEXT"), oldText);
    setText(call, "PROGUSED", book.ProgramUsed);
    setText(call, "SRCURL", book.SrcUrl);
    setText(call, "SRCOCR", book.SrcOcr);
    call.setDate(QStringLiteral("DOCDATEVALUE"), book.DocDateValue);
    setText(call, "DATETIME", book.DocDateText);
    setText(call, "VERSION", book.Version);
    setText(call, "DOCBOOKNAME", book.PublishBookName);
    setText(call, "PUBLISHER", book.Publisher);
    setText(call, "CITY", book.City);
    setText(call, "YEAR", book.Year);
    setText(call, "ISBN", book.Isbn);
    setText(call, "PATH", book.DocPath);
    setText(call, "DOCFILENAME", book.DocFileName);
    setText(call, "HISTORY", book.History);
    setText(call, "CUSTOMINFO", book.CustomInfo);
    call.execute();
}

} // namespace

// Example with nameMode "FNLN", first author Ivan Petrov, title Book, sequence Saga and number 2.
// The author text is "Ivan_Petrov"; the folder comes from it, and the file from
// "Ivan_Petrov.Book(Saga-2)". Each is passed through StoredNameCase and FitFileName, the file with
// ".zip". With no authors, the author text is "_". An empty number still gives "(Saga-)".
TBaseWork::BookFileName GetFullBookName(const TBookWriter &writer, const QString &nameMode, bool translit)
{
    const QString lastName = writer.Authors.isEmpty() ? QString() : writer.Authors.first().LastName;
    const QString firstName = writer.Authors.isEmpty() ? QString() : writer.Authors.first().FirstName;
    const QString author = nameMode == QLatin1String("FNLN") ? firstName + u'_' + lastName
                                                              : lastName + u'_' + firstName;
    QString file = text::SanitizeFileName(author + u'.' + writer.BookName);
    const QString sequence = text::trim(writer.Sequence);
    if (!sequence.isEmpty())
        file += u'(' + text::SanitizeFileName(sequence + u'-' + writer.SeqNumber) + u')';
    return {text::FitFileName(TBaseWork::StoredNameCase(text::SanitizeFileName(author), translit), QString(),
                              text::MadeNameBytes),
            text::FitFileName(TBaseWork::StoredNameCase(file, translit), QStringLiteral(".zip"), text::MadeNameBytes)};
}

TBookInfoSave::TBookInfoSave(fb::Database &library, BookStorage storage)
    : Library(library), Storage(std::move(storage))
{
}

// Reports a stage to the application's status display when there is an application object, then to
// stage listeners.
void TBookInfoSave::Step(const QString &text)
{
    if (App)
        App->ShowStatus(text);
    emit stage(text);
}

// The book's stored file and content as they were before the save.
TBookInfoSave::StoredBook TBookInfoSave::ReadStored(fb::Transaction &transaction, int bookId)
{
    // Columns are read by position: 0 is the file name, trimmed, and 1 is the archive blob, empty
    // when NULL.
    fb::Statement old(Library, transaction, QStringLiteral("select filename, text from book where bookid = :bookid"));
    old.setInt(QStringLiteral("bookid"), bookId);
    old.open();
    if (!old.fetch())
        throw std::runtime_error("The book is not in the library any more");
    StoredBook stored{text::trim(old.value(0).toString()), old.isNull(1) ? QByteArray() : old.bytes(1)};
    old.close();
    return stored;
}

// WorkMode 0 unzips the BOOK.TEXT bytes. Any other mode unzips the file the stored name leads to
// under the mount point, failing early when that name is empty, leaves the mount point or names no
// file. Either way, the FB2 is read back from TempBookName in the folder.
QByteArray TBookInfoSave::Unpack(const StoredBook &stored, const QString &folder)
{
    Step(QStringLiteral("Creating temporary file"));
    QDateTime fileDate;
    bool unpacked = false;
    if (Storage.WorkMode == 0) {
        // An empty blob counts as not unpacked and so ends in the error below.
        unpacked = !stored.Text.isEmpty() && UnzipBookBytes(stored.Text, folder, fileDate);
    } else {
        const QString path = files::PathInside(Storage.MountPoint, stored.FileName);
        if (path.isEmpty() || stored.FileName.isEmpty() || !QFileInfo(path).isFile())
            throw std::runtime_error("The file of the book is not found");
        Step(QStringLiteral("Unzipping"));
        unpacked = UnzipBook(path, folder, fileDate);
    }
    if (!unpacked)
        throw std::runtime_error("The stored book archive holds no readable FB2 file");
    return files::ReadWholeFile(QDir(folder).filePath(QLatin1String(TempBookName)));
}

void TBookInfoSave::WriteRows(fb::Transaction &transaction, const BookDescription &book, const StoredBook &stored)
{
    Step(QStringLiteral("Save to database"));
    // UPDATEBOOK writes the document information anew; the file date it does not take is kept.
    fb::Statement fileDate(Library, transaction, QStringLiteral("select filedate from docinfo where bookid = :bookid"));
    fileDate.setInt(QStringLiteral("bookid"), book.BookId);
    fileDate.open();
    // Without a DOCINFO row, the date written back is an invalid QDate.
    const QDate oldFileDate = fileDate.fetch() ? fileDate.value(0).toDate() : QDate();
    fileDate.close();
    // The old file name and content go in unchanged; PlaceRebuilt replaces them later in the same
    // transaction.
    updateBook(Library, transaction, book, stored.FileName, stored.Text);
    fb::Statement keepDate(Library, transaction,
                           QStringLiteral("update docinfo set filedate = :filedate where bookid = :bookid"));
    keepDate.setDate(QStringLiteral("filedate"), oldFileDate);
    keepDate.setInt(QStringLiteral("bookid"), book.BookId);
    keepDate.execute();

    // Persons and genres are added after UPDATEBOOK, each kind through its own statement, all on
    // the same transaction.
    insertPersons(Library, transaction, DocAuthorLink, book.DocumentAuthors, book.BookId);
    insertPersons(Library, transaction, TranslatorLink, book.Translators, book.BookId);
    insertPersons(Library, transaction, AuthorLink, book.Authors, book.BookId);
    fb::Statement genre(Library, transaction, QStringLiteral("EXECUTE PROCEDURE INSERT_GENRE (?GENRENAME, ?BOOKID)"));
    for (const BookGenre &each : book.Genres) {
        genre.setString(QStringLiteral("GENRENAME"), each.Name);
        genre.setInt(QStringLiteral("BOOKID"), book.BookId);
        genre.execute();
    }
}

void TBookInfoSave::PlaceRebuilt(fb::Transaction &transaction, const TBookWriter &writer, int bookId,
                                 const StoredBook &stored, TBookFilePlacement &placement)
{
    Step(QStringLiteral("Saving the book file"));
    // Filename, text and filesize are set in one update, so the row never pairs the old name with
    // new content.
    fb::Statement place(Library, transaction,
                        QStringLiteral("update book set filename = :filename, text = :text, "
                                       "filesize = :filesize where bookid = :bookid"));
    place.setInt(QStringLiteral("bookid"), bookId);
    if (Storage.WorkMode == 0) {
        const QByteArray rebuilt = files::ReadWholeFile(writer.FileName);
        // WorkMode 0 keeps the archive bytes in the row and clears the file name; the size is the
        // byte count.
        place.setDouble(QStringLiteral("filesize"), double(rebuilt.size()));
        place.setNull(QStringLiteral("filename"));
        place.setBlob(QStringLiteral("text"), rebuilt);
    } else {
        // Any other mode measures the archive on disk and clears TEXT instead.
        place.setDouble(QStringLiteral("filesize"), double(QFileInfo(writer.FileName).size()));
        TBaseWork::BookFileName name = GetFullBookName(writer, Storage.NameMode, Storage.Translit);
        fb::Statement holders(Library, transaction, StoredNameCountSql(true));
        // FreeStoredFileName is given the old stored name and a check asking StoredNameTaken, with
        // this book's id, whether a candidate relative name is held.
        name.FileName = FreeStoredFileName(Storage.MountPoint, name.Folder, name.FileName, stored.FileName,
                                           [&](const QString &relative) { return StoredNameTaken(holders, relative, bookId); });
        // Only staged here; CompletePlacement moves the file into place, and the old one is
        // deleted, after the commit.
        placement.Stage(Storage.MountPoint, name.Folder, name.FileName, writer.FileName);
        placement.DeleteAfterCommit(Storage.MountPoint, stored.FileName);
        // The row stores the relative path "Folder/File".
        place.setString(QStringLiteral("filename"), name.Folder + u'/' + name.FileName);
        place.setNull(QStringLiteral("text"));
    }
    place.execute();
}

TBookInfoSave::Result TBookInfoSave::CompletePlacement(TBookFilePlacement &placement, int bookId,
                                                        const QString &oldFileName)
{
    try {
        placement.Complete();
        return {true, QString()};
    } catch (const std::exception &e) {
        // The old file is still in place: the row names it again.
        QString error = QString::fromStdString(e.what());
        try {
            // A fresh transaction is needed, since the save's own one has already committed.
            fb::Transaction back(Library);
            back.start();
            fb::Statement restore(Library, back,
                                  QStringLiteral("update book set filename = :filename where bookid = :bookid"));
            restore.setString(QStringLiteral("filename"), oldFileName);
            restore.setInt(QStringLiteral("bookid"), bookId);
            restore.execute();
            back.commit();
        } catch (const fb::Error &again) {
            // A failing restore adds its engine message on a new line after the placement error.
            error += u'\n' + again.message();
        }
        return {false, error};
    }
}

TBookInfoSave::Result TBookInfoSave::Save(const BookDescription &book)
{
    Step(QStringLiteral("Save to database"));
    // The XXXXXX template gives each save its own folder under TmpFolder; QTemporaryDir removes it
    // with its contents when work goes out of scope.
    QTemporaryDir work(QDir(Storage.TmpFolder).filePath(QStringLiteral("bookinfo-XXXXXX")));
    if (!work.isValid())
        return {false, QStringLiteral("The temporary folder cannot be written:") + u' ' + Storage.TmpFolder};

    fb::Transaction transaction(Library);
    TBookFilePlacement placement;
    StoredBook stored;
    QString archive;
    try {
        transaction.start();
        stored = ReadStored(transaction, book.BookId);
        // The stored book is unpacked before anything changes.
        const QByteArray fb2 = Unpack(stored, work.path());
        WriteRows(transaction, book, stored);
        // The rebuild reads the rows as this transaction has them.
        TBookWriter writer;
        // Write sees the uncommitted rows through the same transaction and leaves its archive path
        // in FileName, empty when it gave up.
        writer.Write(fb2, book.OldId, transaction, Library, book.BookId);
        archive = writer.FileName;
        if (archive.isEmpty()) {
            // The rebuilder has told the user why.
            transaction.rollback();
            return {false, QString()};
        }
        PlaceRebuilt(transaction, writer, book.BookId, stored, placement);
        // Removed before the commit, once PlaceRebuilt has put its content into the row or handed
        // it to the placement.
        QFile::remove(archive);
        transaction.commit();
    } catch (const std::exception &e) {
        // Rollback only while the transaction is active; an exception from start leaves nothing to
        // roll back.
        if (transaction.isActive()) {
            try {
                transaction.rollback();
            } catch (...) {
                // A dropped connection has taken the transaction with it.
            }
        }
        // Discard drops anything staged, so a failed save leaves the old file as the only one.
        placement.Discard();
        if (!archive.isEmpty())
            QFile::remove(archive);
        // fb::Error carries the engine message; other exceptions give their what() text.
        const auto *engine = dynamic_cast<const fb::Error *>(&e);
        return {false, engine ? engine->message() : QString::fromStdString(e.what())};
    }
    // Only WorkMode other than 0 stages a file; mode 0 is finished at the commit.
    return placement.HasStaged() ? CompletePlacement(placement, book.BookId, stored.FileName) : Result{true, QString()};
}
