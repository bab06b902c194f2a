#include "import/UFileImport.h"

#include "core/UApp.h"
#include "database/UBaseWork.h"
#include "fb2/UBookRead.h"
#include "import/UScannerData.h"
#include "fb2/UZipUnzip.h"
#include "import/WorkingFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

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

// Most file systems take names of at most 255 bytes; a long title would make the book impossible to
// store. The name is cut before its extension, leaving room for the ".zip" and the staging
// suffix of the stored archive.
QString fitFileName(const QString &name)
{
    constexpr qsizetype MaxNameBytes = 200;
    const QString extension = QStringLiteral(".") + QFileInfo(name).suffix();
    QString base = name.left(name.size() - extension.size());
    while (!base.isEmpty() && QFile::encodeName(base + extension).size() > MaxNameBytes)
        base.chop(1);
    return base + extension;
}

bool sameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

void TFileImport::ProcessFile(const QString &FileName, bool Replace, FileImportOutcome &outcome)
{
    // The one place inside a file where a Stop click and repainting reach the windows.
    QCoreApplication::processEvents();

    outcome.ResultCode = irAdded;
    outcome.Description.clear();
    outcome.BookInLib.clear();
    outcome.FileDate = QDateTime();
    PrepareStatements();

    const QString tmpFolder = QDir::cleanPath(App->TmpFolder);
    const QString tempBook = tmpFolder + u'/' + QString::fromLatin1(TempBookName);
    if (QFileInfo(FileName).suffix().toUpper() == u"ZIP") {
        QDateTime entryDate;
        bool unpacked = false;
        QString reason;
        try {
            unpacked = UnzipBook(FileName, tmpFolder, entryDate);
        } catch (const std::runtime_error &e) {
            reason = QString::fromUtf8(e.what());
        }
        if (!unpacked)
            return setFailure(outcome, irBadArchive, App->Translate(QStringLiteral("Is bad Zip...")), reason);
        outcome.FileDate = entryDate;
    } else {
        const QFileInfo source(FileName);
        QFile file(FileName);
        if (!source.isFile() || !file.open(QIODevice::ReadOnly))
            return setFailure(outcome, irXmlError, App->Translate(QStringLiteral("Cannot open the file")),
                              source.isFile() ? file.errorString() : QDir::toNativeSeparators(FileName));
        file.close();
        outcome.FileDate = source.lastModified();
        // A source that is itself the working copy is already in place; removing it would lose it.
        if (!sameFile(FileName, tempBook)) {
            QFile::remove(tempBook);
            if (!CopyWorkingFile(FileName, tempBook))
                return setFailure(outcome, irDatabaseError, writeFailure(), tempBook);
        }
    }

    Tbook book(tempBook, Synonyms());
    book.Parse();
    if (book.Status > 0) {
        // One line with the parser's reason; empty after an element error, which has none.
        QString reason = book.ParseErrorReason;
        while (reason.endsWith(u'\n') || reason.endsWith(u'\r'))
            reason.chop(1);
        outcome.ResultCode = book.Status;
        outcome.Description = book.LastError;
        outcome.Details.append(reason);
        return;
    }

    const Person first = book.Authors.isEmpty() ? Person() : book.Authors.front();
    TBaseWork::BookFileName names =
        TBaseWork::MakeBookFileName(first.LastName, first.FirstName, first.NickName, book.BookTitle,
                                    book.SequenceName, book.SequenceNumber, QStringLiteral(".fb2"));
    names.FileName = fitFileName(names.FileName);

    // The named copy and its archive are made in a folder of their own, so that no source file,
    // wherever it lies, can be overwritten or deleted by them.
    QTemporaryDir work(tmpFolder + QStringLiteral("/import-XXXXXX"));
    const QString namedCopy = work.filePath(names.FileName);
    const QString archive = work.filePath(QFileInfo(names.FileName).completeBaseName() + QStringLiteral(".zip"));
    if (!work.isValid() || !LinkWorkingFile(tempBook, namedCopy) || !ZipFile(archive, namedCopy, true))
        return setFailure(outcome, irDatabaseError, writeFailure(), QDir::toNativeSeparators(archive));

    AddToDatabase(book, archive, names.Folder, Replace, outcome);
}
