// The book-information dialog driven as a user drives it: through the edit command, typing into
// its editors, choosing a cover and a new author in the picker, and saving.
#include "EditingFixture.h"

#include "editing/UBookInfo.h"
#include "fb2/UBookRead.h"
#include "platform/text/Cp1251.h"
#include "support/FindChild.h"
#include "support/LibraryConnection.h"
#include "support/SqlTestHelpers.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <ostream>

namespace {

// Finds the named QLineEdit inside the dialog and replaces its text, as typing would.
void setText(QWidget *dialog, const char *name, const QString &text)
{
    child<QLineEdit>(dialog, name)->setText(text);
}

// A connection of the test's own to the open library.
struct Library
{
    // This is a second connection, independent of the application's own, used for the test's own
    // queries.
    LibraryConnection connection;
};

} // namespace

// name gives the test-name suffix and the printed value. mode goes to startWithDocuments (0 and 1
// are named Database and Files below). cp1251 picks the Cyrillic document in that encoding.
struct RoundTrip
{
    const char *name;
    int mode;
    bool cp1251;
};

// GoogleTest calls this to print the parameter, so failures show the trip's name instead of raw
// bytes.
void PrintTo(const RoundTrip &value, std::ostream *os)
{
    *os << value.name;
}


class BookInfoRoundTripTest : public EditingTest, public ::testing::WithParamInterface<RoundTrip>
{
protected:
    // Opens the dialog on the current book; the picker adds a new author, the old one goes.
    void editInDialog(const QString &title, const QString &sequence, const QString &first, const QString &last,
                      const QString &coverPath)
    {
        // Queued before the dialog opens, so the file request made by btnOpenCover returns
        // coverPath.
        prompter.answerOpenFileName(coverPath);
        dialogs.expect("frmBookInfo", [=](QWidget *dialog) {
            setText(dialog, "edtBookname", title);
            setText(dialog, "edtSequence", sequence);
            setText(dialog, "edtSeqNumber", "5");
            child<QToolButton>(dialog, "btnOpenCover")->click();
            auto *authors = child<QTableWidget>(dialog, "grAutors");
            // Row 0 holds the only author. Minus removes that author and plus opens
            // frmAuthorSelect for the new one.
            authors->setCurrentCell(0, 0);
            child<QToolButton>(dialog, "btnGenreMinus")->click();
            child<QToolButton>(dialog, "btnGenrePlus")->click();
        });
        dialogs.expect("frmAuthorSelect", [=](QWidget *picker) {
            child<QPushButton>(picker, "btnNew")->click();
            setText(picker, "edFirstName", first);
            setText(picker, "edLastName", last);
            // As in the picker steps of BookCommandsTest, the new names are typed and then
            // LMDShapeButton1 is pressed before btnSelect.
            child<QPushButton>(picker, "LMDShapeButton1")->click();
            child<QPushButton>(picker, "btnSelect")->click();
        });
        // After the picker closes, the second frmBookInfo handler saves through LMDShapeButton9.
        dialogs.expect("frmBookInfo", [](QWidget *dialog) { child<QAction>(dialog, "LMDShapeButton9")->trigger(); });
        window->Command("MenuItem61")->trigger();
    }
};

TEST_P(BookInfoRoundTripTest, TheChangesReachTheRowsAndTheRebuiltFile)
{
    const RoundTrip trip = GetParam();
    const TestDocument document = trip.cp1251 ? TestDocument{"Мастер и маргарита", "Михаил", "Булгаков", "Старый цикл", 2, true}
                                              : TestDocument{"The quiet star", "John", "Smith", "Old cycle", 2, false};
    const QByteArray original = testFb2(document);
    startWithDocuments({original}, trip.mode);
    Library library;
    // The library holds this one book, so the largest bookid is its id.
    const qint64 id = scalar(library.connection, "select max(bookid) from book").toLongLong();
    // The file name is read before the edit, so mode 1 can show that the file was renamed and the
    // old one removed.
    const QString oldFile = bookValue(id, "filename");
    const QString coverPath = scratch.filePath("cover.png");
    QFile cover(coverPath);
    ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
    // The cover is written as a 120 by 180 PNG. The stored size is later checked against these
    // numbers, even though the format changes.
    cover.write(pngPicture(Qt::darkGreen, 120, 180));
    cover.close();

    const QString title = trip.cp1251 ? "белая гвардия" : "A BRAVE title";
    const QString sequence = trip.cp1251 ? "новый цикл" : "new-cycle";
    const QString first = trip.cp1251 ? "Анна" : "Anna";
    const QString last = trip.cp1251 ? "Ахматова" : "Bright";
    editInDialog(title, sequence, first, last, coverPath);
    ASSERT_TRUE(prompter.texts(testsupport::ScriptedPrompter::Kind::Error).isEmpty())
        << prompter.texts(testsupport::ScriptedPrompter::Kind::Error).join('\n').toStdString();

    // The rows.
    const QString storedTitle = trip.cp1251 ? "Белая Гвардия" : "A Brave Title";
    const QString storedSequence = trip.cp1251 ? "Новый Цикл" : "New-Cycle";
    EXPECT_EQ(bookValue(id, "bookname"), storedTitle);
    EXPECT_EQ(bookValue(id, "sequence"), storedSequence);
    EXPECT_EQ(bookValue(id, "seqnumber"), "5");
    // Only the new author remains in the author list, as "first last".
    EXPECT_EQ(bookValue(id, "autorlist"), first + ' ' + last);
    // The author made in the picker is made once and linked.
    EXPECT_EQ(lines(library.connection, "select count(*) from autor where lastname = :last", {{"last", last}}), Lines{"1"});
    EXPECT_EQ(lines(library.connection, "select count(*) from book_autor b, autor a where a.autorid = b.autorid "
                               "and b.bookid = :id and a.lastname = :last",
                    {{"id", id}, {"last", last}}),
              Lines{"1"});
    const QByteArray storedCover = scalarBytes(library.connection, "select coverpage from book where bookid = :id", {{"id", id}});
    // FF D8 is the JPEG start-of-image marker, so the PNG was converted before storing.
    EXPECT_TRUE(storedCover.startsWith("\xFF\xD8")) << "the cover is stored as JPEG";
    EXPECT_EQ(QImage::fromData(storedCover).size(), QSize(120, 180));

    // The rebuilt file, in its own encoding, reads back as the rows say.
    const QByteArray rebuilt = storedFb2(id);
    // The first line of the rebuilt file matches the original's first line. Trimming ignores a
    // differing line end.
    EXPECT_EQ(rebuilt.left(rebuilt.indexOf('\n')).trimmed(), original.left(original.indexOf('\n')));
    // The title must appear as bytes in the document's own encoding: windows-1251 for the Cyrillic
    // trip, UTF-8 otherwise.
    EXPECT_TRUE(rebuilt.contains(trip.cp1251 ? text::toCp1251(storedTitle) : storedTitle.toUtf8()));
    QTemporaryDir folder;
    QFile copy(folder.filePath("back.fb2"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(rebuilt);
    copy.close();
    // The rebuilt bytes are parsed from a temporary copy with the same reader that imports books,
    // so the check covers what a later import would see.
    Tbook back(copy.fileName());
    back.Parse();
    ASSERT_EQ(back.Status, Tbook::StatusParsed) << back.LastError.toStdString();
    EXPECT_EQ(back.BookTitle, storedTitle);
    EXPECT_EQ(back.SequenceName, storedSequence);
    EXPECT_EQ(back.SequenceNumber, "5");
    ASSERT_EQ(back.Authors.size(), 1);
    EXPECT_EQ(back.Authors.first().FirstName, first);
    EXPECT_EQ(back.Authors.first().LastName, last);
    // The parsed cover is Base64 text. Decoded, it must equal the bytes stored in the row.
    EXPECT_EQ(QByteArray::fromBase64(back.CoverData.toLatin1()), storedCover);

    // Bodies and the other picture, byte for byte (line ends aside).
    for (const auto &[start, end] : {std::pair<QByteArray, QByteArray>{"<body>", "</body>"},
                                     {"<body name=\"notes\">", "</body>"},
                                     {"<binary id=\"pic.png\"", "</binary>"}}) {
        const QByteArray kept = elementText(original, start, end);
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(elementText(rebuilt, start, end), kept) << start.toStdString();
    }

    // In file storage the save writes a new file: a new, all-lowercase .zip name, with the old
    // file deleted.
    if (trip.mode == 1) {
        const QString newFile = bookValue(id, "filename");
        EXPECT_NE(newFile, oldFile);
        EXPECT_FALSE(QFile::exists(mountFolder() + '/' + oldFile));
        EXPECT_TRUE(QFile::exists(mountFolder() + '/' + newFile));
        EXPECT_TRUE(newFile.endsWith(".zip"));
        EXPECT_EQ(newFile, newFile.toLower());
    } else {
        // Database storage keeps no file, so filename stays empty.
        EXPECT_EQ(bookValue(id, "filename"), QString());
    }
}

// The name lambda turns each trip's name into the test-name suffix, for example
// StorageAndEncoding/BookInfoRoundTripTest.FilesCp1251/3.
INSTANTIATE_TEST_SUITE_P(StorageAndEncoding, BookInfoRoundTripTest,
                         ::testing::Values(RoundTrip{"DatabaseUtf8", 0, false}, RoundTrip{"DatabaseCp1251", 0, true},
                                           RoundTrip{"FilesUtf8", 1, false}, RoundTrip{"FilesCp1251", 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditingTest, EscapeDiscardsTheChangesAndTheNextShowingReloads)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith", "Cycle", 3})}, 0);
    Library library;
    const qint64 id = scalar(library.connection, "select max(bookid) from book").toLongLong();
    // This snapshot of the stored book is compared after both showings to prove that nothing was
    // written.
    const QString before = bookState(id);
    dialogs.expect("frmBookInfo", [](QWidget *dialog) {
        setText(dialog, "edtBookname", "Changed");
        child<QToolButton>(dialog, "btnCancelSelect")->click();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape is sent after the title was changed and btnCancelSelect was clicked, so it must
        // close the dialog and drop the edit.
        QApplication::sendEvent(dialog, &escape);
    });
    QString shownTitle;
    QString shownDate;
    QString shownAuthor;
    // The second showing records what the editors hold, proving they were reloaded from the row
    // and not left with "Changed".
    dialogs.expect("frmBookInfo", [&](QWidget *dialog) {
        shownTitle = child<QLineEdit>(dialog, "edtBookname")->text();
        shownAuthor = child<QTableWidget>(dialog, "grAutors")->item(0, 0)->text();
        static_cast<QDialog *>(dialog)->reject();
    });
    window->Command("MenuItem61")->trigger();
    window->Command("MenuItem61")->trigger();
    EXPECT_EQ(bookState(id), before);
    EXPECT_EQ(shownTitle, "Plain");
    // An empty middle name still leaves the trailing space after the first name: "Smith, John ".
    EXPECT_EQ(shownAuthor, "Smith, John ");
}

TEST_F(EditingTest, ATransparentCoverIsStoredOnWhite)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 0);
    Library library;
    const qint64 id = scalar(library.connection, "select max(bookid) from book").toLongLong();
    // Clear on the left half, red on the right.
    QImage picture(40, 60, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Only the right half, x from 20 to 39, is painted red. The left half keeps full transparency.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            picture.setPixelColor(x, y, Qt::red);
    const QString coverPath = scratch.filePath("clear.png");
    ASSERT_TRUE(picture.save(coverPath, "PNG"));

    prompter.answerOpenFileName(coverPath);
    dialogs.expect("frmBookInfo", [](QWidget *dialog) {
        child<QToolButton>(dialog, "btnOpenCover")->click();
        child<QAction>(dialog, "LMDShapeButton9")->trigger();
    });
    window->Command("MenuItem61")->trigger();

    const QImage stored =
        QImage::fromData(scalarBytes(library.connection, "select coverpage from book where bookid = :id", {{"id", id}}), "JPG");
    ASSERT_EQ(stored.size(), picture.size());
    // Pixel (5, 30) is in the clear half. All three channels above 240 show it was composited onto
    // white rather than black.
    const QColor clear = stored.pixelColor(5, 30);
    EXPECT_GT(qMin(clear.red(), qMin(clear.green(), clear.blue())), 240) << clear.name().toStdString();
    const QColor red = stored.pixelColor(35, 30);
    // The limits leave room for JPEG's lossy colours while still requiring red.
    EXPECT_GT(red.red(), 200) << red.name().toStdString();
    EXPECT_LT(qMax(red.green(), red.blue()), 60) << red.name().toStdString();
}

TEST_F(EditingTest, ANameStillInItsCellEditorIsSavedWithTheBook)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 0);
    Library library;
    const qint64 id = scalar(library.connection, "select max(bookid) from book").toLongLong();
    // The first name is typed and committed; Save is pressed while the last name is still in its
    // editor, before Enter or Tab.
    const auto typeIntoNewRow = [](QWidget *dialog, const char *grid, const char *add, const QString &name) {
        child<QToolButton>(dialog, add)->click();
        auto *table = child<QTableWidget>(dialog, grid);
        // Column 1 receives the first name, Ivan, and is committed at once. The queries below
        // match on firstname = 'Ivan'.
        table->item(table->currentRow(), 1)->setText("Ivan");
        table->edit(table->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(table->currentIndex()));
        ASSERT_NE(editor, nullptr);
        // The text goes into the open editor without Enter or Tab, so it reaches the cell only if
        // saving commits the editor first.
        editor->setText(name);
    };
    dialogs.expect("frmBookInfo", [&](QWidget *dialog) {
        typeIntoNewRow(dialog, "grDocAuthor", "AdvToolButton3", "Maker");
        typeIntoNewRow(dialog, "grTranslator", "AdvToolButton1", "Tolmach");
        child<QAction>(dialog, "LMDShapeButton9")->trigger();
    });
    window->Command("MenuItem61")->trigger();

    // The translator's last name must come from the uncommitted editor text, Tolmach. The document
    // author below follows the same path.
    EXPECT_EQ(lines(library.connection, "select t.lastname from book_translate b, translate t "
                                        "where t.translateid = b.translateid and b.bookid = :id "
                                        "and t.firstname = 'Ivan'", {{"id", id}}),
              Lines{"Tolmach"});
    EXPECT_EQ(lines(library.connection, "select d.lastname from book_docautor b, docauthor d "
                                        "where d.docautorid = b.docautorid and b.bookid = :id "
                                        "and d.firstname = 'Ivan'", {{"id", id}}),
              Lines{"Maker"});
}

TEST(PersonFullName, JoinsTheNamesWithTheNickInParentheses)
{
    // The nick is appended in parentheses with no space before it, after the first and middle
    // names.
    EXPECT_EQ(PersonFullName(namedPerson("John", "Smith", "A", "Bob")),
              "Smith, John A(Bob)");
    // A nick made only of spaces adds nothing, not even empty parentheses.
    EXPECT_EQ(PersonFullName(namedPerson("John", "Smith", "A", "  ")),
              "Smith, John A");
}
