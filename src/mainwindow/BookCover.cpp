/*
 * Replaces or removes a book's cover in the library. When the storage mode is not 0, it also
 * rebuilds the book's archive with the new cover. Store opens a transaction, reads the row with
 * ReadStored and writes the new cover. It then, where needed, unpacks, rebuilds and stages the
 * file through StageRebuilt, and commits. CompletePlacement moves the staged file into place only
 * after that commit. If the move fails, CompletePlacement writes the old cover back in a fresh
 * transaction.
 */
#include "mainwindow/BookCover.h"

#include "fb2/UBookWrite.h"
#include "fb2/UZipUnzip.h"
#include "import/BookFilePlacement.h"
#include "import/CoverJpeg.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/files/Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Every failure below is thrown as std::runtime_error and becomes the Result's message in Store's
// catch.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}


void writeCover(fb::Database &library, fb::Transaction &transaction, int bookId, const QByteArray &jpeg)
{
    fb::Statement update(library, transaction, QStringLiteral("update book set coverpage=:p0 where bookid=:bookid"));
    if (jpeg.isEmpty())
        update.setNull(QStringLiteral("p0"));
    else
        update.setBlob(QStringLiteral("p0"), jpeg);
    update.setInt(QStringLiteral("bookid"), bookId);
    update.execute();
}

void rollbackQuietly(fb::Transaction &transaction)
{
    // Rollback errors are swallowed, so the error that caused the rollback is the one reported.
    if (!transaction.isActive())
        return;
    try {
        transaction.rollback();
    } catch (...) {
        // A dropped connection has taken the transaction with it.
    }
}

} // namespace

TBookCover::TBookCover(fb::Database &library, CoverStorage storage)
    : Library(library), Storage(std::move(storage))
{
}

TBookCover::Result TBookCover::Replace(int bookId, const QByteArray &picture)
{
    // A picture that cannot be decoded returns before any transaction is opened.
    const std::optional<QByteArray> jpeg = CoverAsJpeg(picture);
    if (!jpeg)
        return {false, QStringLiteral("The file is not a picture that can be read.")};
    return Store(bookId, *jpeg);
}

TBookCover::Result TBookCover::Delete(int bookId)
{
    return Store(bookId, QByteArray());
}

TBookCover::StoredBook TBookCover::ReadStored(fb::Transaction &transaction, int bookId)
{
    fb::Statement row(Library, transaction,
                      QStringLiteral("select filename, oldid, coverpage from book where bookid = :bookid"));
    row.setInt(QStringLiteral("bookid"), bookId);
    row.open();
    // A missing row throws, so Store ends with a message instead of writing to a book that is
    // gone.
    if (!row.fetch())
        fail(QStringLiteral("The book is not in the library any more."));
    StoredBook stored{row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
                      row.isNull(2) ? QByteArray() : row.bytes(2)};
    row.close();
    return stored;
}

bool TBookCover::StageRebuilt(fb::Transaction &transaction, int bookId, const StoredBook &stored,
                              TBookFilePlacement &placement)
{
    // A blank stored name, an empty path from PathInsideFolder or a path that is not a file all
    // stop the rebuild.
    const QString path = PathInsideFolder(Storage.MountPoint, stored.FileName);
    if (stored.FileName.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile())
        fail(QStringLiteral("The file of the book is not found"));
    if (Storage.TmpFolder.trimmed().isEmpty())
        fail(QStringLiteral("The temporary folder is not set."));
    // QTemporaryDir removes the folder and the unpacked book when work goes out of scope, on every
    // path out of this method.
    QTemporaryDir work(QDir(Storage.TmpFolder).filePath(QStringLiteral("cover-XXXXXX")));
    if (!work.isValid())
        fail(QStringLiteral("The temporary folder cannot be written: %1").arg(Storage.TmpFolder));
    QDateTime fileDate;
    if (!UnzipBook(path, work.path(), fileDate))
        fail(QStringLiteral("The book's archive holds no readable FB2 file: %1").arg(path));
    const QByteArray fb2 = files::ReadWholeFile(QDir(work.path()).filePath(QLatin1String(TempBookName)));

    // The rebuild reads the rows as this transaction has them, the new cover included.
    TBookWriter writer;
    writer.Write(fb2, stored.OldId, transaction, Library, bookId);
    // An empty FileName means the rebuild produced nothing; returning false makes Store roll back
    // without a message.
    if (writer.FileName.isEmpty())
        return false;
    const QString archive = writer.FileName;
    // The size is read before the rebuilt archive is removed, on both the success and the failure
    // path.
    const qint64 rebuiltSize = QFileInfo(archive).size();
    // The file keeps its name and place: only its cover changed.
    QString relative = stored.FileName;
    // Example: "a\b\c.fb2.zip" gives folder "a/b" and name "c.fb2.zip". A name without a slash
    // gives an empty folder and the whole name, because mid(0) is the full string.
    relative.replace(u'\\', u'/');
    const qsizetype slash = relative.lastIndexOf(u'/');
    try {
        placement.Stage(Storage.MountPoint, slash < 0 ? QString() : relative.left(slash), relative.mid(slash + 1),
                        archive);
    } catch (...) {
        QFile::remove(archive);
        throw;
    }
    QFile::remove(archive);
    // The new size is written in the same transaction as the cover, so both become visible at the
    // commit or neither does.
    fb::Statement size(Library, transaction, QStringLiteral("update book set filesize=:filesize where bookid=:bookid"));
    size.setDouble(QStringLiteral("filesize"), double(rebuiltSize));
    size.setInt(QStringLiteral("bookid"), bookId);
    size.execute();
    return true;
}

TBookCover::Result TBookCover::Store(int bookId, const QByteArray &jpeg)
{
    fb::Transaction transaction(Library);
    TBookFilePlacement placement;
    StoredBook stored;
    try {
        transaction.start();
        stored = ReadStored(transaction, bookId);
        writeCover(Library, transaction, bookId, jpeg);
        // Reached only when the rebuilder declined before staging, so nothing staged needs
        // discarding here.
        if (Storage.WorkMode != 0 && !StageRebuilt(transaction, bookId, stored, placement)) {
            rollbackQuietly(transaction);
            return {false, QString()};
        }
        transaction.commit();
    } catch (const std::exception &e) {
        rollbackQuietly(transaction);
        placement.Discard();
        // Database errors carry their own message text; any other exception gives its what() text.
        const auto *engine = dynamic_cast<const fb::Error *>(&e);
        return {false, engine ? engine->message() : QString::fromStdString(e.what())};
    }
    // In storage mode 0 nothing is staged, and the committed row is the whole change.
    return placement.HasStaged() ? CompletePlacement(placement, bookId, stored.Cover) : Result{true, QString()};
}

TBookCover::Result TBookCover::CompletePlacement(TBookFilePlacement &placement, int bookId, const QByteArray &oldCover)
{
    try {
        placement.Complete();
        return {true, QString()};
    } catch (const std::exception &e) {
        // The old file is still in place: the row takes its old cover again.
        QString error = QString::fromStdString(e.what());
        // The first transaction is already committed, so undoing the cover needs a new one.
        fb::Transaction back(Library);
        try {
            back.start();
            writeCover(Library, back, bookId, oldCover);
            back.commit();
        } catch (const fb::Error &again) {
            rollbackQuietly(back);
            error += u'\n' + again.message();
        }
        return {false, error};
    }
}
