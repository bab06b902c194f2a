/*
 * Turns each row of the import log into one text line and writes them all through QSaveFile, so an
 * existing file is replaced only once every line has been written. ExportLog opens and fetches the
 * dataset, then asks logLine for each row in turn. logLine splits the row's detail text with
 * detailLines and picks the parts of the line by the row's result code.
 */
#include "import/LogExport.h"

#include "core/UApp.h"
#include "import/ImportResult.h"
#include "platform/data/DataSet.h"
#include "platform/text/Trim.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace {

// The detail lines as the import wrote them, each ended by CR LF; an empty line among them is
// a line of its own.
QStringList detailLines(const QString &detail)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = detail.split(lineBreak);
    // A detail ended by a line break would otherwise give an empty last line: "a\r\nb\r\n" gives
    // two lines, not three, and an empty detail gives none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString logLine(const data::DataSet &log, int row)
{
    const int code = log.value(row, "FB2").toInt();
    const QDateTime processed = log.value(row, "DATEPROCESS").toDateTime();
    const QStringList details = detailLines(log.value(row, "ERRDETAIL").toString());
    // Detail line n, counted from 1.
    const auto detail = [&details](int n) { return n <= details.size() ? details[n - 1] : QString(); };
    const QString description = log.value(row, "ERRDESCRIPT").toString();

    QStringList parts{processed.isValid() ? QLocale().toString(processed, QLocale::ShortFormat) : QString(),
                      log.value(row, "FILENAME").toString()};
    // With fewer detail lines than a case asks for, the missing ones come out as empty parts: a
    // duplicate row with three detail lines ends in three empty parts.
    switch (code) {
    case irAdded:
        parts << detail(1) << detail(2) << App->Translate("Successful added");
        break;
    case irDuplicate:
    case irUpdated:
        parts << detail(1) << detail(2) << description << detail(5) << detail(6) << detail(7);
        break;
    default:
        parts << QString() << QString() << description;
        break;
    }
    for (QString &part : parts)
        part = text::trim(part);
    return parts.join(QStringLiteral(" | ")) + QStringLiteral("\r\n");
}

} // namespace

void ExportLog(data::DataSet &log, const QString &FileName)
{
    if (!log.isOpen())
        log.open();
    // Every row is fetched first, so that recordCount below covers the whole log.
    log.fetchAll();
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error((FileName + QStringLiteral(": ") + file.errorString()).toStdString());
    for (int row = 0; row < log.recordCount(); ++row)
        file.write(logLine(log, row).toUtf8());
    // Until this commit the target file is untouched; a failed write leaves any old file as it
    // was.
    if (!file.commit())
        throw std::runtime_error((FileName + QStringLiteral(": ") + file.errorString()).toStdString());
}
