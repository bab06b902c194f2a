// The author commands driven as a user drives them in the main window: the author grid's double
// click and context menu, the details, synonym and link dialogs, the rich-text editor for the
// biography, and the owner's right that guards every change of synonyms and deletion.
#include "BookWindowFixture.h"

#include "database/UBaseWork.h"
#include "editing/AuthorCommands.h"
#include "editing/REMain.h"
#include "editing/UAuthorDetails.h"
#include "platform/text/Rtf.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/ImageView.h"
#include "support/LibraryConnection.h"
#include "support/ModalScript.h"
#include "support/SqlTestHelpers.h"

#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

// Draws an 8 by 6 solid blue image and encodes it in the named Qt format in memory, so tests get
// real picture bytes of a known size; a saved JPEG is later checked against that size.
QByteArray picture(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Stored photos are compared byte for byte with a fresh call of this, so a match shows the file's
// bytes reached the database as they were.
QByteArray pngPicture()
{
    return picture("PNG");
}

// PictureFormat judges by content: JPEG and PNG give lowercase names and anything else gives an
// empty string. A PNG cut to 40 bytes is refused too, so a valid header alone does not pass.
TEST(AuthorPhoto, OnlyJpegAndPngPicturesAreTaken)
{
    EXPECT_EQ(TfrmAuthorDetails::PictureFormat(picture("JPEG")), "jpeg");
    EXPECT_EQ(TfrmAuthorDetails::PictureFormat(picture("PNG")), "png");
    EXPECT_EQ(TfrmAuthorDetails::PictureFormat(picture("BMP")), "");
    EXPECT_EQ(TfrmAuthorDetails::PictureFormat(picture("PNG").left(40)), ""); // cut short
    EXPECT_EQ(TfrmAuthorDetails::PictureFormat("plain text"), "");
}

// Installs the author editing and points the global RichTextEditor at the fixture's own editor, so
// the biography button opens a window the script can drive.
class AuthorWindows : public BookWindowTest
{
protected:
    AuthorWindows()
    {
        InstallAuthorEditing();
        RichTextEditor = &editor;
    }
    // Reset because the editor it points at dies with the fixture, and no later test may reach it.
    ~AuthorWindows() override { RichTextEditor = nullptr; }

    // Ivanov wrote "Alone" alone and "Together" with Petrov; Petrov also wrote "Other".
    TFrmMain &startWithAuthors(int storageMode = 0)
    {
        // storageMode passes through to startWithBooks; with 1 the books are files under
        // mountFolder(), which the deletion test needs.
        TFrmMain &main = startWithBooks({{.title = "Alone", .firstName = "Ivan", .lastName = "Ivanov"},
                                         {.title = "Together", .firstName = "Ivan", .lastName = "Ivanov"},
                                         {.title = "Other", .firstName = "Petr", .lastName = "Petrov"}},
                                        storageMode);
        // Makes the author with last name Petrov a second author of "Together", so that book is
        // shared; the select relies on one such author row existing.
        runOnLibrary("insert into book_autor (bookid, autorid) select :book, autorid from autor"
                     " where lastname = 'Petrov'",
                     {{"book", bookId("Together")}});
        // The current user owns the library by default, so the guarded commands run; the owner
        // test takes this right away.
        App->CurrentUserOwner = 1;
        return main;
    }

    // Reads through a LibraryConnection of its own, not the window's datasets; rows are joined by
    // commas, columns appear joined by "|" as the expectations show, and no rows give an empty
    // string.
    QString query(const QString &sql, const QVariantMap &params = {})
    {
        LibraryConnection library;
        QStringList rows;
        for (const std::string &row : lines(library, sql, params))
            rows << QString::fromStdString(row);
        return rows.join(u',');
    }
    // Sorted last names of every author linked to the book, so a shared book gives two names and a
    // book linked twice to one author gives that name twice.
    QString authorOf(const QString &title)
    {
        return query("select a.lastname from autor a join book_autor l on l.autorid = a.autorid"
                     " join book b on b.bookid = l.bookid where b.bookname = :title order by 1",
                     {{"title", title}});
    }
    // settle() lets the window's pending refreshes run first, so the dataset shows what the
    // command left.
    QString authorsShown()
    {
        settle();
        return column(DMLibrary->qAuthors, "lastname").join(u',');
    }
    // The commands under test act on the current author, which the click sets.
    void chooseAuthor(const QString &lastName) { clickRow(window->DBGridEh1, "lastname", lastName); }
    // A missing button fails the test through ASSERT_NE, which returns only from this helper; the
    // calling script goes on.
    static void click(QWidget *dialog, const char *button)
    {
        QPushButton *found = dialog->findChild<QPushButton *>(button);
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }
    static void type(QWidget *dialog, const char *edit, const QString &text)
    {
        dialog->findChild<QLineEdit *>(edit)->setText(text);
    }

    TfrmREMain editor;
};

TEST_F(AuthorWindows, DoubleClickEditsNamesPhotoAndBiographyAndSavesThem)
{
    startWithAuthors();
    chooseAuthor("Ivanov");
    writeFile("photo.png", pngPicture());
    writeFile("notes.jpg", "these are no picture bytes");
    // Open-file answers are used in order: the first photo load gets the file holding no picture
    // and is refused, the second gets the PNG.
    prompter.answerOpenFileName(homePath("notes.jpg"));
    prompter.answerOpenFileName(homePath("photo.png"));

    // Each expect names a modal dialog by object name and runs its callback while that dialog is
    // open; dialogs must appear in the order given.
    testsupport::ModalScript script;
    script.expect("frmAuthorDetails", [&](QWidget *dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit *>("edtLastname")->text(), "Ivanov");
        type(dialog, "edtFirstname", QString::fromUtf8("Иван"));
        type(dialog, "edtLastname", QString::fromUtf8("Иванов"));
        type(dialog, "edtSurname", QString::fromUtf8("Петрович"));
        type(dialog, "edtEmail", "ivanov@example.org");
        auto *photo = dialog->findChild<ui::ImageView *>("ImageEn1");
        click(dialog, "LMDShapeButton3"); // no picture: refused
        EXPECT_FALSE(photo->hasImage());
        click(dialog, "LMDShapeButton3");
        EXPECT_TRUE(photo->hasImage());
        // The click blocks until the editor window closes; the check below shows the text saved
        // there came back into the dialog.
        click(dialog, "LMDShapeButton5"); // the biography in the rich-text editor
        EXPECT_EQ(dialog->findChild<QTextEdit *>("reBiography")->toPlainText(), QString::fromUtf8("Жизнь и труды"));
        click(dialog, "LMDShapeButton15");
    });
    script.expect("frmREMain", [](QWidget *window) {
        // The title is built from first, middle and last name as typed, before anything is saved.
        EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8("Иван Петрович Иванов: Biography/Information - ")))
            << window->windowTitle().toStdString();
        auto *edit = window->findChild<QTextEdit *>("Editor");
        edit->selectAll();
        edit->insertPlainText(QString::fromUtf8("Жизнь и труды")); // as typed: keyClicks knows no Cyrillic
        window->findChild<QAction *>("FileSaveItem")->trigger();
    });
    const QModelIndex cell = window->DBGridEh1->currentIndex();
    QTest::mouseDClick(window->DBGridEh1->viewport(), Qt::LeftButton, {},
                       window->DBGridEh1->visualRect(cell).center());
    EXPECT_EQ(script.seen(), (QStringList{"frmAuthorDetails", "frmREMain"}));
    EXPECT_EQ(prompter.texts(Kind::Error),
              QStringList{"The file is no JPEG or PNG picture:\n" + homePath("notes.jpg")});

    // Found again by the first name typed, since the last name changed too.
    const QString id = query("select autorid from autor where firstname = :first", {{"first", QString::fromUtf8("Иван")}});
    EXPECT_EQ(query("select lastname, midname, email from autor where autorid = :id", {{"id", id}}),
              QString::fromUtf8("Иванов|Петрович|ivanov@example.org"));
    LibraryConnection library;
    const std::optional<AuthorRecord> stored = LoadAuthor(library, id.toInt());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Photo, pngPicture()); // stored as the file holds it
    QTextDocument biography;
    // The biography is kept as RTF; reading it into a document checks the text, not the markup.
    text::ReadRtf(stored->Info, biography);
    EXPECT_EQ(biography.toPlainText(), QString::fromUtf8("Жизнь и труды"));
    // The list is read again and comes back to the same author, whom his new name moved down:
    // the grid and the book list follow him, not the author who took his row.
    EXPECT_EQ(authorsShown(), QString::fromUtf8("Petrov,Иванов"));
    EXPECT_EQ(DMLibrary->qAuthors.field("autorid").toString(), id);
    // Row 1 counts from 0: the renamed author now sorts after "Petrov".
    EXPECT_EQ(window->DBGridEh1->currentIndex().row(), 1);
    // The book list follows the same author and shows both his books, the shared one included.
    EXPECT_EQ(column(DMLibrary->qBooks, "bookname"), (QStringList{"Alone", "Together"}));
}

TEST_F(AuthorWindows, APhotoDeletedIsGoneOnlyOnceSaved)
{
    startWithAuthors();
    chooseAuthor("Petrov");
    const QString id = DMLibrary->qAuthors.field("autorid").toString();
    runOnLibrary("update autor set photo = :photo where autorid = :id", {{"id", id}, {"photo", pngPicture()}});
    // Given without extension; the JPEG is read back below under this name with ".jpg" added.
    const QString jpeg = homePath("saved");
    prompter.answerSaveFileName(jpeg);
    // One confirmation for the photo deletion in each of the two dialogs.
    prompter.answerConfirm(true);
    prompter.answerConfirm(true);
    testsupport::ModalScript script;
    // Deleted, then closed without saving: the stored photo stays.
    script.expect("frmAuthorDetails", [&](QWidget *dialog) {
        EXPECT_TRUE(dialog->findChild<ui::ImageView *>("ImageEn1")->hasImage());
        click(dialog, "LMDShapeButton4"); // saved to disk as JPEG
        // edtCancelSelect clears the view at once after confirmation, while the database keeps the
        // photo until a save.
        click(dialog, "edtCancelSelect");
        EXPECT_FALSE(dialog->findChild<ui::ImageView *>("ImageEn1")->hasImage());
        // Closed without LMDShapeButton15, so the deletion is dropped.
        dialog->close();
    });
    script.expect("frmAuthorDetails", [&](QWidget *dialog) {
        EXPECT_TRUE(dialog->findChild<ui::ImageView *>("ImageEn1")->hasImage());
        click(dialog, "edtCancelSelect");
        click(dialog, "LMDShapeButton15");
    });
    window->Command("miEditAuthorInfo")->trigger();
    EXPECT_EQ(query("select count(*) from autor where photo is not null and autorid = :id", {{"id", id}}), "1");
    const QString names = "select firstname, midname, lastname, nickname, email, homepage from autor"
                          " where autorid = :id";
    // Snapshot taken between the two dialogs, so the second save is shown to leave unedited fields
    // alone.
    const QString imported = query(names, {{"id", id}});
    window->Command("miEditAuthorInfo")->trigger();
    EXPECT_EQ(query("select count(*) from autor where photo is not null and autorid = :id", {{"id", id}}), "0");
    // The names and contacts were not edited: they keep what the import wrote, empty ones too.
    EXPECT_EQ(query(names, {{"id", id}}), imported);
    EXPECT_EQ(imported, "Petr||Petrov|||");
    EXPECT_EQ(prompter.texts(Kind::Confirmation), (QStringList{"Delete the autor's photo?", "Delete the autor's photo?"}));
    QImage written(jpeg + ".jpg", "JPEG");
    EXPECT_EQ(written.size(), QSize(8, 6));
}

// A second window (another connection) changes the photo and both texts while the dialog is
// open: a save of the names alone keeps what it wrote.
TEST_F(AuthorWindows, ASaveOfTheNamesKeepsThePhotoAndTextsThatASecondWindowChanged)
{
    startWithAuthors();
    chooseAuthor("Petrov");
    const QString id = DMLibrary->qAuthors.field("autorid").toString();
    // The dialog reads these on opening; a save that wrote back what it read would leave this RTF
    // instead of 'life' and 'works'.
    runOnLibrary("update autor set info = :text, bibliographi = :text where autorid = :id",
                 {{"id", id}, {"text", QByteArray("{\\rtf1 Old}")}});
    testsupport::ModalScript script;
    script.expect("frmAuthorDetails", [&](QWidget *dialog) {
        // Another connection changes the photo and both texts while the dialog is open.
        runOnLibrary("update autor set photo = :photo, info = 'life', bibliographi = 'works' where autorid = :id",
                     {{"id", id}, {"photo", pngPicture()}});
        type(dialog, "edtNick", "Pete");
        click(dialog, "LMDShapeButton15");
    });
    window->Command("miEditAuthorInfo")->trigger();
    EXPECT_EQ(script.seen(), QStringList{"frmAuthorDetails"});
    LibraryConnection library;
    const std::optional<AuthorRecord> stored = LoadAuthor(library, id.toInt());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->NickName, "Pete");
    EXPECT_EQ(stored->Photo, pngPicture());
    EXPECT_EQ(stored->Info, "life");
    EXPECT_EQ(stored->Bibliography, "works");
}

TEST_F(AuthorWindows, TheBibliographyComesFromAFileAndGoesToDiskAsRichText)
{
    startWithAuthors();
    chooseAuthor("Petrov");
    writeFile("works.txt", QString::fromUtf8("Избранное, 1999").toUtf8());
    prompter.answerOpenFileName(homePath("works.txt"));
    prompter.answerSaveFileName(homePath("works"));
    testsupport::ModalScript script;
    script.expect("frmAuthorDetails", [](QWidget *dialog) {
        EXPECT_TRUE(dialog->findChild<QTextEdit *>("reBibliography")->isReadOnly());
        // The UTF-8 text file becomes the dialog's bibliography, the only way to fill the
        // read-only box.
        click(dialog, "LMDShapeButton6"); // open from disk
        // The save answer has no extension; the file appears as works.rtf, holding the text as
        // RTF.
        click(dialog, "LMDShapeButton7"); // save to disk
        click(dialog, "LMDShapeButton15");
    });
    window->Command("miEditAuthorInfo")->trigger();
    QFile saved(homePath("works.rtf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QTextDocument fromDisk;
    text::ReadRtf(saved.readAll(), fromDisk);
    EXPECT_EQ(fromDisk.toPlainText(), QString::fromUtf8("Избранное, 1999"));
    LibraryConnection library;
    QTextDocument stored;
    text::ReadRtf(LoadAuthor(library, DMLibrary->qAuthors.field("autorid").toInt())->Bibliography, stored);
    EXPECT_EQ(stored.toPlainText(), QString::fromUtf8("Избранное, 1999"));
}

TEST_F(AuthorWindows, DeletingAnAuthorKeepsSharedBooksUnlessAskedAndDeletesTheFiles)
{
    // Storage mode 1 keeps each book as a file, so the deletion of a book's file can be seen.
    startWithAuthors(1);
    const QString alone = query("select filename from book where bookname = 'Alone'");
    ASSERT_TRUE(QFile::exists(mountFolder() + '/' + alone));
    chooseAuthor("Ivanov");
    prompter.answerConfirm(true);  // Delete the author?
    // Declined, the shared "Together" stays and only loses this author's link.
    prompter.answerConfirm(false); // not the books written with others
    window->Command("Deleteauthor1")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Confirmation),
              (QStringList{"Delete the author?", "Delete the books written in the co-authorship?"}));
    EXPECT_EQ(query("select bookname from book order by 1"), "Other,Together");
    EXPECT_EQ(authorOf("Together"), "Petrov");
    // The book with no other author went, and its file with it.
    EXPECT_FALSE(QFile::exists(mountFolder() + '/' + alone));
    EXPECT_EQ(authorsShown(), "Petrov");

    // Answered Yes, every book of the author goes, the shared ones too.
    chooseAuthor("Petrov");
    prompter.answerConfirm(true);
    prompter.answerConfirm(true);
    window->Command("Deleteauthor1")->trigger();
    // Both answers yes: "Together" goes as shared, "Other" as his own.
    EXPECT_EQ(query("select count(*) from book"), "0");
    EXPECT_EQ(authorsShown(), "");
}

TEST_F(AuthorWindows, AddAsSynonymLinksTheAuthorOntoTheChosenOneButNeverOntoHimself)
{
    startWithAuthors();
    chooseAuthor("Ivanov");
    testsupport::ModalScript script;
    script.expect("frmAutors", [&](QWidget *dialog) {
        auto *grid = dialog->findChild<ui::DataGrid *>("DBGridEh1");
        data::DataSet &rows = *grid->dataSet();
        EXPECT_EQ(rows.field("lastname").toString().trimmed(), "Ivanov");
        // recNo counts from 1 and model rows from 0, hence the minus one.
        const QModelIndex source = grid->model()->index(rows.recNo() - 1, 0);
        EXPECT_EQ(grid->cellDelegate()->look(source).background, QColor(Qt::red));
        click(dialog, "TeButton1"); // himself: refused, the dialog stays
        EXPECT_TRUE(dialog->isVisible());
        clickRow(grid, "lastname", "Petrov");
        EXPECT_FALSE(grid->cellDelegate()->look(grid->currentIndex()).background.isValid());
        click(dialog, "TeButton1");
    });
    window->Command("CustomItem6")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"Cannot link author onto itself"});
    // Every link of the source now points to the chosen author: "Together" had both, so it lists
    // "Petrov" twice, and the source's names stay as a synonym.
    EXPECT_EQ(authorOf("Alone"), "Petrov");
    EXPECT_EQ(authorOf("Together"), "Petrov,Petrov");
    EXPECT_EQ(query("select s.lastname, s.firstname, a.lastname from autor_synonims s"
                    " join autor a on a.autorid = s.autorid"),
              "Ivanov|Ivan|Petrov");
    EXPECT_EQ(authorsShown(), "Petrov");
}

TEST_F(AuthorWindows, ALinkThatFailsOrIsCancelledChangesNothing)
{
    startWithAuthors();
    chooseAuthor("Ivanov");
    testsupport::ModalScript script;
    script.expect("frmAutors", [](QWidget *dialog) { click(dialog, "TeButton2"); });
    window->Command("CustomItem6")->trigger();
    EXPECT_EQ(DMLibrary->qAuthors.field("lastname").toString().trimmed(), "Ivanov");

    // The source author cannot be deleted: the synonym and the moved links go back too.
    runOnLibrary("create exception no_delete 'authors stay'");
    // The exception must exist before the trigger that raises it; every delete from autor now
    // fails, so the link fails when it deletes the source author.
    runOnLibrary("create trigger autor_keep for autor before delete as begin exception no_delete; end");
    script.expect("frmAutors", [&](QWidget *dialog) {
        clickRow(dialog->findChild<ui::DataGrid *>("DBGridEh1"), "lastname", "Petrov");
        click(dialog, "TeButton1");
    });
    window->Command("CustomItem6")->trigger();
    ASSERT_EQ(prompter.texts(Kind::Error).size(), 1);
    // One error, its text starting with this line and followed by the database's message.
    EXPECT_TRUE(prompter.texts(Kind::Error).front().startsWith("Database connection failed\n"));
    // All the link did before the failure is undone: book links, synonym and author list.
    EXPECT_EQ(authorOf("Alone"), "Ivanov");
    EXPECT_EQ(authorOf("Together"), "Ivanov,Petrov");
    EXPECT_EQ(query("select count(*) from autor_synonims"), "0");
    EXPECT_EQ(authorsShown(), "Ivanov,Petrov");
    EXPECT_EQ(DMLibrary->qAuthors.field("lastname").toString().trimmed(), "Ivanov");
}

TEST_F(AuthorWindows, SynonymsAreListedAddedAndDeleted)
{
    startWithAuthors();
    chooseAuthor("Petrov");
    testsupport::ModalScript script;
    // The script is queued before the click because the click blocks until the modal dialog
    // closes; last and first are copied since the script keeps the callback.
    const auto addSynonym = [&](QWidget *synonyms, const QString &last, const QString &first) {
        script.expect("frmNewSynonim", [=](QWidget *dialog) {
            EXPECT_TRUE(dialog->findChild<QLineEdit *>("edtLastName")->text().isEmpty());
            type(dialog, "edtLastName", last);
            type(dialog, "edtFirstName", first);
            click(dialog, "TeButton1");
        });
        click(synonyms, "TeSpeedButton1");
    };
    script.expect("frmSynonims", [&](QWidget *dialog) {
        data::DataSet &authors = *dialog->findChild<ui::DataGrid *>("DBGridEh1")->dataSet();
        data::DataSet &synonyms = *dialog->findChild<ui::DataGrid *>("DBGridEh2")->dataSet();
        EXPECT_EQ(authors.field("lastname").toString().trimmed(), "Petrov");
        EXPECT_TRUE(synonyms.isEmpty());
        addSynonym(dialog, QString::fromUtf8("Петров"), QString::fromUtf8("Пётр"));
        addSynonym(dialog, "Petroff", "Peter");
        // Synonyms are listed in the order added, and the one added last becomes current.
        EXPECT_EQ(column(synonyms, "lastname"), (QStringList{QString::fromUtf8("Петров"), "Petroff"}));
        EXPECT_EQ(synonyms.field("lastname").toString().trimmed(), "Petroff");
        // TeSpeedButton2 deletes the current synonym, the one added last.
        click(dialog, "TeSpeedButton2");
        EXPECT_EQ(column(synonyms, "lastname"), QStringList{QString::fromUtf8("Петров")});
        click(dialog, "btnClose");
    });
    window->Command("CustomItem5")->trigger();
    EXPECT_EQ(query("select s.lastname, s.firstname, a.lastname from autor_synonims s"
                    " join autor a on a.autorid = s.autorid"),
              QString::fromUtf8("Петров|Пётр|Petrov"));
    EXPECT_EQ(DMLibrary->qAuthors.field("lastname").toString().trimmed(), "Petrov");

    // The Tools menu shows the author that "Edit synonyms..." was given last.
    chooseAuthor("Ivanov");
    script.expect("frmSynonims", [](QWidget *dialog) {
        EXPECT_EQ(dialog->findChild<ui::DataGrid *>("DBGridEh1")->dataSet()->field("lastname").toString().trimmed(),
                  "Petrov");
        dialog->close();
    });
    window->Command("CustomItem3")->trigger();
}

TEST_F(AuthorWindows, TheOwnerAloneChangesSynonymsAndDeletesAuthors)
{
    startWithAuthors();
    chooseAuthor("Ivanov");
    // Each expectation below counts std::size(guarded) messages, one per command.
    const char *guarded[] = {"Deleteauthor1", "CustomItem5", "CustomItem6", "CustomItem3"};

    // A guest is offered the login; declining ends the command silently.
    App->CurrentUserId = 0;
    App->CurrentUserOwner = 0;
    for (const char *command : guarded) {
        // A declined login ends the command without a warning.
        prompter.answerConfirm(false);
        window->Command(command)->trigger();
    }
    EXPECT_EQ(prompter.texts(Kind::Confirmation),
              QStringList(std::size(guarded), "You are not authorized. Wish you to login?"));
    EXPECT_TRUE(prompter.texts(Kind::Warning).isEmpty());

    // A user who is not the owner is refused; no dialog opens (the script would reject it).
    App->CurrentUserId = 5;
    App->CurrentUserOwner = 0;
    // Even with the right to edit, a user who is not the owner is refused these commands.
    App->CurrentUserCanEdit = 1;
    {
        // A script with no expectations rejects any dialog that opens while it exists.
        testsupport::ModalScript none;
        for (const char *command : guarded)
            window->Command(command)->trigger();
    }
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList(std::size(guarded), "You have not access rights to this operation"));
    EXPECT_EQ(authorsShown(), "Ivanov,Petrov");
    EXPECT_EQ(query("select count(*) from autor_synonims"), "0");

    // Everyone may open the details.
    testsupport::ModalScript details;
    details.expect("frmAuthorDetails", [](QWidget *dialog) { dialog->close(); });
    // The details command is not guarded, so it opens for a user who is not the owner.
    window->Command("miEditAuthorInfo")->trigger();
}

} // namespace
