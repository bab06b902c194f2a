// The genre and author pickers and the cover controls, through the book-information dialog.
#include "EditingFixture.h"

#include "fb2/UBookRead.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "support/FindChild.h"
#include "support/LibraryConnection.h"
#include "support/SqlTestHelpers.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Returns the data set behind the named grid of the dialog, so a test can locate and read rows the
// way the grid holds them.
data::DataSet &gridRows(QWidget *dialog, const char *grid)
{
    return *child<ui::DataGrid>(dialog, grid)->dataSet();
}

// Triggers the dialog's LMDShapeButton9 action; the tests then find the edits in the library, so
// this action is what commits the dialog.
void save(QWidget *dialog)
{
    child<QAction>(dialog, "LMDShapeButton9")->trigger();
}

} // namespace

class PickersTest : public EditingTest
{
protected:
    // Opens a fresh library connection for each query and binds :id only when the SQL names it.
    // Each result row comes back as one string with its columns joined by "|", as the docinfo
    // check below shows.
    Lines query(const QString &sql, qint64 id = 0)
    {
        LibraryConnection library;
        return lines(library, sql, sql.contains(":id") ? QVariantMap{{"id", id}} : QVariantMap());
    }
    // The highest book id is taken to be the book that startWithDocuments just added; the single
    // result line is parsed as a number.
    qint64 lastBook() { return QString::fromStdString(query("select max(bookid) from book").front()).toLongLong(); }
};

TEST_F(PickersTest, AGenreChosenInThePickerReplacesTheRemovedOne)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 0);
    const qint64 id = lastBook();
    // The scripted dialogs come in this order: the book dialog, then the genre picker it opens,
    // then the book dialog again once the picker has closed.
    dialogs.expect("frmBookInfo", [](QWidget *dialog) {
        // With the first genre row current, btnAuthorMinus removes that genre and btnAuthorPlus
        // opens frmGenreSelect, as the next expected dialog shows.
        child<QTableWidget>(dialog, "grGenres")->setCurrentCell(0, 0);
        child<QToolButton>(dialog, "btnAuthorMinus")->click();
        child<QToolButton>(dialog, "btnAuthorPlus")->click();
    });
    dialogs.expect("frmGenreSelect", [](QWidget *picker) {
        ASSERT_TRUE(gridRows(picker, "GroupGrid").locate("GRGENREID", "detective"));
        // The group is located first, and flushPendingDetail on the genre grid's data set comes
        // before that grid is searched; only then is det_police looked for under the detective
        // group.
        gridRows(picker, "GenreGrid").flushPendingDetail();
        ASSERT_TRUE(gridRows(picker, "GenreGrid").locate("GENREID", "det_police"));
        child<QPushButton>(picker, "btnSelect")->click();
    });
    dialogs.expect("frmBookInfo", [](QWidget *dialog) {
        // The picked genre is shown by its display name in the first row, where the removed genre
        // used to be.
        EXPECT_EQ(child<QTableWidget>(dialog, "grGenres")->item(0, 0)->text(), "Полицейский Детектив");
        save(dialog);
    });
    window->Command("MenuItem61")->trigger();

    // Both the link table and the book's genrelist text name only the new genre, so the removed
    // genre left nothing behind.
    EXPECT_EQ(query("select genreid from book_genre where bookid = :id", id), Lines{"det_police"});
    EXPECT_EQ(bookValue(id, "genrelist"), "Полицейский Детектив");
}

TEST_F(PickersTest, TheAuthorPickerStartsOnTheBooksAuthorAndACancelledEditChangesNothing)
{
    startWithDocuments({testFb2({"First", "Anna", "Adams"}), testFb2({"Second", "John", "Smith"})}, 0);
    const Lines authors = query("select autorid, firstname, lastname from autor order by 1");
    int authorsShown = 0;
    // Here btnGenrePlus opens frmAuthorSelect, as the next expected dialog shows.
    dialogs.expect("frmBookInfo", [](QWidget *dialog) { child<QToolButton>(dialog, "btnGenrePlus")->click(); });
    dialogs.expect("frmAuthorSelect", [](QWidget *picker) {
        data::DataSet &rows = gridRows(picker, "DBGridEh1");
        // The picker opens on Smith because Smith's book is made current below, before the command
        // runs.
        EXPECT_EQ(rows.field("LASTNAME").toString(), "Smith");
        child<QPushButton>(picker, "btnEdit")->click();
        // While an edit is open, btnSelect stays disabled.
        EXPECT_FALSE(child<QPushButton>(picker, "btnSelect")->isEnabled());
        child<QLineEdit>(picker, "edLastName")->setText("Changed");
        // LMDShapeButton2 ends the edit and enables btnSelect again, yet the row still reads
        // Smith, so the typed last name never reached the row.
        child<QPushButton>(picker, "LMDShapeButton2")->click();
        EXPECT_TRUE(child<QPushButton>(picker, "btnSelect")->isEnabled());
        EXPECT_EQ(rows.field("LASTNAME").toString(), "Smith");
        // edtCancelSelect leaves the picker without choosing anyone.
        child<QPushButton>(picker, "edtCancelSelect")->click();
    });
    // Captures by reference so that the row count outlives the callback; it is read only after the
    // command returns, by which time this dialog has run.
    dialogs.expect("frmBookInfo", [&](QWidget *dialog) {
        authorsShown = child<QTableWidget>(dialog, "grAutors")->rowCount();
        // Rejecting the book dialog leaves the book as it was.
        static_cast<QDialog *>(dialog)->reject();
    });
    // Smith's book is current.
    clickRow(window->DBGridEh1, "lastname", "Smith");
    settle();
    window->Command("MenuItem61")->trigger();
    EXPECT_EQ(authorsShown, 1) << "a cancelled pick adds nobody";
    // The author table is compared with the copy taken before any dialog ran, so neither the
    // cancelled edit nor a new author shows up.
    EXPECT_EQ(query("select autorid, firstname, lastname from autor order by 1"), authors);
}

TEST_F(PickersTest, ADeletedCoverIsStoredAsNoneAndDocumentFieldsAreKept)
{
    startWithDocuments({testFb2({"Plain", "John", "Smith"})}, 1);
    const qint64 id = lastBook();
    // The date and the document fields are written straight into the library before the dialog
    // opens, so the dialog loads them and the save has to carry them through unchanged.
    runOnLibrary("update book set datevalue = '2003-05-01' where bookid = :id", {{"id", id}});
    runOnLibrary("update docinfo set path = 'c:/books', filename = 'plain.fb2', filedate = '2001-02-03' "
                 "where bookid = :id",
                 {{"id", id}});
    QString shownDate;
    dialogs.expect("frmBookInfo", [&](QWidget *dialog) {
        // The date is read as the dialog shows it: the stored 2003-05-01 appears as 01.05.2003,
        // day first.
        shownDate = child<QLineEdit>(dialog, "deBookDate")->text();
        // btnCancelSelect clears the cover before the save.
        child<QToolButton>(dialog, "btnCancelSelect")->click();
        save(dialog);
    });
    window->Command("MenuItem61")->trigger();

    EXPECT_EQ(shownDate, "01.05.2003");
    // The SQL boolean comes back as the text "true".
    EXPECT_EQ(query("select coverpage is null from book where bookid = :id", id), Lines{"true"});
    EXPECT_EQ(query("select datevalue from book where bookid = :id", id), Lines{"2003-05-01"});
    EXPECT_EQ(query("select path, filename, filedate from docinfo where bookid = :id", id),
              Lines{"c:/books|plain.fb2|2001-02-03"});
    // The document stored for the book no longer names cover.jpg but still holds pic.png, so only
    // the cover picture was dropped.
    const QByteArray rebuilt = storedFb2(id);
    EXPECT_FALSE(rebuilt.contains("cover.jpg"));
    EXPECT_TRUE(rebuilt.contains("pic.png"));
}
