// Rebuilding a book's FB2 file from the library rows, on books put into the library by the import.
#include "FileImportFixture.h"
#include "TestArchives.h"

#include "fb2/UBookRead.h"
#include "fb2/UBookWrite.h"
#include "fb2/UZipUnzip.h"
#include "platform/fb/Transaction.h"
#include "platform/text/Cp1251.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <libxml/parser.h>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// An 8×8 single-colour PNG as base64, the form a binary element holds; two colours make the cover
// and the picture differ.
QByteArray pngBase64(Qt::GlobalColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data().toBase64();
}

// Raw JPEG bytes, the form the COVERPAGE column holds.
QByteArray jpegBytes(Qt::GlobalColor color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return buffer.data();
}

// Two bodies, an entity, a blank line and a picture reference: everything from after the first
// start tag to the last end tag must survive the rebuild unchanged.
const QString kBody = QStringLiteral(
    "<body name=\"main\"><title><p>Глава</p></title>\n<section><p>Текст книги &amp; <emphasis>ещё</emphasis>"
    "</p>\n\n<p><image l:href=\"#pic.png\"/></p></section>\n</body>\n"
    "<body name=\"notes\"><section id=\"n1\"><p>Сноска</p></section></body>");

// A book with every description element the rebuilder writes, a cover and one more picture.
QString richBook(const QString &encoding)
{
    // %1 is the declared encoding, %2 the bodies, and %3 and %4 the cover and picture data.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"%1\"?>\n"
               "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
               "xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
               "<description>\n<title-info><genre>sf_space</genre><genre>sf_cyberpunk</genre>\n"
               "<author><first-name>Иван</first-name><middle-name>Ильич</middle-name>"
               "<last-name>Петров</last-name><email>ivan@example.org</email></author>\n"
               "<author><first-name>Anna</first-name><last-name>Karenina</last-name></author>\n"
               "<book-title>Звёздный путь</book-title>\n<annotation><p>О книге.</p></annotation>\n"
               "<keywords>космос, звёзды</keywords><date value=\"2003-05-01\">1 мая 2003</date>\n"
               "<coverpage><image l:href=\"#cover.png\"/></coverpage><lang>ru</lang><src-lang>en</src-lang>\n"
               "<translator><first-name>Constance</first-name><last-name>Garnett</last-name>"
               "<nickname>cg</nickname></translator>\n"
               "<sequence name=\"Цикл\" number=\"3\"/></title-info>\n"
               "<document-info><author><nickname>scanner</nickname></author>"
               "<program-used>FB Editor</program-used><date value=\"2004-02-03\">3 Feb 2004</date>"
               "<src-url>http://example.org/b?a=1&amp;b=2</src-url><src-ocr>Скан</src-ocr><id>doc-1</id>"
               "<version>1.0</version><history><p>made</p></history></document-info>\n"
               "<publish-info><book-name>Путь</book-name><publisher>Наука</publisher><city>Москва</city>"
               "<year>1999</year><isbn>978-0-00</isbn></publish-info>\n"
               "<custom-info info-type=\"general\">custom</custom-info>\n</description>\n%2\n"
               "<binary content-type=\"image/png\" id=\"cover.png\">%3</binary>\n"
               "<binary content-type=\"image/png\" id=\"pic.png\">%4</binary>\n</FictionBook>\n")
        .arg(encoding, kBody, QString::fromLatin1(pngBase64(Qt::red)),
             QString::fromLatin1(pngBase64(Qt::blue)));
}

QStringList names(const QList<Person> &people)
{
    QStringList list;
    for (const Person &p : people)
        list << QStringList{p.FirstName, p.MidName, p.LastName, p.NickName, p.HomePage, p.Email}.join(u'|');
    return list;
}

class BookWriteTest : public FileImportFixture
{
protected:
    BookWriteTest()
    {
        // Rebuilt archives land in tmp unless a test points writeFolder elsewhere.
        writeFolder = tmp.path();
        // Last name first in file names, and Cyrillic kept as it is.
        App->NameMode = QStringLiteral("LNFN");
        App->Translit = false;
    }

    // Imports the book and returns its id; the stored file comes into `stored`.
    int importStored(const QString &name, const QByteArray &bytes)
    {
        const FileImportOutcome outcome = importBook(name, bytes);
        // Only an added book has a fresh row to rebuild.
        EXPECT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        return lastBook();
    }

    int lastBook()
    {
        // The newest BOOKID is the book just imported; its TEXT column holds the zipped file,
        // unpacked here so that stored holds the library's exact bytes.
        const int id = scalar(library.db(), "SELECT MAX(BOOKID) FROM BOOK").toInt();
        QDateTime date;
        EXPECT_TRUE(UnzipBookBytes(bytes("SELECT TEXT FROM BOOK WHERE BOOKID = :ID", {{"ID", id}}),
                                   unzipped.path(), date));
        stored = testarchives::readFile(unzipped.filePath(TempBookName));
        return id;
    }

    void rebuild(TBookWriter &writer, int bookId, const QByteArray &storedFile)
    {
        fb::Transaction transaction(library.db());
        // The row's OLDID goes to Write along with the row id.
        const QString oldId = scalar(library.db(), "SELECT OLDID FROM BOOK WHERE BOOKID = :ID", {{"ID", bookId}})
                                  .toString();
        // The import keeps its working copies in the temporary folder of its own.
        const QString importFolder = App->TmpFolder;
        // Write places its archive in App->TmpFolder; the guard restores the import's folder even
        // when Write throws.
        App->TmpFolder = writeFolder;
        const auto restore = qScopeGuard([&] { App->TmpFolder = importFolder; });
        writer.Write(storedFile, oldId, transaction, library.db(), bookId);
        // Committed only if the transaction is still open once Write returns.
        if (transaction.isActive())
            transaction.commit();
    }

    // The archive's one FB2 entry.
    QByteArray rebuiltFile(const QString &archive)
    {
        const auto entries = testarchives::readArchive(archive);
        // A rebuilt archive holds exactly one entry, the FB2 file.
        EXPECT_EQ(entries.size(), 1u);
        if (entries.size() != 1)
            return {};
        EXPECT_TRUE(entries[0].strictName.endsWith(".fb2"));
        return entries[0].data;
    }

    std::unique_ptr<Tbook> readBack(const QByteArray &file)
    {
        // Each read-back overwrites the same file.
        const QString path = unzipped.filePath("readback.fb2");
        testarchives::writeFile(path, file);
        auto book = std::make_unique<Tbook>(path);
        book->Parse();
        // A rebuilt file the reader cannot parse fails here, with the reader's message.
        EXPECT_EQ(book->Status, Tbook::StatusParsed) << book->LastError.toStdString();
        return book;
    }

    // Lists tmp so that tests can show no working copies were left.
    QStringList tmpContents() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir tmp;
    QString writeFolder;
    QTemporaryDir unzipped;
    QByteArray stored;
};

// Well-formed in the encoding its declaration names, parsed by libxml2 without outside access.
std::string wellFormedEncoding(const QByteArray &file)
{
    // NONET keeps libxml2 off the network and the other two flags silence its messages; the result
    // is the encoding the declaration names, empty without one, or "not well-formed".
    xmlDocPtr doc = xmlReadMemory(file.constData(), int(file.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return "not well-formed";
    const std::string encoding = doc->encoding ? reinterpret_cast<const char *>(doc->encoding) : "";
    xmlFreeDoc(doc);
    return encoding;
}

} // namespace

class BookWriteEncodingTest : public BookWriteTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(BookWriteEncodingTest, RebuildsFromTheRowsInTheStoredFilesEncodingKeepingBodiesAndBinaries)
{
    const QString encoding = QString::fromLatin1(GetParam());
    const QString text = richBook(encoding);
    // The same text as UTF-8 or as windows-1251 bytes, matching its declaration.
    const QByteArray original = encoding == "utf-8" ? text.toUtf8() : text::toCp1251(text);
    const int bookId = importStored("rich.fb2", original);
    ASSERT_FALSE(stored.isEmpty());
    // The edit: a new title that only a Cyrillic encoding holds, and a new cover.
    const QByteArray newCover = jpegBytes(Qt::green);
    // Rows edited after the import; the rebuild must take the new title and cover from them.
    runSql(library.db(), "UPDATE BOOK SET BOOKNAME = :N, COVERPAGE = :C WHERE BOOKID = :ID",
           {{"N", QStringLiteral("Новый путь")}, {"C", newCover}, {"ID", bookId}});

    TBookWriter writer;
    rebuild(writer, bookId, stored);

    // A successful rebuild shows no prompts.
    EXPECT_TRUE(prompter.shown().empty());
    // LNFN puts Петров before Иван, the title's space becomes '_', and the series with its number
    // 3 goes in brackets.
    ASSERT_EQ(writer.FileName, tmp.filePath(QStringLiteral("Петров_Иван_Новый_путь(Цикл-3).zip")));
    // The archive is the only thing left in tmp.
    EXPECT_EQ(tmpContents(), QStringList{QFileInfo(writer.FileName).fileName()});
    const QByteArray file = rebuiltFile(writer.FileName);
    // libxml2 reads the rebuilt file in the stored encoding, and its declaration line is the
    // original one.
    EXPECT_EQ(wellFormedEncoding(file), encoding.toStdString());
    EXPECT_TRUE(file.startsWith(original.left(original.indexOf('\n'))));

    // The bodies and the other picture byte for byte; the old cover is gone.
    const qsizetype bodyStart = stored.indexOf("<body name=\"main\">") + qsizetype(strlen("<body name=\"main\">"));
    const qsizetype bodyEnd = stored.lastIndexOf("</body>") + 7;
    EXPECT_TRUE(file.contains("<body>" + stored.mid(bodyStart, bodyEnd - bodyStart)));
    const qsizetype pic = stored.indexOf("<binary content-type=\"image/png\" id=\"pic.png\">");
    // 9 is the length of "</binary>", so the picture binary is compared whole.
    EXPECT_TRUE(file.contains(stored.mid(pic, stored.indexOf("</binary>", pic) + 9 - pic)));
    // The old cover's binary is gone, and only one root end tag is left.
    EXPECT_FALSE(file.contains("id=\"cover.png\""));
    EXPECT_EQ(file.count("</FictionBook>"), 1);

    const auto book = readBack(file);
    EXPECT_EQ(book->BookTitle, QStringLiteral("Новый путь"));
    // The new cover is written as cover.jpg and decodes back to the row's JPEG bytes.
    EXPECT_EQ(book->CoverHref, "cover.jpg");
    EXPECT_EQ(QByteArray::fromBase64(book->CoverData.toLatin1()), newCover);
    EXPECT_EQ(book->Genres, writer.Genres);
    // Authors come from the rows in their order, with the email kept.
    EXPECT_EQ(names(book->Authors), (QStringList{"Иван|Ильич|Петров|||ivan@example.org", "Anna||Karenina|||"}));
    EXPECT_EQ(names(book->Authors), names(writer.Authors));
    EXPECT_EQ(names(book->Translators), QStringList{"Constance||Garnett|cg||"});
    EXPECT_EQ(names(book->DocumentAuthors), QStringList{"|||scanner||"});
    EXPECT_EQ(book->Annotation, writer.Annotation);
    EXPECT_EQ(book->Keywords, writer.Keywords);
    EXPECT_EQ(book->DateValue, QDate(2003, 5, 1));
    EXPECT_EQ(book->DateText, writer.DateVisible);
    EXPECT_EQ(book->Lang, "ru");
    EXPECT_EQ(book->SrcLang, "en");
    EXPECT_EQ(book->SequenceName, writer.Sequence);
    EXPECT_EQ(book->SequenceNumber, writer.SeqNumber);
    // The series number 3 is written as "003".
    EXPECT_EQ(writer.SeqNumber, "003");
    EXPECT_EQ(book->ProgramUsed, "FB Editor");
    EXPECT_EQ(book->DocDateValue, QDate(2004, 2, 3));
    EXPECT_EQ(book->DocDateText, "3 Feb 2004");
    // The &amp; escaped in the file reads back as '&'.
    EXPECT_EQ(book->SrcUrl, "http://example.org/b?a=1&b=2");
    EXPECT_EQ(book->SrcOcr, QStringLiteral("Скан"));
    EXPECT_EQ(book->DocumentId, "doc-1");
    EXPECT_EQ(book->Version, "1.0");
    EXPECT_EQ(book->History, "made");
    EXPECT_EQ(book->PublishBookName, QStringLiteral("Путь"));
    EXPECT_EQ(book->Publisher, QStringLiteral("Наука"));
    EXPECT_EQ(book->City, QStringLiteral("Москва"));
    EXPECT_EQ(book->Year, "1999");
    EXPECT_EQ(book->Isbn, "978-0-00");
    EXPECT_EQ(book->CustomInfo, "custom");
}

// Every rebuild test of this suite runs once for each stored encoding.
INSTANTIATE_TEST_SUITE_P(Encodings, BookWriteEncodingTest, ::testing::Values("utf-8", "windows-1251"));

TEST_F(BookWriteTest, EscapesMarkupCharactersInEveryValue)
{
    const int bookId = importStored("rich.fb2", richBook("utf-8").toUtf8());
    const QString title = QStringLiteral("Tom & Jerry <\"live\"> 'now'");
    // An empty series number, and a language holding '&'.
    runSql(library.db(), "UPDATE BOOK SET BOOKNAME = :N, LANG = :L, SEQNUMBER = '' WHERE BOOKID = :ID",
           {{"N", title}, {"L", "r&u"}, {"ID", bookId}});
    runSql(library.db(), "UPDATE DOCINFO SET VERSION = '<1>', \"YEAR\" = 'a&b' WHERE BOOKID = :ID", {{"ID", bookId}});

    TBookWriter writer;
    rebuild(writer, bookId, stored);

    ASSERT_FALSE(writer.FileName.isEmpty());
    // A series number that is no number leaves the series name alone in the file name.
    EXPECT_EQ(QFileInfo(writer.FileName).fileName(), QStringLiteral("Петров_Иван_Tom___Jerry___live____now_(Цикл).zip"));
    const QByteArray file = rebuiltFile(writer.FileName);
    // The escaped values keep the file well-formed and read back unchanged.
    EXPECT_EQ(wellFormedEncoding(file), "utf-8");
    const auto book = readBack(file);
    EXPECT_EQ(book->BookTitle, title);
    EXPECT_EQ(book->Lang, "r&u");
    EXPECT_EQ(book->Version, "<1>");
    EXPECT_EQ(book->Year, "a&b");
}

TEST_F(BookWriteTest, NamesTheFileAfterTheFirstAuthorAndTheTitle)
{
    const int bookId = importStored(
        "tale.fb2",
        fb2Book(person("author", "First1", "Last1") + person("author", "First2", "Last2")
                    + "<book-title>Tale. Two</book-title><sequence name=\"Cycle\" number=\"003\"/>",
                "<id>t-1</id>"));
    struct Case
    {
        const char *nameMode;
        bool withAuthors;
        QString archive;
    };
    const Case cases[] = {
        {"LNFN", true, "Last1_First1_Tale__Two(Cycle-3).zip"},
        {"FNLN", true, "First1_Last1_Tale__Two(Cycle-3).zip"},
        {"LNFN", false, "__Tale__Two(Cycle-3).zip"},
    };
    // The stored "003" appears as "-3" in the file name.
    runSql(library.db(), "UPDATE BOOK SET SEQNUMBER = '003' WHERE BOOKID = :ID", {{"ID", bookId}});
    for (const Case &c : cases) {
        App->NameMode = QString::fromLatin1(c.nameMode);
        // The deletion persists, so the authorless case comes last; with no author the name starts
        // with two bare separators, "__".
        if (!c.withAuthors)
            runSql(library.db(), "DELETE FROM BOOK_AUTOR WHERE BOOKID = :ID", {{"ID", bookId}});
        TBookWriter writer;
        rebuild(writer, bookId, stored);
        // "Tale. Two" gives "Tale__Two", since both the full stop and the space become '_'.
        EXPECT_EQ(writer.FileName, tmp.filePath(c.archive));
        // Removed so that the next case writes into an empty folder.
        QFile::remove(writer.FileName);
    }
}

TEST_F(BookWriteTest, RebuildsEverySampleThatImportsAndReadsBackTheRowsAgain)
{
    // Every FB2 fixture is tried; those the import does not add are skipped.
    const QStringList samples =
        QDir(QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/fb2")).entryList({"*.fb2"}, QDir::Files);
    QStringList rebuilt;
    for (const QString &sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        QFile source(QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/fb2/") + sample);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const FileImportOutcome outcome = importBook(sample, source.readAll());
        if (outcome.ResultCode != irAdded)
            continue;
        const int bookId = lastBook();
        TBookWriter writer;
        rebuild(writer, bookId, stored);
        ASSERT_FALSE(writer.FileName.isEmpty());
        const QByteArray file = rebuiltFile(writer.FileName);
        QFile::remove(writer.FileName);
        // Whatever its encoding, the rebuilt file must parse.
        EXPECT_NE(wellFormedEncoding(file), "not well-formed");

        // The description read back is the library's, as the import left it.
        const auto book = readBack(file);
        // Read-back values carry no surrounding whitespace, so the writer's are trimmed for the
        // comparison.
        EXPECT_EQ(book->BookTitle, writer.BookName.trimmed());
        EXPECT_EQ(names(book->Authors), names(writer.Authors));
        EXPECT_EQ(names(book->Translators), names(writer.Translators));
        EXPECT_EQ(book->Genres, writer.Genres);
        EXPECT_EQ(book->Annotation, writer.Annotation.trimmed());
        EXPECT_EQ(book->Keywords, writer.Keywords.trimmed());
        EXPECT_EQ(book->Lang, writer.Lang);
        EXPECT_EQ(book->SequenceName, writer.Sequence);
        // The document id written is the row's OLDID.
        EXPECT_EQ(book->DocumentId, scalar(library.db(), "SELECT OLDID FROM BOOK WHERE BOOKID = :ID", {{"ID", bookId}})
                                        .toString());
        EXPECT_EQ(book->Version, writer.Version);
        EXPECT_EQ(book->CoverData.isEmpty(), writer.Cover.isEmpty());

        // Rebuilt again unchanged, the file stays the same to the byte.
        TBookWriter again;
        // Rebuilding the rebuilt file gives the same bytes, so a second pass changes nothing.
        rebuild(again, bookId, file);
        ASSERT_FALSE(again.FileName.isEmpty());
        EXPECT_EQ(rebuiltFile(again.FileName), file);
        QFile::remove(again.FileName);
        rebuilt << sample;
        // Several samples hold the same book in other encodings: this one no longer counts as it.
        runSql(library.db(), "UPDATE BOOK SET MYID = :K, OLDID = :K WHERE BOOKID = :ID",
               {{"K", "done-" + sample}, {"ID", bookId}});
    }
    // Exactly these five samples import and rebuild.
    EXPECT_EQ(rebuilt, (QStringList{"cp1251.fb2", "full-utf8.fb2", "koi8r.fb2", "no-description.fb2", "utf16.fb2"}));
}

TEST_F(BookWriteTest, FailuresLeaveNoFileNameAndNothingWritten)
{
    const int bookId = importStored("rich.fb2", richBook("utf-8").toUtf8());

    // A stored file whose body cannot be found, one that is no text at all, and one that the
    // rebuild would leave broken: each is refused with its reason.
    QByteArray truncated = stored;
    // Cut at the first </section>, the body never closes, so the rebuilt file cannot be
    // well-formed.
    truncated.truncate(stored.indexOf("</section>"));
    // Each bad stored file is paired with the start of the message its error must carry.
    const std::pair<QByteArray, std::string> cases[] = {
        {"<?xml version=\"1.0\"?>\n<FictionBook><description/></FictionBook>", "The book file has no body"},
        {QByteArray(64, '\0'), "The book file is empty"},
        {truncated, "The rebuilt book is not well-formed XML: "},
    };
    for (const auto &[bad, reason] : cases) {
        TBookWriter writer;
        try {
            rebuild(writer, bookId, bad);
            // Reached only if no error was thrown.
            ADD_FAILURE() << "rebuilt " << reason;
        } catch (const BookWriteError &error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(reason)) << error.what();
        }
        // A failed rebuild leaves FileName empty.
        EXPECT_TRUE(writer.FileName.isEmpty());
    }
    // No file is left in tmp, and no prompt was shown.
    EXPECT_TRUE(tmpContents().isEmpty());
    EXPECT_TRUE(prompter.shown().empty());

    // A temporary folder that cannot be written: a plain file, a missing folder (the rebuild makes
    // none), no folder set at all.
    testarchives::writeFile(tmp.filePath("file"), "x");
    // Taken so that an empty folder setting can be shown not to write into the current directory.
    const QStringList cwdBefore = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &folder : {tmp.filePath("file"), tmp.filePath("missing"), QString()}) {
        writeFolder = folder;
        TBookWriter writer;
        // An unwritable folder does not throw: the rebuild returns after an error prompt.
        rebuild(writer, bookId, stored);
        EXPECT_TRUE(writer.FileName.isEmpty());
    }
    // One error prompt for each of the three folders.
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList(3, "Can't create output folder"));
    // The missing folder was not created.
    EXPECT_EQ(tmpContents(), QStringList{"file"});
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), cwdBefore);
}
