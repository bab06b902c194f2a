// The database half of importing one file: the duplicate and newer-version decision, the insert,
// and the commit or rollback of the file's unit of work.
#include "database/UBookQueries.h"
#include "import/UFileImport.h"

#include "core/UApp.h"
#include "core/UStruct.h"
#include "database/UBaseWork.h"
#include "fb2/AuthorSynonyms.h"
#include "fb2/UBookRead.h"
#include "import/BookFilePlacement.h"
#include "import/UBookInsert.h"
#include "import/UScannerData.h"
#include "import/VersionCompare.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/files/Folder.h"
#include "platform/text/ProperCase.h"
#include "platform/text/Trim.h"

#include <QFileInfo>
#include <QLocale>

#include <optional>

struct TFileImport::Statements
{
    Statements(fb::Database &db, fb::Transaction &tr)
        // A key holds only digits and capitals, so equality finds what LIKE found, and it can use
        // the key's index.
        : qBookName(db, tr, "select count(*) as cnt\nfrom book \nwhere myid = :p0"),
          // Ordered, so that of several stored books the oldest one is taken. Written as an outer
          // join, which the engine does not reorder: the few books of the key are found by its
          // index first, then their document information, instead of walking a whole table.
          qGetBooks(db, tr,
                    "select a.bookid,a.oldid,b.version,a.filename from\nbook a left join docinfo b\n"
                    "on b.bookid=a.bookid\nwhere a.myid = :myid and b.bookid is not null\norder by a.bookid"),
          // In the import's own transaction, so that the replaced book goes only together with
          // the new one's arrival.
          qDelBook(db, tr, "EXECUTE PROCEDURE DELBOOK (?BOOKID)"),
          qFileNameUsers(db, tr, QStringLiteral("select count(*) from book where ") + FileNameIs("filename")),
          // Each book of a group is undone alone when it fails.
          qSavepoint(db, tr, "SAVEPOINT IMPORT_BOOK"),
          qReleaseSavepoint(db, tr, "RELEASE SAVEPOINT IMPORT_BOOK"),
          qUndoBook(db, tr, "ROLLBACK TO SAVEPOINT IMPORT_BOOK"),
          Synonyms(db, tr),
          Insert(db, tr)
    {
    }

    fb::Statement qBookName;
    fb::Statement qGetBooks;
    fb::Statement qDelBook;
    fb::Statement qFileNameUsers;
    fb::Statement qSavepoint;
    fb::Statement qReleaseSavepoint;
    fb::Statement qUndoBook;
    // The description reader's synonym search, prepared once for every book of the run.
    AuthorSynonyms Synonyms;
    TBookInsert Insert;
};

namespace {

struct StoredBook
{
    QString BookId;
    QString Version;
    QString FileName;
};

QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The author list shown in the book lists and the key list of the duplicate key. A book without
// authors gets one named "Without Author", under which it is filed.
void buildAuthorLists(Tbook &book, QString &autorList, QStringList &keys)
{
    QString delimiters = QStringLiteral(" -");
    if (book.Authors.isEmpty()) {
        Person nobody;
        nobody.LastName = App->Translate(QStringLiteral("Without Author"));
        book.Authors.append(nobody);
        delimiters = QStringLiteral(" ");
    } else {
        for (const Person &author : std::as_const(book.Authors))
            keys.append((text::trim(author.LastName) + text::trim(author.FirstName)).toUpper());
    }
    QString list;
    for (const Person &author : std::as_const(book.Authors))
        list += text::ProperCase(text::trim(author.FirstName), delimiters) + u' '
                + text::ProperCase(text::trim(author.LastName), delimiters) + QStringLiteral(", ");
    autorList = text::trim(list);
    autorList.chop(1);
}

} // namespace

TFileImport::TFileImport(TScannerData &data)
    : Data(data)
{
}

TFileImport::~TFileImport()
{
    AbandonGroup(QString());
}

void TFileImport::PrepareStatements()
{
    if (!Data.DBMain.isConnected())
        throw fb::Error(App->Translate(QStringLiteral("The library is not connected")));
    fb::Transaction &transaction = Data.pFIBTransaction1;
    if (q && transaction.isActive())
        return;
    q.reset();
    // A transaction that ended under the group (the connection was lost) took its books along.
    // Work the caller started in the transaction before the first file (a replaced book's
    // deletion) stays in it.
    if (!Pending.empty())
        AbandonGroup(App->Translate(QStringLiteral("The library is not connected")));
    if (!transaction.isActive())
        transaction.start();
    q = std::make_unique<Statements>(Data.DBMain, transaction);
}

AuthorSynonyms &TFileImport::Synonyms()
{
    return q->Synonyms;
}

void TFileImport::AddToDatabase(Tbook &book, const PreparedFile &file, bool Replace, FileImportOutcome &outcome)
{
    const bool filesStored = App->WorkMode != 0;
    // Two books of one group staged for one place would leave only the later file there, under
    // both books' rows: the earlier book is committed and placed first.
    const QString target = filesStored ? files::PathInside(App->MountPoint, file.StorageFolder + u'/'
                                                                                + QFileInfo(file.ArchivePath).fileName())
                                       : QString();
    if (!target.isEmpty() && StagedTargets.contains(target))
        CommitGroup();

    StepText.clear();
    BookInsertWork work;
    work.ArchivePath = file.ArchivePath;
    work.StorageFolder = file.StorageFolder;
    work.FileDate = outcome.FileDate;
    work.Cover = file.Cover;
    auto placement = std::make_unique<TBookFilePlacement>();

    const auto addDetailLines = [&] {
        work.FileSize = FileSizeOf(file.ArchivePath);
        QStringList &details = outcome.Details;
        details.append(App->Translate(QStringLiteral("Author(s)")) + u' ' + work.AutorList);
        details.append(App->Translate(QStringLiteral("Book name")) + u' ' + book.BookTitle);
        details.append(App->Translate(QStringLiteral("Sequence")) + u' ' + book.SequenceName);
        details.append(App->Translate(QStringLiteral("Seq Num")) + u' ' + book.SequenceNumber);
        details.append(QStringLiteral("Ver ") + book.Version);
        details.append(App->Translate(QStringLiteral("File size")) + u' ' + QString::number(work.FileSize));
        details.append(App->Translate(QStringLiteral("File date")) + u' '
                       + QLocale().toString(outcome.FileDate.date(), QLocale::ShortFormat));
    };

    bool marked = false;
    try {
        q->qSavepoint.execute();
        marked = true;
        QStringList keys;
        buildAuthorLists(book, work.AutorList, keys);
        work.MyId = TBaseWork::MakeDuplicateKey(keys, book.BookTitle);
        // Looked up as they are stored: a key or a document id longer than its column is kept cut.
        const QString storedKey = work.MyId.left(Struct->LengthLeft(QStringLiteral("MYID"), 0));
        const QString storedDocumentId = book.DocumentId.left(Struct->LengthLeft(QStringLiteral("OLDID"), 0));

        qint64 stored = 0;
        // A title and authors without a letter of the key give an empty key, which says nothing
        // about the book: it never matches, as an empty document id never matches.
        if (!Replace && !storedKey.isEmpty()) {
            q->qBookName.setString("p0", storedKey);
            q->qBookName.open();
            if (q->qBookName.fetch())
                stored = q->qBookName.value("cnt").toLongLong();
            q->qBookName.close();
        }

        if (stored == 0) {
            addDetailLines();
            q->Insert.InsertBook(book, work, outcome.Details, StepText, *placement);
            outcome.ResultCode = irAdded;
        } else {
            std::optional<StoredBook> firstBook;
            std::optional<StoredBook> sameDocument;
            q->qGetBooks.setString("myid", storedKey);
            q->qGetBooks.open();
            while (q->qGetBooks.fetch()) {
                const StoredBook row{q->qGetBooks.value("bookid").toString(),
                                     q->qGetBooks.value("version").toString(),
                                     q->qGetBooks.value("filename").toString()};
                if (!firstBook)
                    firstBook = row;
                if (!sameDocument && DocumentIdsMatch(q->qGetBooks.value("oldid").toString(), storedDocumentId))
                    sameDocument = row;
            }
            q->qGetBooks.close();

            if (sameDocument && IsNewerVersion(sameDocument->Version, book.Version)) {
                outcome.ResultCode = irUpdated;
                outcome.Description = App->Translate(QStringLiteral("Database updated:")) + u' '
                                      + App->Translate(QStringLiteral("This book already is in library"));
                addDetailLines();
                outcome.BookInLib = sameDocument->BookId;
                if (filesStored)
                    StepText = App->Translate(QStringLiteral("Place Book Content"));
                q->qDelBook.setInt("BOOKID", sameDocument->BookId.toLongLong());
                q->qDelBook.execute();
                work.ReplacedFileName = sameDocument->FileName;
                q->Insert.InsertBook(book, work, outcome.Details, StepText, *placement);
                // The old file goes after the commit, unless the new book took its place or
                // another book still names it.
                if (filesStored && !text::trim(sameDocument->FileName).isEmpty()) {
                    q->qFileNameUsers.setString("filename", sameDocument->FileName);
                    q->qFileNameUsers.open();
                    const bool named = q->qFileNameUsers.fetch() && q->qFileNameUsers.value(0).toLongLong() > 0;
                    q->qFileNameUsers.close();
                    if (!named)
                        placement->DeleteAfterCommit(App->MountPoint, sameDocument->FileName);
                }
            } else {
                addDetailLines();
                const std::optional<StoredBook> &current = sameDocument ? sameDocument : firstBook;
                outcome.BookInLib = current ? current->BookId : QString();
                outcome.ResultCode = irDuplicate;
                outcome.Description = App->Translate(QStringLiteral("Error updating database:")) + u' '
                                      + App->Translate(QStringLiteral("This book already is in library"));
            }
        }
        q->qReleaseSavepoint.execute();
    } catch (const std::exception &e) {
        placement->Discard();
        const QString reason = oneLine(QString::fromUtf8(e.what()));
        // A lost connection is no fault of this book: the whole group is gone, and the run stops.
        if (const auto *dbError = dynamic_cast<const fb::Error *>(&e); dbError && fb::isConnectionLost(*dbError)) {
            AbandonGroup(reason);
            throw;
        }
        if (marked)
            UndoBook(reason);
        else
            AbandonGroup(reason);
        outcome.ResultCode = irDatabaseError;
        outcome.Description = App->Translate(QStringLiteral("Error updating database:")) + u' ' + StepText;
        outcome.BookInLib.clear();
        outcome.Details.append(reason);
        return;
    }

    if (outcome.ResultCode != irAdded && outcome.ResultCode != irUpdated)
        return;
    if (placement->HasStaged())
        StagedTargets.insert(placement->TargetPath());
    outcome.BookId = work.BookId;
    Pending.push_back({&outcome, std::move(placement), work.BookId});
}

void TFileImport::UndoBook(const QString &reason)
{
    try {
        q->qUndoBook.execute();
    } catch (const std::exception &) {
        AbandonGroup(reason);
    }
}

void TFileImport::AbandonGroup(const QString &reason) noexcept
{
    try {
        if (Data.pFIBTransaction1.isActive())
            Data.pFIBTransaction1.rollbackRetaining();
    } catch (const std::exception &) {
        // The connection is gone: nothing of the group reached the library.
    }
    for (PendingBook &book : Pending) {
        book.Placement->Discard();
        FileImportOutcome &outcome = *book.Outcome;
        outcome.ResultCode = irDatabaseError;
        outcome.Description = App->Translate(QStringLiteral("Error updating database:"));
        outcome.BookInLib.clear();
        outcome.BookId = 0;
        if (!reason.isEmpty())
            outcome.Details.append(reason);
    }
    Pending.clear();
    StagedTargets.clear();
}

void TFileImport::CommitGroup()
{
    if (Pending.empty())
        return;
    if (BeforeCommit)
        BeforeCommit();
    try {
        Data.pFIBTransaction1.commitRetaining();
    } catch (const std::exception &e) {
        AbandonGroup(oneLine(QString::fromUtf8(e.what())));
        if (const auto *dbError = dynamic_cast<const fb::Error *>(&e); dbError && fb::isConnectionLost(*dbError))
            throw;
        if (AfterCommit)
            AfterCommit();
        return;
    }

    std::vector<qint64> unplaced;
    for (PendingBook &book : Pending) {
        try {
            book.Placement->Complete();
        } catch (const std::exception &e) {
            // Only a change made to the storage folder by someone else since the file was staged
            // gets here. The new rows would name a missing file: they go again.
            unplaced.push_back(book.BookId);
            FileImportOutcome &outcome = *book.Outcome;
            outcome.ResultCode = irDatabaseError;
            outcome.Description = App->Translate(QStringLiteral("Error updating database:")) + u' '
                                  + App->Translate(QStringLiteral("Place Book Content"));
            outcome.BookInLib.clear();
            outcome.BookId = 0;
            outcome.Details.append(oneLine(QString::fromUtf8(e.what())));
        }
    }
    Pending.clear();
    StagedTargets.clear();
    RemoveUnplaced(unplaced);
    if (AfterCommit)
        AfterCommit();
}

void TFileImport::RemoveUnplaced(const std::vector<qint64> &unplaced) noexcept
{
    if (unplaced.empty())
        return;
    try {
        for (const qint64 bookId : unplaced) {
            q->qDelBook.setInt("BOOKID", bookId);
            q->qDelBook.execute();
        }
        Data.pFIBTransaction1.commitRetaining();
    } catch (const std::exception &) {
        try {
            Data.pFIBTransaction1.rollbackRetaining();
        } catch (const std::exception &) {
        }
    }
}
