// The save of an edited description, driven without the dialog: failures that leave the book as it
// was, escaping, persons that stay linked, and the sample books saved unchanged.
#include "EditingFixture.h"

#include "database/UDMLibrary.h"
#include "fb2/UBookRead.h"
#include "fb2/UBookWrite.h"
#include "fb2/UZipUnzip.h"
#include "support/LibraryConnection.h"
#include "support/SqlTestHelpers.h"

#include <QDir>

#include <ostream>

namespace {

// The highest bookid in the library, which these tests take to be the book imported last; the name
// test below also counts on two imports getting consecutive ids.
qint64 lastBookId()
{
    LibraryConnection library;
    return scalar(library, "select max(bookid) from book").toLongLong();
}

// The stored file read back by the import's own reader.
struct ReadBack
{
    // The members are built in declaration order, so folder must stay before path and path before
    // book: path is made from folder, and book from path. The file is closed before Parse, so the
    // reader sees all of its bytes. The parse result is not checked here; callers read book.Status
    // and book.LastError.
    explicit ReadBack(const QByteArray &fb2) : folder(), path(folder.filePath("readback.fb2")), book(path)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(fb2);
        file.close();
        book.Parse();
    }
    // Removed with everything in it when the ReadBack goes, so each read-back leaves no file
    // behind.
    QTemporaryDir folder;
    QString path;
    Tbook book;
};

} // namespace

class BookInfoSaveTest : public EditingTest
{
public:
    // Ends the library connection of the program from outside, as a server restart does.
    void dropLibraryConnection()
    {
        // A second connection deletes every row of the Firebird monitoring table except its own
        // attachment, which ends those connections, the program's main one among them.
        LibraryConnection other;
        runSql(other, "delete from mon$attachments where mon$attachment_id <> current_connection");
    }

protected:
    // A fresh saver on every call, with the settings as they stand now; a changed App setting
    // reaches the next save.
    TBookInfoSave::Result save(const BookDescription &book)
    {
        TBookInfoSave saver(DMLibrary->DataBaseMain, storage());
        return saver.Save(book);
    }
    BookDescription load(qint64 id) { return LoadBookDescription(DMLibrary->DataBaseMain, int(id)); }
};

// --- failures in the middle -------------------------------------------------------------------

struct FailureCase
{
    // Printed by PrintTo and used as the instance's name, so it must stay a valid test-name
    // suffix.
    const char *name;
    // The storage mode given to startWithDocuments: 0 keeps the zipped file in the book row, 1
    // keeps it as a file under the mount point.
    int mode;
    // Prepares the failure; may change the description to save.
    std::function<void(BookInfoSaveTest &, qint64 id, BookDescription &, TBookInfoSave &)> arrange;
};

// Without this, gtest would print the case's raw bytes in failure messages.
void PrintTo(const FailureCase &value, std::ostream *os)
{
    *os << value.name;
}


class SaveFailureTest : public BookInfoSaveTest, public ::testing::WithParamInterface<FailureCase>
{
public:
    // Replaces the book's stored FB2 file by one without any body.
    void storeBodyless(qint64 id)
    {
        const QByteArray bodyless = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook>\n<description/>\n"
                                    "</FictionBook>\n";
        QTemporaryDir folder;
        QFile file(folder.filePath("book.fb2"));
        file.open(QIODevice::WriteOnly);
        file.write(bodyless);
        file.close();
        ASSERT_TRUE(ZipFile(folder.filePath("book.zip"), file.fileName(), false));
        // Mode 0 keeps the zip in the row's text column; mode 1 keeps it under the mount folder at
        // the row's filename.
        if (App->WorkMode == 0) {
            QFile archive(folder.filePath("book.zip"));
            archive.open(QIODevice::ReadOnly);
            runOnLibrary("update book set text = :text where bookid = :id", {{"text", archive.readAll()}, {"id", id}});
        } else {
            const QString stored = mountFolder() + '/' + bookValue(id, "filename");
            // QFile::copy does not overwrite an existing file, so the stored file is removed
            // first.
            QFile::remove(stored);
            ASSERT_TRUE(QFile::copy(folder.filePath("book.zip"), stored));
        }
    }
};

// One book with a sequence, given a new title and sequence so the save has real work to do. The
// case then sets up its failure. The save must report failure with a message, and the book's state
// and the temporary folder's listing must match what they were before the call.
TEST_P(SaveFailureTest, LeavesTheBookExactlyAsItWas)
{
    startWithDocuments({testFb2({"Quiet Star", "John", "Smith", "Cycle", 1})}, GetParam().mode);
    const qint64 id = lastBookId();
    BookDescription book = load(id);
    book.BookName = "Another Title";
    book.Sequence = "Another Cycle";
    TBookInfoSave saver(DMLibrary->DataBaseMain, storage());
    // This runs before the snapshots, so whatever it writes (the bodyless content, the blocking
    // file) belongs to the "before" state, and only the save's own changes are compared.
    GetParam().arrange(*this, id, book, saver);
    const QString before = bookState(id);
    // A failed save must also leave no stray files in the temporary folder.
    const QStringList temporaryBefore = QDir(App->TmpFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const TBookInfoSave::Result result = saver.Save(book);

    EXPECT_FALSE(result.Saved);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_EQ(bookState(id), before);
    EXPECT_EQ(QDir(App->TmpFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), temporaryBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    ::testing::Values(
        FailureCase{"BodyMissingFromTheStoredFile", 1,
                    [](BookInfoSaveTest &test, qint64 id, BookDescription &, TBookInfoSave &) {
                        // The fixture passed to arrange is the SaveFailureTest itself, so the
                        // downcast reaches storeBodyless.
                        static_cast<SaveFailureTest &>(test).storeBodyless(id);
                    }},
        FailureCase{"BodyMissingFromTheStoredContent", 0,
                    [](BookInfoSaveTest &test, qint64 id, BookDescription &, TBookInfoSave &) {
                        static_cast<SaveFailureTest &>(test).storeBodyless(id);
                    }},
        FailureCase{"MountPointCannotTakeTheNewFolder", 1,
                    [](BookInfoSaveTest &, qint64, BookDescription &book, TBookInfoSave &) {
                        // A file stands where the new author's folder would be made.
                        book.Authors = {namedPerson("New", "Person")};
                        // Last name, then first name, in lower case: Person and New give
                        // person_new, so the folder the save needs cannot be made.
                        QFile blocker(App->MountPoint + "/person_new");
                        blocker.open(QIODevice::WriteOnly);
                        blocker.write("not a folder");
                    }},
        FailureCase{"ConnectionDroppedBeforeTheCommit", 1,
                    [](BookInfoSaveTest &test, qint64, BookDescription &, TBookInfoSave &saver) {
                        // The saver reports each stage by text; the connection is dropped when the
                        // file stage begins, so the failure falls after the work has started and
                        // before the commit.
                        QObject::connect(&saver, &TBookInfoSave::stage, [&test](const QString &text) {
                            if (text == "Saving the book file")
                                test.dropLibraryConnection();
                        });
                    }}),
    [](const auto &info) { return std::string(info.param.name); });

// --- escaping, persons ------------------------------------------------------------------------

TEST_F(BookInfoSaveTest, SpecialCharactersGiveAWellFormedFileThatReadsBackTheSame)
{
    // The title, publisher, source address, nickname and annotation all carry the characters that
    // XML must escape.
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 0);
    const qint64 id = lastBookId();
    BookDescription book = load(id);
    book.BookName = "Tom & Jerry <one> \"best\" it's";
    book.Publisher = "Smith & Sons <London>";
    book.SrcUrl = "http://example.org/?a=1&b=<2>";
    book.Authors.first().NickName = "J&J";
    book.Annotation = "Cats & <dogs>";
    ASSERT_TRUE(save(book).Saved);
    // The row keeps the annotation as plain text, with no entities.
    EXPECT_EQ(bookValue(id, "annotation"), "Cats & <dogs>");

    ReadBack back(storedFb2(id));
    ASSERT_EQ(back.book.Status, Tbook::StatusParsed) << back.book.LastError.toStdString();
    EXPECT_EQ(back.book.BookTitle, bookValue(id, "bookname"));
    // The title comes back as typed except that "it's" becomes "It's", and the file and the row
    // agree on it.
    EXPECT_EQ(back.book.BookTitle, "Tom & Jerry <one> \"best\" It's");
    EXPECT_EQ(back.book.Publisher, "Smith & Sons <London>");
    EXPECT_EQ(back.book.SrcUrl, "http://example.org/?a=1&b=<2>");
    EXPECT_EQ(back.book.Annotation, "Cats & <dogs>");
}

TEST_F(BookInfoSaveTest, UnchangedPersonsStayLinkedToTheirRows)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 0);
    const qint64 id = lastBookId();
    // A stored name that proper case would change still names the same author.
    runOnLibrary("update autor set lastname = 'McSmith' where lastname = 'Smith'");
    LibraryConnection library;
    const Lines linksBefore = lines(library, "select autorid from book_autor where bookid = :id", {{"id", id}});
    const Lines docAuthorsBefore = lines(library, "select docautorid from book_docautor where bookid = :id", {{"id", id}});
    const qint64 authors = rowCount(library, "AUTOR");
    const qint64 docAuthors = rowCount(library, "DOCAUTHOR");

    BookDescription book = load(id);
    book.BookName = "Renamed";
    ASSERT_TRUE(save(book).Saved);
    // The second save starts from the description read back after the first, so a round trip must
    // not make rows either.
    ASSERT_TRUE(save(load(id)).Saved);

    EXPECT_EQ(lines(library, "select autorid from book_autor where bookid = :id", {{"id", id}}), linksBefore);
    EXPECT_EQ(lines(library, "select docautorid from book_docautor where bookid = :id", {{"id", id}}), docAuthorsBefore);
    EXPECT_EQ(rowCount(library, "AUTOR"), authors);
    EXPECT_EQ(rowCount(library, "DOCAUTHOR"), docAuthors);
    // The list shows the name in proper case while the link stays on the renamed row.
    EXPECT_EQ(bookValue(id, "autorlist"), "John Mcsmith");
}

TEST_F(BookInfoSaveTest, ATypedTranslatorIsFoundOrMadeByName)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 0);
    const qint64 id = lastBookId();
    BookDescription book = load(id);
    // A lower-case name and an empty person; the library holds no translator before this save.
    book.Translators = {namedPerson("anna", "petrova"), Person{}};
    ASSERT_TRUE(save(book).Saved);
    ASSERT_TRUE(save(load(id)).Saved);

    LibraryConnection library;
    // The empty row links nobody; the named one is made once and kept linked.
    EXPECT_EQ(lines(library, "select t.firstname, t.lastname from translate t, book_translate b "
                             "where t.translateid = b.translateid and b.bookid = :id",
                    {{"id", id}}),
              Lines{"Anna|Petrova"});
    // Still one row after two saves: the second save found the translator by name instead of
    // making another.
    EXPECT_EQ(rowCount(library, "TRANSLATE"), 1);
    ReadBack back(storedFb2(id));
    ASSERT_EQ(back.book.Translators.size(), 1);
    EXPECT_EQ(back.book.Translators.first().LastName, "Petrova");
}

// --- the sample books -------------------------------------------------------------------------

class SampleBookSaveTest : public BookInfoSaveTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SampleBookSaveTest, SavedUnchangedReadsBackWithTheSameDescription)
{
    // Each sample file is imported as stored in mode 1 and then saved without any change.
    QFile sample(QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/fb2/") + GetParam());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // Any description field that is lost or altered on this round trip shows up below.
    startWithDocuments({sample.readAll()}, 1);
    const qint64 id = lastBookId();
    const BookDescription before = load(id);

    ASSERT_TRUE(save(before).Saved);

    const BookDescription after = load(id);
    EXPECT_EQ(after.BookName, before.BookName);
    EXPECT_EQ(after.Authors, before.Authors);
    EXPECT_EQ(after.Sequence, before.Sequence);
    EXPECT_EQ(after.Keywords, before.Keywords);
    ReadBack back(storedFb2(id));
    ASSERT_EQ(back.book.Status, Tbook::StatusParsed) << back.book.LastError.toStdString();
    EXPECT_EQ(back.book.BookTitle, before.BookName);
    EXPECT_EQ(back.book.SequenceName, before.Sequence);
    EXPECT_EQ(back.book.Lang, before.Lang);
    EXPECT_EQ(back.book.Keywords, before.Keywords);
    EXPECT_EQ(back.book.Publisher, before.Publisher);
    EXPECT_EQ(back.book.Isbn, before.Isbn);
    EXPECT_EQ(back.book.DocumentId, before.OldId);
    ASSERT_EQ(back.book.Authors.size(), before.Authors.size());
    for (int i = 0; i < before.Authors.size(); ++i) {
        EXPECT_EQ(back.book.Authors[i].LastName, before.Authors[i].LastName);
        EXPECT_EQ(back.book.Authors[i].FirstName, before.Authors[i].FirstName);
    }
    // The file holds genre codes; the description's genres carry them in Name.
    QStringList codes;
    for (const BookGenre &genre : before.Genres)
        codes << genre.Name;
    EXPECT_EQ(back.book.Genres, codes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SampleBookSaveTest,
                         ::testing::Values("cp1251.fb2", "full-utf8.fb2", "koi8r.fb2", "utf16.fb2"),
                         [](const auto &info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, so
                             // "full-utf8" becomes FullUtf8; the others keep the part before the
                             // dot, such as cp1251.
                             return name.substr(0, name.find('.')) == "full-utf8" ? std::string("FullUtf8")
                                                                                  : name.substr(0, name.find('.'));
                         });

// --- the library file's name ------------------------------------------------------------------

TEST_F(BookInfoSaveTest, ANameTakenByAnotherBookGetsAFreeOne)
{
    // Both books share an author, so their files go in the same folder.
    startWithDocuments({testFb2({"Alpha", "John", "Smith"}), testFb2({"Beta", "John", "Smith"})}, 1);
    const qint64 beta = lastBookId();
    // Relies on the two imports getting consecutive ids.
    const qint64 alpha = beta - 1;
    const QString alphaFile = bookValue(alpha, "filename");
    QFile stored(mountFolder() + '/' + alphaFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray alphaBytes = stored.readAll();
    stored.close();

    BookDescription book = load(beta);
    book.BookName = "Alpha";
    // Beta's new title gives the name Alpha's file already has.
    ASSERT_TRUE(save(book).Saved);

    // Alpha keeps its file, untouched; Beta takes the next free name.
    EXPECT_EQ(bookValue(alpha, "filename"), alphaFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), alphaBytes);
    stored.close();
    // The file name is the folder's name, the title and a counter that makes it free.
    EXPECT_EQ(bookValue(beta, "filename"), "smith_john/smith_john_alpha_2.zip");
    EXPECT_EQ(ReadBack(storedFb2(beta)).book.BookTitle, "Alpha");
    // Saved again, a book keeps its own place.
    ASSERT_TRUE(save(load(beta)).Saved);
    // On a second save Beta does not collide with its own file: it keeps the _2 name and does not
    // move to _3.
    EXPECT_EQ(bookValue(beta, "filename"), "smith_john/smith_john_alpha_2.zip");
}

// A first author, title and sequence in Cyrillic letters (two bytes each in a file name), each
// as long as the library keeps it: together far over the 255 bytes a file name takes.
class LongNameSaveTest : public BookInfoSaveTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(LongNameSaveTest, ABookNamedFarOverWhatAFileNameTakesIsSavedWithItsNameCut)
{
    startWithDocuments({testFb2({"Short", "John", "Smith"})}, GetParam());
    const qint64 id = lastBookId();
    BookDescription book = load(id);
    // Three copies make 132 characters. left(99) cuts inside the third "долгая", and the added
    // letter completes it: 100 characters that do not end in a space, which bookValue's trimming
    // would drop.
    const QString title = QString("Очень долгая дорога домой через горы и леса ").repeated(3).left(99) + u'я';
    book.BookName = title;
    // 125 characters, likewise ending in a letter.
    book.Sequence = QString("Хроники далёкой северной страны ").repeated(4).left(124) + u'ы';
    book.SeqNumber = "1234";
    book.Authors = {namedPerson("Александр-Станислав", "Константинопольский-Константинопольский")};
    // Guards the premise: the UTF-8 bytes of the name parts together exceed 500.
    ASSERT_GT((book.Authors.first().LastName + book.Authors.first().FirstName + title + book.Sequence).toUtf8().size(), 500);

    const TBookInfoSave::Result result = save(book);

    ASSERT_TRUE(result.Saved) << result.Error.toStdString();
    EXPECT_EQ(ReadBack(storedFb2(id)).book.BookTitle, bookValue(id, "bookname"));
    // Only the file name is cut; the row keeps the full 100-character title.
    EXPECT_EQ(bookValue(id, "bookname").size(), title.size());
    // Only mode 1 keeps a file under the mount point, so the name and the file on disk are checked
    // only there.
    if (GetParam() == 1) {
        const QString stored = bookValue(id, "filename");
        EXPECT_TRUE(stored.startsWith("константинопольский-константинопольский_александр-станислав/"
                                      "константинопольский-константинопольский_александр-станислав_очень_"))
            << stored.toStdString();
        EXPECT_TRUE(stored.endsWith(".zip"));
        EXPECT_TRUE(QFileInfo(mountFolder() + '/' + stored).isFile());
    }
}

INSTANTIATE_TEST_SUITE_P(StorageModes, LongNameSaveTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "InTheLibrary" : "AsAFile"; });

// Only the first of two authors names the folder and the file; "Tale. Two" gives tale__two.
TEST(GetFullBookName, NamesTheFolderAndFileAfterTheFirstAuthorTitleAndSequence)
{
    TBookWriter writer;
    writer.Authors = {namedPerson("Иван", "Петров"), namedPerson("B", "A")};
    writer.BookName = "Tale. Two";
    writer.Sequence = " Cycle ";
    writer.SeqNumber = "";
    const TBaseWork::BookFileName byLast = GetFullBookName(writer, "LNFN", false);
    EXPECT_EQ(byLast.Folder, "петров_иван");
    EXPECT_EQ(byLast.FileName, "петров_иван_tale__two(cycle-).zip");
    // FNLN puts the first name first, and true gives the names in Latin letters.
    const TBaseWork::BookFileName byFirst = GetFullBookName(writer, "FNLN", true);
    EXPECT_EQ(byFirst.Folder, "ivan_petrov");
    EXPECT_EQ(byFirst.FileName, "ivan_petrov_tale__two(cycle-).zip");
    writer.Authors.clear();
    writer.Sequence.clear();
    // With no author, the name still begins with the separators.
    EXPECT_EQ(GetFullBookName(writer, "LNFN", false).FileName, "__tale__two.zip");
}
