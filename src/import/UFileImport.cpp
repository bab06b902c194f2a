/*
 * Turns one prepared file into an outcome for the import log. Preparation failures and parse
 * failures each map to a result code, a translated description and a detail line, and the file
 * then stops there. A parsed book gets the library's author synonyms, and its archive is renamed
 * when the first author changes. Only then does AddToDatabase decide between a new book, an update
 * and a duplicate. LogValuesOf, LogRowSql and SetLogValues shape the outcome into a row of ERRORS.
 */
#include "import/UFileImport.h"

#include "core/UApp.h"
#include "fb2/UBookRead.h"
#include "platform/fb/Statement.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Returns void, so each failure case in AddPrepared can end with `return setFailure(...)`. An
// empty detail adds no line.
void setFailure(FileImportOutcome &outcome, int code, const QString &description,
                const QString &detail = {})
{
    outcome.ResultCode = code;
    outcome.Description = description;
    if (!detail.isEmpty())
        outcome.Details.append(detail);
}

QString writeFailure()
{
    return App->Translate(QStringLiteral("Error updating database:")) + u' '
           + App->Translate(QStringLiteral("Cannot write to the temporary folder"));
}

// The detail line of an archive that gave no book: why, and libzip's own words where it has them.
QString archiveFaultText(const PreparedFile &file)
{
    // CannotOpen and None have no text of their own and keep this default.
    const char *why = "The archive cannot be read";
    switch (file.ArchiveFault) {
    case UnzipFault::NotZip:
        why = "The file is not a ZIP archive";
        break;
    case UnzipFault::Damaged:
        why = "The archive's data is damaged";
        break;
    case UnzipFault::Encrypted:
        why = "The book in the archive is protected by a password";
        break;
    case UnzipFault::TooLarge:
        why = "The book in the archive is too large";
        break;
    case UnzipFault::NoBook:
        why = "The archive holds no FB2 book";
        break;
    case UnzipFault::SeveralBooks:
        why = "The archive holds more than one FB2 book";
        break;
    case UnzipFault::CannotWrite:
        why = "Cannot write to the temporary folder";
        break;
    case UnzipFault::None:
    case UnzipFault::CannotOpen:
        break;
    }
    // The English text is the translation key. libzip's reason, when there is one, follows after a
    // colon.
    const QString text = App->Translate(QString::fromLatin1(why));
    return file.Reason.isEmpty() ? text : text + QStringLiteral(": ") + file.Reason;
}

void setParseFailure(const Tbook &book, FileImportOutcome &outcome)
{
    // One line with the parser's reason; empty after an element error, which has none.
    QString reason = book.ParseErrorReason;
    // Trailing line ends are cut so the reason fits on one detail line: "bad tag\r\n" becomes "bad
    // tag". The line is appended even when it is empty.
    while (reason.endsWith(u'\n') || reason.endsWith(u'\r'))
        reason.chop(1);
    outcome.ResultCode = book.Status;
    outcome.Description = book.LastError;
    outcome.Details.append(reason);
}

} // namespace

LogRowValues LogValuesOf(const FileImportOutcome &outcome)
{
    // The lengths of the ERRORS columns: a longer text would fail the insert.
    constexpr int DescriptionLength = 254;
    constexpr int BookInLibLength = 30;
    const auto nullWhenEmpty = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    // For an added book, the description and BookInLib are written as NULL whatever text they
    // hold.
    const bool added = outcome.ResultCode == irAdded;
    QString details;
    // Every line gets CR LF, the last one too: ["a","b"] gives "a\r\nb\r\n". An empty list gives
    // an empty text, which becomes NULL.
    for (const QString &line : outcome.Details)
        details += line + QStringLiteral("\r\n");
    // left() cuts without failing: a 300-character description is stored as its first 254
    // characters.
    return {added ? QVariant() : nullWhenEmpty(outcome.Description.left(DescriptionLength)),
            added ? QVariant() : nullWhenEmpty(outcome.BookInLib.left(BookInLibLength)), nullWhenEmpty(details)};
}

QString LogRowSql()
{
    // CONVERT is always 0. SetLogValues does not set FILENAME, DATEPROCESS or FILEDATE.
    return QStringLiteral("INSERT INTO ERRORS (FB2, CONVERT, FILENAME, ERRDESCRIPT, BOOKINLIB, ERRDETAIL, DATEPROCESS, "
                          "FILEDATE)\nVALUES (:FB2, 0, :FILENAME, :ERRDESCRIPT, :BOOKINLIB, :ERRDETAIL, :DATEPROCESS, "
                          ":FILEDATE) RETURNING ERRORID");
}

void SetLogValues(fb::Statement &statement, const FileImportOutcome &outcome)
{
    const LogRowValues values = LogValuesOf(outcome);
    // The FB2 column holds the result code, for example irAdded.
    statement.setInt(QStringLiteral("FB2"), outcome.ResultCode);
    statement.setValue(QStringLiteral("ERRDESCRIPT"), values.Description);
    statement.setValue(QStringLiteral("BOOKINLIB"), values.BookInLib);
    statement.setValue(QStringLiteral("ERRDETAIL"), values.Details);
}

void TFileImport::ProcessFile(const QString &FileName, bool Replace, FileImportOutcome &outcome)
{
    // The one place inside a file where a Stop click and repainting reach the windows.
    QCoreApplication::processEvents();
    // The settings are read from App at this moment.
    PreparedFile file = PrepareImportFile(FileName, PrepareSettings());
    AddPrepared(file, Replace, outcome);
    // Committing at once makes each file a group of its own.
    CommitGroup();
}

ImportPrepareSettings TFileImport::PrepareSettings()
{
    return {App->TmpFolder, App->NameMode, App->Translit};
}

void TFileImport::AddPrepared(PreparedFile &file, bool Replace, FileImportOutcome &outcome)
{
    // Details are not cleared here: they belong to the caller. FileDate is copied before any
    // failure so that the log row has it.
    outcome.ResultCode = irAdded;
    outcome.Description.clear();
    outcome.BookInLib.clear();
    outcome.FileDate = file.FileDate;
    // This runs before the failure switch, so an unconnected library raises even for a file that
    // failed to prepare. It also restarts a transaction that has ended.
    PrepareStatements();

    switch (file.Failed) {
    case PreparedFile::Failure::None:
        break;
    case PreparedFile::Failure::BadArchive:
        return setFailure(outcome, irBadArchive, App->Translate(QStringLiteral("Is bad Zip...")),
                          archiveFaultText(file));
    case PreparedFile::Failure::CannotOpen:
        return setFailure(outcome, irXmlError, App->Translate(QStringLiteral("Cannot open the file")), file.Reason);
    case PreparedFile::Failure::CannotRead:
        return setFailure(outcome, irXmlError, App->Translate(QStringLiteral("The file could not be read")),
                          file.Reason);
    case PreparedFile::Failure::SourceChanged:
        return setFailure(outcome, irXmlError,
                          App->Translate(QStringLiteral("The file changed while it was read")),
                          file.Reason);
    case PreparedFile::Failure::CannotWrite:
        return setFailure(outcome, irDatabaseError, writeFailure(), file.Reason);
    }

    Tbook &book = *file.Book;
    // A Status above 0 means the parse failed. It is checked again after ReplaceSynonyms, which
    // can set it too.
    if (book.Status > 0)
        return setParseFailure(book, outcome);
    book.ReplaceSynonyms(Synonyms());
    if (book.Status > 0)
        return setParseFailure(book, outcome);

    // The archive bears the first author's name: the canonical one when the library has it.
    const Person first = book.Authors.isEmpty() ? Person() : book.Authors.front();
    if (first.LastName != file.NamedLastName || first.FirstName != file.NamedFirstName
        || first.NickName != file.NamedNickName) {
        // A rename that fails is reported as a write failure naming the archive's path.
        if (!RenamePreparedBook(file, first.LastName, first.FirstName, first.NickName, PrepareSettings()))
            return setFailure(outcome, irDatabaseError, writeFailure(), QDir::toNativeSeparators(file.ArchivePath));
    }

    AddToDatabase(book, file, Replace, outcome);
}
