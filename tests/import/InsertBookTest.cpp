// A new book and every row it is written to.
#include "FileImportFixture.h"
#include "import/TestArchives.h"
#include "fb2/UZipUnzip.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Builds an 8x6 PNG filled with one half-transparent colour in memory and returns it as base64
// text broken into lines, for use as the cover binary of an FB2 book.
QString pngCoverBase64()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Binaries are written in lines, as FB2 editors do.
    QString text = QString::fromLatin1(png.toBase64());
    // A newline goes after every 60 characters, and the step is 61 because each insert shifts the
    // rest by one: for 150 characters the breaks land at 60 and 121, giving lines of 60, 60 and
    // 30.
    for (qsizetype at = 60; at < text.size(); at += 61)
        text.insert(at, u'\n');
    return text;
}

// Fills every description part the import reads: three genres (one unknown), two authors, a title
// in mixed case, annotation, keywords, dates, a cover, languages, a translator and a sequence;
// then document info whose author has only a nickname; then publish and custom info; then the
// cover binary that the coverpage link names.
QByteArray fullBook()
{
    return fb2Book(
        "<genre>sf_space</genre><genre>sf_cyber_punk</genre><genre>zz_unknown</genre>"
            + person("author", "Leo", "Tolstoy") + person("author", "anna", "KARENINA")
            + "<book-title>the GREAT gatsby</book-title>"
              "<annotation><p>About it.</p></annotation>"
              "<keywords>sci-fi,space</keywords>"
              "<date value=\"2003-05-01\">1 May 2003</date>"
              "<coverpage><image l:href=\"#cover.png\"/></coverpage>"
              "<lang>ru</lang><src-lang>en</src-lang>"
            + person("translator", "constance", "garnett")
            + "<sequence name=\"war-and-peace\" number=\"7\"/>",
        person("author", "", "", "scanner")
            + "<program-used>FB Editor</program-used><date value=\"2004-02-03\">3 Feb 2004</date>"
              "<src-url>http://example.org/b</src-url><src-ocr>Scan</src-ocr><id>doc-1</id>"
              "<version>1.0</version><history><p>made</p></history>",
        "<publish-info><book-name>Gatsby</book-name><publisher>Scribner</publisher><city>New York</city>"
        "<year>1925</year><isbn>978-0-00</isbn></publish-info><custom-info info-type=\"x\">custom</custom-info>",
        "<binary id=\"cover.png\" content-type=\"image/png\">" + pngCoverBase64() + "</binary>");
}

// The int parameter picks the storage mode: 0 keeps the book archive in the database, 1 switches
// to file storage under the mount folder.
class FullBook : public FileImportFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(FullBook, LandsWithEveryRow)
{
    // Only in file storage must the archive appear under the mount folder while the TEXT column
    // stays empty; both branches are checked further down.
    const bool filesStored = GetParam() == 1;
    if (filesStored)
        useFileStorage();
    // Leo Tolstoy is a synonym of author 7, Lev Tolstoy.
    runSql(library.db(), "INSERT INTO AUTOR (AUTORID, FIRSTNAME, LASTNAME) VALUES (7, 'Lev', 'Tolstoy')");
    // With this synonym row, BOOK_AUTOR links the existing author 7, and the folder and file names
    // below are built from tolstoy_lev rather than from the name in the book.
    runSql(library.db(), "INSERT INTO AUTOR_SYNONIMS (AUTORID, FIRSTNAME, LASTNAME, ID) VALUES (7, 'Leo', 'Tolstoy', 1)");
    const QByteArray book = fullBook();
    const QString path = source("gatsby.fb2", book);
    // Read before the import so that FileDate, DOCINFO.FILEDATE and the "File date" detail line
    // can all be compared against the source file's own time.
    const QDateTime fileTime = QFileInfo(path).lastModified();

    const FileImportOutcome outcome = importFile(path);

    ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString() << " "
                                           << outcome.Details.join(" / ").toStdString();
    EXPECT_EQ(outcome.Description, "");
    EXPECT_EQ(outcome.BookInLib, "");
    const QString folder = "tolstoy_lev";
    // Worked from the book: first author's last and first name give tolstoy_lev, the title becomes
    // the_great_gatsby, and sequence name and number are appended in brackets as
    // (war-and-peace-7).
    const QString fileName = folder + "/tolstoy_lev_the_great_gatsby(war-and-peace-7).zip";
    // The library starts empty, so the single BOOK and SEQUENCES rows are the ones this import
    // wrote.
    const QString bookId = scalar(library.db(), "SELECT BOOKID FROM BOOK").toString();
    const QVariantMap id{{"ID", bookId}};
    const qint64 sequenceId = scalar(library.db(), "SELECT SEQUENCEID FROM SEQUENCES").toLongLong();

    // Expected: each title and author word is capitalised ("the GREAT gatsby" becomes "The Great
    // Gatsby"), MYID joins the upper-cased title with each author's last and first name,
    // Karenina's before Tolstoy's though the book lists Tolstoy first, genre codes become their
    // names with the unknown code kept as is, the sequence number is padded to 007, and the
    // title-info date fills DATEVALUE and DATEVISIBLE.
    EXPECT_EQ(lines(library.db(),
                    "SELECT BOOKNAME, AUTORLIST, MYID, OLDID, GENRELIST, KEYWORDS, ANNOTATION, DATEVALUE, "
                    "DATEVISIBLE, LANG, SRCLANG, SEQUENCE, SEQNUMBER, SEQUENCEID, EXT, FILENAME, USERID, USERNAME "
                    "FROM BOOK"),
              Lines{QStringLiteral("The Great Gatsby|Lev Tolstoy, Anna Karenina|THEGREATGATSBYKARENINAANNATOLSTOYLEV|"
                                   "doc-1|Космическая Фантастика, Киберпанк, zz_unknown|Sci-fi,Space|About it.|"
                                   "2003-05-01|1 May 2003|ru|en|War-And-Peace|007|%1|fb2|%2|1|owner")
                        .arg(sequenceId)
                        .arg(fileName)
                        .toStdString()});
    // DATEIN is the time of import, so only its day is compared.
    EXPECT_EQ(scalar(library.db(), "SELECT DATEIN FROM BOOK").toDateTime().date(), QDate::currentDate());

    // The people: the synonym's author, a new author, the translator and the document author.
    EXPECT_EQ(lines(library.db(),
                    "SELECT a.AUTORID, a.FIRSTNAME, a.LASTNAME FROM BOOK_AUTOR l JOIN AUTOR a ON a.AUTORID = l.AUTORID "
                    "WHERE l.BOOKID = :ID ORDER BY a.LASTNAME DESC", id),
              (Lines{"7|Lev|Tolstoy", "1|Anna|Karenina"}));
    EXPECT_EQ(lines(library.db(),
                    "SELECT t.FIRSTNAME, t.LASTNAME FROM BOOK_TRANSLATE l JOIN TRANSLATE t "
                    "ON t.TRANSLATEID = l.TRANSLATEID WHERE l.BOOKID = :ID", id),
              Lines{"Constance|Garnett"});
    // The document author has only a nickname, so LASTNAME comes back empty and NICKNAME holds
    // "scanner".
    EXPECT_EQ(lines(library.db(),
                    "SELECT d.LASTNAME, d.NICKNAME FROM BOOK_DOCAUTOR l JOIN DOCAUTHOR d "
                    "ON d.DOCAUTORID = l.DOCAUTORID WHERE l.BOOKID = :ID", id),
              Lines{"|scanner"});
    EXPECT_EQ(lines(library.db(), "SELECT s.SEQUENCE FROM BOOK_SEQUENCE l JOIN SEQUENCES s "
                                  "ON s.SEQUENCEID = l.SEQUENCEID WHERE l.BOOKID = :ID", id),
              Lines{"War-And-Peace"});
    // A known code, an alternative code under its genre, and an unknown code.
    EXPECT_EQ(lines(library.db(), "SELECT GENREID FROM BOOK_GENRE WHERE BOOKID = :ID ORDER BY GENREID", id),
              (Lines{"Not defined", "sf_cyberpunk", "sf_space"}));
    // DOCINFO takes its date from document-info (2004), not from title-info (2003), and FILEDATE
    // holds the source file's modification day in ISO form.
    EXPECT_EQ(lines(library.db(),
                    "SELECT PROGUSED, SRCURL, SRCOCR, DATEVALUE, DATETIME, VERSION, FILEDATE, BOOKNAME, "
                    "PUBLISHER, CITY, \"YEAR\", ISBN, HISTORY, CUSTOMINFO FROM DOCINFO WHERE BOOKID = :ID", id),
              Lines{QStringLiteral("FB Editor|http://example.org/b|Scan|2004-02-03|3 Feb 2004|1.0|%1|Gatsby|"
                                   "Scribner|New York|1925|978-0-00|made|custom")
                        .arg(fileTime.date().toString(Qt::ISODate))
                        .toStdString()});

    // The cover, re-encoded as JPEG.
    QByteArray cover = bytes("SELECT COVERPAGE FROM BOOK");
    QBuffer coverBuffer(&cover);
    QImageReader coverReader(&coverBuffer);
    // The PNG cover is read back from its content: it is expected as JPEG with the same 8x6 size.
    EXPECT_EQ(coverReader.format(), "jpeg");
    EXPECT_EQ(coverReader.read().size(), QSize(8, 6));

    // The book archive: one entry holding the book as it was.
    const double fileSize = scalar(library.db(), "SELECT FILESIZE FROM BOOK").toDouble();
    // Both modes copy the stored archive to this one path, so the size and content checks below
    // serve either mode.
    const QString archivePath = sources.filePath("stored.zip");
    if (filesStored) {
        // File storage leaves TEXT empty, and the mount folder holds exactly the author folder and
        // the zip inside it.
        EXPECT_TRUE(bytes("SELECT TEXT FROM BOOK").isEmpty());
        EXPECT_EQ(mountContents(), QStringList({folder, fileName}));
        ASSERT_TRUE(QFile::copy(mount.filePath(fileName), archivePath));
    } else {
        // Database storage writes nothing under the mount folder; the TEXT column holds the zip
        // bytes themselves.
        EXPECT_EQ(mountContents(), QStringList());
        testarchives::writeFile(archivePath, bytes("SELECT TEXT FROM BOOK"));
    }
    // FILESIZE is the size of the zip, not of the FB2 inside it.
    EXPECT_EQ(fileSize, QFileInfo(archivePath).size());
    const auto entries = testarchives::readArchive(archivePath);
    ASSERT_EQ(entries.size(), 1u);
    // The single entry carries the zip's name with an .fb2 ending, and its bytes must equal the
    // source book unchanged.
    EXPECT_EQ(entries[0].name, "tolstoy_lev_the_great_gatsby(war-and-peace-7).fb2");
    EXPECT_EQ(entries[0].data, book);

    // These seven detail lines show the title and sequence as written in the book, uncapitalised,
    // but the author list after the synonym is applied; later tests read any extra warning lines
    // with mid(7).
    EXPECT_EQ(outcome.Details,
              QStringList({"Author(s) Lev Tolstoy, Anna Karenina", "Book name the GREAT gatsby",
                           "Sequence war-and-peace", "Seq Num 7", "Ver 1.0",
                           "File size " + QString::number(qint64(fileSize)),
                           "File date " + QLocale().toString(fileTime.date(), QLocale::ShortFormat)}));
    EXPECT_EQ(outcome.FileDate, fileTime);

    // The source stays; the working copies go with the file.
    EXPECT_EQ(testarchives::readFile(path), book);
    // The temporary folder must be empty once the import ends, in both modes.
    EXPECT_EQ(QDir(tempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The parameter value picks each instance's name, so a failure shows which storage mode broke.
INSTANTIATE_TEST_SUITE_P(StorageModes, FullBook, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "InTheDatabase" : "AsFiles"; });

class InsertBook : public FileImportFixture
{
};

// Three cuts: the 5000-character annotation is kept to 4096, and the 12-character year
// "1925-1926-27" to its first 10, "1925-1926-"; each cut adds one warning line after the seven
// standard ones.
TEST_F(InsertBook, LongValuesAreCutAndReported)
{
    const QString annotation(5000, u'a');
    const FileImportOutcome outcome = importBook(
        "long.fb2",
        fb2Book(person("author", "Ivan", "Petrov") + "<book-title>Long</book-title><annotation><p>" + annotation
                    + "</p></annotation><sequence name=\"alpha,beta\" number=\"1234\"/>",
                "<id>x</id>", "<publish-info><year>1925-1926-27</year></publish-info>"));

    ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
    EXPECT_EQ(outcome.Details.mid(7),
              QStringList({"ANNOTATION length more than field size. Will be truncate", "YEAR length more than field size"}));
    // BOOK capitalises each part of the sequence name, giving "Alpha,Beta", while the SEQUENCES
    // row below capitalises only its first letter, "Alpha,beta".
    EXPECT_EQ(lines(library.db(), "SELECT CHAR_LENGTH(ANNOTATION), SEQUENCE, SEQNUMBER, SEQUENCEID FROM BOOK"),
              Lines{"4096|Alpha,Beta|1234|" + scalar(library.db(), "SELECT SEQUENCEID FROM SEQUENCES").toString().toStdString()});
    EXPECT_EQ(lines(library.db(), "SELECT SEQUENCE FROM SEQUENCES"), Lines{"Alpha,beta"});
    EXPECT_EQ(lines(library.db(), "SELECT \"YEAR\" FROM DOCINFO"), Lines{"1925-1926-"});
}

TEST_F(InsertBook, ASequenceLongerThanItsColumnsIsCutAndTheBookIsAdded)
{
    // Worked cases: the number 12345 is cut to 1234; a 300-character name is cut to 125 characters
    // with its first letter capitalised; a short number such as 2 is padded to 002.
    const struct
    {
        QString title;
        QString name;
        QString number;
        QStringList cutLines;
        QString stored;
    } cases[] = {
        {"Numbered", "Saga", "12345", {"SEQNUMBER length more than field size. Will be truncate"}, "Saga|1234"},
        {"Named", QString(300, u'x'), "2", {"SEQUENCE length more than field size. Will be truncate"},
         "X" + QString(124, u'x') + "|002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const FileImportOutcome outcome = importBook(
            c.title + ".fb2", fb2Book(person("author", "Ivan", "Petrov") + "<book-title>" + c.title
                                          + "</book-title><sequence name=\"" + c.name + "\" number=\"" + c.number + "\"/>",
                                      ""));

        ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        EXPECT_EQ(outcome.Details.mid(7), c.cutLines);
        // The third detail line still reports the number uncut, as it was in the book.
        EXPECT_EQ(outcome.Details.value(3), "Seq Num " + c.number);
        // BOOK.SEQUENCE must equal the SEQUENCES name, so the expected line repeats the stored
        // name: "Saga|1234" becomes "Saga|1234|Saga".
        EXPECT_EQ(lines(library.db(), "SELECT B.SEQUENCE, B.SEQNUMBER, S.SEQUENCE FROM BOOK B JOIN SEQUENCES S "
                                      "ON S.SEQUENCEID = B.SEQUENCEID WHERE B.BOOKNAME = :T",
                        {{"T", c.title}}),
                  Lines{(c.stored + "|" + c.stored.section(u'|', 0, 0)).toStdString()});
    }
}

// A 1100-character title is cut in both BOOKNAME and MYID, and importing the same bytes again must
// still be found as a duplicate.
TEST_F(InsertBook, VeryLongTitleIsStoredAndKnownAgain)
{
    useFileStorage();
    const QString title = QString(1100, QChar(u'ж'));
    const QByteArray book = fb2Book(person("author", "Ivan", "Petrov") + "<book-title>" + title + "</book-title>", "");

    const FileImportOutcome first = importBook("long.fb2", book);
    const FileImportOutcome second = importBook("again.fb2", book);

    ASSERT_EQ(first.ResultCode, irAdded) << first.Description.toStdString();
    EXPECT_EQ(first.Details.mid(7), QStringList({"MYID length more than field size. Will be truncate",
                                                 "BOOKNAME length more than field size"}));
    const QString fileName = scalar(library.db(), "SELECT FILENAME FROM BOOK").toString();
    // The file name still starts from the author folder and the title, and the file exists under
    // the mount folder.
    EXPECT_TRUE(fileName.startsWith("petrov_ivan/petrov_ivan_жжж")) << fileName.toStdString();
    EXPECT_TRUE(fileName.endsWith(".zip"));
    EXPECT_TRUE(QFile::exists(mount.filePath(fileName)));
    // 1100 characters are cut to the 100 that BOOKNAME keeps.
    EXPECT_EQ(scalar(library.db(), "SELECT CHAR_LENGTH(BOOKNAME) FROM BOOK").toInt(), 100);
    EXPECT_EQ(second.ResultCode, irDuplicate) << second.Description.toStdString();
}

// Two different books whose names come out the same (same first author and title), and a file
// that already lies where the second would go: each book keeps a file of its own.
TEST_F(InsertBook, ATakenFileNameGetsAFreeNumberedOne)
{
    useFileStorage();
    ASSERT_TRUE(QDir(mount.path()).mkpath("petrov_ivan"));
    // A file that is not part of the library already takes the _2 name, so numbering must skip it
    // without overwriting it.
    testarchives::writeFile(mount.filePath("petrov_ivan/petrov_ivan_dune_2.zip"), "not a book of the library");
    const QByteArray alone = fb2Book(person("author", "Ivan", "Petrov") + "<book-title>Dune</book-title>", "");
    const QByteArray together = fb2Book(person("author", "Ivan", "Petrov") + person("author", "Anna", "Sidorova")
                                            + "<book-title>Dune</book-title>",
                                        "");

    ASSERT_EQ(importBook("alone.fb2", alone).ResultCode, irAdded);
    // This book's name would clash with petrov_ivan_dune.zip, and _2 is taken, so the expected
    // name is _3; the next import, with importBook's third argument set to true, goes on to _4.
    ASSERT_EQ(importBook("together.fb2", together).ResultCode, irAdded);
    ASSERT_EQ(importBook("together again.fb2", together, true).ResultCode, irAdded);

    EXPECT_EQ(lines(library.db(), "SELECT AUTORLIST, FILENAME FROM BOOK ORDER BY BOOKID"),
              Lines({"Ivan Petrov|petrov_ivan/petrov_ivan_dune.zip",
                     "Ivan Petrov, Anna Sidorova|petrov_ivan/petrov_ivan_dune_3.zip",
                     "Ivan Petrov, Anna Sidorova|petrov_ivan/petrov_ivan_dune_4.zip"}));
    // The file that was there before keeps its own bytes.
    EXPECT_EQ(testarchives::readFile(mount.filePath("petrov_ivan/petrov_ivan_dune_2.zip")),
              "not a book of the library");
    // Each entry refers to the local book arrays, which outlive the loop; every numbered zip must
    // hold exactly its own book.
    const struct
    {
        const char *file;
        const QByteArray &book;
    } stored[] = {{"petrov_ivan_dune.zip", alone}, {"petrov_ivan_dune_3.zip", together},
                  {"petrov_ivan_dune_4.zip", together}};
    for (const auto &s : stored) {
        const auto entries = testarchives::readArchive(mount.filePath(QStringLiteral("petrov_ivan/") + s.file));
        ASSERT_EQ(entries.size(), 1u) << s.file;
        EXPECT_EQ(entries[0].data, s.book) << s.file;
    }
}

// Expected: SEQUENCEID, COVERPAGE and DATEVALUE read as <null>, SEQNUMBER as 000, SEQUENCE and
// GENRELIST as empty text, and no SEQUENCES or BOOK_GENRE rows are written.
TEST_F(InsertBook, BookWithoutSequenceGenresOrCoverKeepsThoseEmpty)
{
    const FileImportOutcome outcome =
        importBook("plain.fb2", fb2Book(person("author", "Ivan", "Petrov") + "<book-title>Plain</book-title>", ""));

    ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
    EXPECT_EQ(lines(library.db(), "SELECT SEQUENCEID, SEQNUMBER, SEQUENCE, GENRELIST, COVERPAGE, DATEVALUE FROM BOOK"),
              Lines{"<null>|000|||<null>|<null>"});
    EXPECT_EQ(rowCount(library.db(), "SEQUENCES"), 0);
    EXPECT_EQ(rowCount(library.db(), "BOOK_GENRE"), 0);
}

// With no author element the book is linked to an author whose LASTNAME is "Without Author" and
// whose first name is empty; MYID is only the title, "Anonymous Tales" becoming ANONYMOUSTALES; a
// second import of the same bytes is a duplicate.
TEST_F(InsertBook, BooksWithoutAuthorsAreFiledUnderWithoutAuthor)
{
    const QByteArray book = fb2Book("<book-title>Anonymous Tales</book-title>", "<id>a</id>");

    const FileImportOutcome first = importBook("first.fb2", book);
    const FileImportOutcome second = importBook("second.fb2", book);

    ASSERT_EQ(first.ResultCode, irAdded) << first.Description.toStdString();
    EXPECT_EQ(first.Details.value(0), "Author(s) Without Author");
    EXPECT_EQ(lines(library.db(), "SELECT b.AUTORLIST, b.MYID, a.LASTNAME, a.FIRSTNAME FROM BOOK b "
                                  "JOIN BOOK_AUTOR l ON l.BOOKID = b.BOOKID JOIN AUTOR a ON a.AUTORID = l.AUTORID"),
              Lines{"Without Author|ANONYMOUSTALES|Without Author|"});
    EXPECT_EQ(second.ResultCode, irDuplicate);
}

TEST_F(InsertBook, CoverThatIsNoPictureCostsTheCoverNotTheBook)
{
    // The three ways a cover can fail: five characters are not a multiple of four, "$" is outside
    // the base64 alphabet, and valid base64 of plain text is not a picture.
    const struct
    {
        const char *name;
        QString base64;
    } covers[] = {
        {"length not a multiple of four", "abcde"},
        {"not base64", "ab$d"},
        {"no picture", QString::fromLatin1(QByteArray("just some text").toBase64())},
    };
    // Counts the books so far: each case must add exactly one BOOK row while no row has a cover.
    qint64 books = 0;
    for (const auto &cover : covers) {
        SCOPED_TRACE(cover.name);
        const QString title = QString::fromLatin1(cover.name);
        const FileImportOutcome outcome = importBook(
            title + ".fb2",
            fb2Book(person("author", "Ivan", "Petrov") + "<book-title>" + title
                        + "</book-title><coverpage><image l:href=\"#c\"/></coverpage>",
                    "", "", "<binary id=\"c\" content-type=\"image/jpeg\">" + cover.base64 + "</binary>"));

        ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        EXPECT_EQ(outcome.Details.mid(7), QStringList{"Cover cannot be read, the book is stored without it"});
        EXPECT_EQ(rowCount(library.db(), "BOOK"), ++books);
        EXPECT_EQ(scalar(library.db(), "SELECT COUNT(*) FROM BOOK WHERE COVERPAGE IS NOT NULL").toInt(), 0);
    }
}

} // namespace

// Names that keep next to nothing once every character a file name cannot take is replaced, and
// names far longer than a file name may be: each book is still stored under a name of its own.
TEST_F(InsertBook, ABookWhoseNamesMakeNoFileNameOfTheirOwnIsStoredAllTheSame)
{
    useFileStorage();
    // Cases: all names empty, names of dots only, single hard or soft signs, 300-character title
    // and sequence, a title and sequence of characters file names cannot take, and 300-character
    // author names; some run with transliteration.
    const struct
    {
        QString first, last, title, sequence;
        bool translit;
    } cases[] = {
        {"", "", "", "", false},
        {"...", "..", "..", "..", true},
        {"Ъ", "Ь", "Ъ", "Ь", true},
        {"Ivan", "Petrov", QString(300, QChar(u'ъ')), QString(300, QChar(u'ъ')), true},
        {"Ivan", "Petrov", "?*/\\|", "<>:", false},
        {QString(300, QChar(u'ж')), QString(300, QChar(u'ж')), "Long author", "", false},
    };
    int number = 0;
    for (const auto &c : cases) {
        ++number;
        SCOPED_TRACE(number);
        // Sets App->Translit from the case, so the same check runs with and without
        // transliteration.
        App->Translit = c.translit;
        // The sequence element is added only when a name is given, and it is HTML-escaped so that
        // characters such as < and > stay inside the attribute.
        const QString sequence = c.sequence.isEmpty() ? QString()
                                                      : "<sequence name=\"" + c.sequence.toHtmlEscaped() + "\" number=\"1\"/>";
        const FileImportOutcome outcome = importBook(
            QString("odd%1.fb2").arg(number),
            fb2Book(person("author", c.first, c.last) + "<book-title>" + c.title.toHtmlEscaped() + "</book-title>" + sequence,
                    "<id>" + QString::number(number) + "</id>"));

        ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        // The newest book is the one with the highest BOOKID.
        const QString stored = scalar(library.db(), "SELECT FILENAME FROM BOOK WHERE BOOKID = (SELECT MAX(BOOKID) FROM BOOK)").toString();
        // The stored name must keep something before its extension, and that file must exist under
        // the mount folder.
        EXPECT_FALSE(QFileInfo(stored).completeBaseName().isEmpty()) << stored.toStdString();
        EXPECT_TRUE(QFileInfo(mount.filePath(stored)).isFile()) << stored.toStdString();
    }
}

// A description field far longer than its column, or than a file name may be, costs the book
// that field's tail, never the book: the field is stored cut, a genre code that no catalogue key
// can hold is linked as an unknown one, and the book file is named and stored.
TEST_F(InsertBook, AnOverLongFieldIsCutAndTheBookIsAdded)
{
    useFileStorage();
    // 33000 characters, far beyond every column and any file name length checked here.
    const QString huge(33000, u'x');
    const QString petrov = person("author", "Ivan", "Petrov");
    const struct
    {
        const char *field;
        QString titleInfo;
        QString documentInfo;
        QString moreDescription;
        // Over the book just added, whose id is :B.
        const char *storedSql;
        Lines stored;
        // The detail line that reports the cut, where the log tells it.
        const char *reported = nullptr;
    } cases[] = {
        {"title", petrov + "<book-title>" + huge + "</book-title>", "", "",
         "SELECT CHAR_LENGTH(BOOKNAME) FROM BOOK WHERE BOOKID = :B", {"100"}},
        {"sequence name", petrov + "<book-title>Saga</book-title><sequence name=\"" + huge + "\" number=\"1\"/>", "", "",
         "SELECT CHAR_LENGTH(B.SEQUENCE), CHAR_LENGTH(S.SEQUENCE) FROM BOOK B JOIN SEQUENCES S "
         "ON S.SEQUENCEID = B.SEQUENCEID WHERE B.BOOKID = :B",
         {"125|125"}},
        {"genre code", "<genre>" + QString(1 << 20, u'g') + "</genre><genre>sf_space</genre>" + petrov
                           + "<book-title>Genre</book-title>",
         "", "", "SELECT TRIM(GENREID) FROM BOOK_GENRE WHERE BOOKID = :B ORDER BY 1", {"Not defined", "sf_space"}},
        {"document id", petrov + "<book-title>Id</book-title>", "<id>" + huge + "</id>", "",
         "SELECT CHAR_LENGTH(OLDID) FROM BOOK WHERE BOOKID = :B", {"254"},
         "OLDID length more than field size. Will be truncate"},
        {"keywords and languages", petrov + "<book-title>Words</book-title><keywords>" + huge + "</keywords><lang>"
                                       + huge + "</lang><src-lang>" + huge + "</src-lang>",
         "", "", "SELECT CHAR_LENGTH(KEYWORDS), CHAR_LENGTH(LANG), CHAR_LENGTH(SRCLANG) FROM BOOK WHERE BOOKID = :B",
         {"254|10|10"}},
        {"author's names", person("author", huge, huge, huge) + "<book-title>Names</book-title>", "", "",
         "SELECT CHAR_LENGTH(A.LASTNAME), CHAR_LENGTH(A.FIRSTNAME), CHAR_LENGTH(A.NICKNAME) FROM AUTOR A "
         "JOIN BOOK_AUTOR L ON L.AUTORID = A.AUTORID WHERE L.BOOKID = :B",
         {"40|20|40"}},
        {"translator's names", petrov + "<book-title>Translated</book-title>" + person("translator", huge, huge), "", "",
         "SELECT CHAR_LENGTH(T.LASTNAME), CHAR_LENGTH(T.FIRSTNAME) FROM TRANSLATE T "
         "JOIN BOOK_TRANSLATE L ON L.TRANSLATEID = T.TRANSLATEID WHERE L.BOOKID = :B",
         {"40|20"}},
        {"document author's names", petrov + "<book-title>Made</book-title>", person("author", huge, huge), "",
         "SELECT CHAR_LENGTH(D.LASTNAME) FROM DOCAUTHOR D "
         "JOIN BOOK_DOCAUTOR L ON L.DOCAUTORID = D.DOCAUTORID WHERE L.BOOKID = :B",
         {"40"}},
        {"publishing", petrov + "<book-title>Published</book-title>", "<version>" + huge + "</version>",
         "<publish-info><book-name>" + huge + "</book-name><publisher>" + huge + "</publisher><isbn>" + huge
             + "</isbn></publish-info>",
         "SELECT CHAR_LENGTH(VERSION), CHAR_LENGTH(BOOKNAME), CHAR_LENGTH(PUBLISHER), CHAR_LENGTH(ISBN) FROM DOCINFO "
         "WHERE BOOKID = :B",
         {"10|254|254|125"}},
        {"history, kept whole", petrov + "<book-title>History</book-title>",
         "<history><p>" + huge + huge + "</p></history>", "",
         "SELECT OCTET_LENGTH(HISTORY) FROM DOCINFO WHERE BOOKID = :B", {"66000"}},
    };
    qint64 books = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // Each case uses the book count as its file name: 0.fb2, 1.fb2 and so on.
        const FileImportOutcome outcome = importBook(QString::number(books) + ".fb2",
                                                     fb2Book(c.titleInfo, c.documentInfo, c.moreDescription));

        ASSERT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        EXPECT_EQ(rowCount(library.db(), "BOOK"), ++books);
        const QVariant bookId = scalar(library.db(), "SELECT MAX(BOOKID) FROM BOOK");
        EXPECT_EQ(lines(library.db(), c.storedSql, {{"B", bookId}}), c.stored);
        // Only cases that name a reported line check for it in the details.
        if (c.reported) {
            EXPECT_TRUE(outcome.Details.contains(QString::fromLatin1(c.reported)))
                << outcome.Details.join(u'|').toStdString();
        }
        // Whatever the cut, the file named in FILENAME must exist under the mount folder.
        const QString stored = scalar(library.db(), "SELECT FILENAME FROM BOOK WHERE BOOKID = :B", {{"B", bookId}}).toString();
        EXPECT_TRUE(QFileInfo(mount.filePath(stored)).isFile()) << stored.toStdString();
    }
}
