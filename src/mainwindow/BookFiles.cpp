/*
 * Reads a book row's raw BLOBs and builds the file names for reading and export copies.
 * ReadBookBlob queries one column of the current book by id inside the dataset's transaction. The
 * two name builders assemble, clean and optionally transliterate a stem. They then fit it with
 * text::FitFileName before the ".fb2.zip" suffix.
 */
#include "mainwindow/BookFiles.h"

#include "database/UBaseWork.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/text/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString BookSuffix = QStringLiteral(".fb2.zip");

} // namespace

QByteArray ReadBookBlob(data::DataSet &books, BookBlob blob)
{
    const QVariant bookId = books.field(QStringLiteral("bookid"));
    const QString column = blob == BookBlob::Cover ? QStringLiteral("coverpage") : QStringLiteral("text");
    // The dataset's transaction is started when it is not active, so the query can run outside a
    // browse that already holds one.
    if (!books.transaction().isActive())
        books.transaction().start();
    fb::Statement query(books.database(), books.transaction(),
                        QStringLiteral("select %1 from book where bookid = :bookid").arg(column));
    query.setValue(QStringLiteral("bookid"), bookId);
    query.open();
    // A row that is no longer there gives the same empty result as NULL.
    const QByteArray bytes = query.fetch() && !query.isNull(0) ? query.bytes(0) : QByteArray();
    query.close();
    return bytes;
}

QString ReadingCopyName(const QString &authors, const QString &title, bool translit)
{
    QString name = authors.trimmed() + title.trimmed() + BookSuffix;
    // Control characters go too, along with the listed ones. Example: authors "A:B", title "T?"
    // give "ABT" before the suffix.
    name.removeIf([](QChar c) {
        return c == u'"' || c == u'\'' || c == u'*' || c == u'/' || c == u':' || c == u'?'
               || c == u'\\' || c == QChar(0x2026) || c.category() == QChar::Other_Control;
    });
    if (translit)
        name = TBaseWork::Translit(name);
    // The suffix is chopped off by its length and passed separately, so the fitting cuts only the
    // stem.
    return text::FitFileName(name.chopped(BookSuffix.size()), BookSuffix, text::MadeNameBytes);
}

QString ExportFileName(const QString &authors, const QString &title, const QString &sequence,
                       const QString &number, bool translit)
{
    QString stem = text::SanitizeFileName(authors) + u'_' + text::SanitizeFileName(title);
    // A blank sequence drops the whole bracket; a blank number with a sequence still gives
    // "(name-)".
    if (!sequence.trimmed().isEmpty())
        stem += u'(' + text::SanitizeFileName(sequence.trimmed()) + u'-'
                + text::SanitizeFileName(number.trimmed()) + u')';
    if (translit)
        stem = TBaseWork::Translit(stem);
    return text::FitFileName(stem, BookSuffix, text::MadeNameBytes);
}
