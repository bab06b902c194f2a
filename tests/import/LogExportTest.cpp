// The import log saved as text.
#include "ScannerFixture.h"

#include "import/LogExport.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

class LogExportTest : public ScannerFixture
{
protected:
    // Writes one ERRORS row with CONVERT 0 and the fixed processing time; passing an empty
    // QVariant stores NULL description or detail.
    void log(int code, const QString &file, const QVariant &description, const QVariant &detail)
    {
        runSql(portal(),
               "INSERT INTO ERRORS (FB2, CONVERT, FILENAME, ERRDESCRIPT, ERRDETAIL, DATEPROCESS) "
               "VALUES (:CODE, 0, :FILE, :DESCRIPTION, :DETAIL, :PROCESSED)",
               {{"CODE", code}, {"FILE", file}, {"DESCRIPTION", description}, {"DETAIL", detail}, {"PROCESSED", processed}});
    }

    // Fixed so that the locale-formatted date in the expected text is known beforehand.
    const QDateTime processed{QDate(2024, 3, 9), QTime(14, 5, 7)};
    // Seven CRLF-separated lines; the title line ends in a space that the export must drop.
    const QString details = QStringLiteral(
        "Author(s) Anna Smith\r\nBook name Good \r\nSequence \r\nSeq Num 0\r\nVer 1.0\r\nFile size 321\r\nFile date 1/2/20\r\n");
};

// Expected: date, file, the first two detail lines, then the description, where a NULL description
// on an added book becomes "Successful added"; the duplicate row also carries the Ver, File size
// and File date lines, and the updated row with NULL detail gets three empty parts.
TEST_F(LogExportTest, OneLineOfBarSeparatedPartsPerLogRow)
{
    log(irAdded, "/books/good.fb2", QVariant(), details);
    log(irParseError, "/books/bad.fb2", "Error parsing: tag <author>", "\r\n");
    log(irDuplicate, "/books/again.fb2", "Error updating database: This book already is in library", details);
    log(irBadArchive, "/books/two.zip", "Is bad Zip...", QVariant());
    // A row that lost its detail lines still gets its line, with the missing parts empty.
    log(irUpdated, "/books/new.fb2", "Database updated: This book already is in library", QVariant());

    const QString path = books.filePath("log.txt");
    ExportLog(data().tErrors, path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The export is expected to format the date in the current locale's short form, so the test
    // builds it the same way.
    const QString date = QLocale().toString(processed, QLocale::ShortFormat);
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              date + " | /books/good.fb2 | Author(s) Anna Smith | Book name Good | Successful added\r\n"
              + date + " | /books/bad.fb2 |  |  | Error parsing: tag <author>\r\n"
              + date + " | /books/again.fb2 | Author(s) Anna Smith | Book name Good | "
                       "Error updating database: This book already is in library | Ver 1.0 | File size 321 | File date 1/2/20\r\n"
              + date + " | /books/two.zip |  |  | Is bad Zip...\r\n"
              + date + " | /books/new.fb2 |  |  | Database updated: This book already is in library |  |  | \r\n");
}

TEST_F(LogExportTest, AFileThatCannotBeWrittenIsAnError)
{
    // Writing into a folder that does not exist must throw std::runtime_error.
    EXPECT_THROW(ExportLog(data().tErrors, books.filePath("no/such/folder/log.txt")), std::runtime_error);
}

} // namespace
