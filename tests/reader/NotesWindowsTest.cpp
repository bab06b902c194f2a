// The notes, citations and grading windows as a user reaches them from the main window: the book
// menu, the toolbar and the "Notes:" and "Average:" labels of a book page; two users' entries,
// each user's own list with its delete, and grades with the average they give.
#include "ReaderWindowFixture.h"
#include "support/LibraryConnection.h"
#include "support/ModalScript.h"
#include "support/SqlTestHelpers.h"

#include "mainwindow/PLabel.h"
#include "reader/UNotes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QTest>

using Kind = testsupport::ScriptedPrompter::Kind;

namespace {

const QString Title = "Tom & Jerry <script>alert(1)</script>";
const QString Authors = "Hanna <b>William</b>";

// The page's text as a reader sees it: lines without their trailing blanks, empty lines dropped.
QString pageText(QWidget *dialog, const char *viewer = "HTMLViewer1")
{
    QStringList lines;
    for (const QString &line : dialog->findChild<QTextBrowser *>(viewer)->toPlainText().split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(u'\n');
}

// Whether the words are drawn bold on the page.
bool isBold(QWidget *dialog, const QString &words)
{
    QTextDocument *page = dialog->findChild<QTextBrowser *>("HTMLViewer1")->document();
    QTextCursor found = page->find(words);
    return !found.isNull() && found.charFormat().fontWeight() == QFont::Bold;
}

// Clicks a button of a window's toolbar.
void clickTool(QWidget *dialog, const char *name)
{
    QAction *action = dialog->findChild<QAction *>(name);
    ASSERT_NE(action, nullptr) << name;
    QWidget *button = dialog->findChild<QToolBar *>()->widgetForAction(action);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void click(QWidget *dialog, const char *name)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(name), Qt::LeftButton);
}

// Types the entry into the entry dialog and presses "Ok".
testsupport::ModalScript::Action typeEntry(const QString &text)
{
    return [text](QWidget *dialog) {
        auto *memo = dialog->findChild<QPlainTextEdit *>("suiMemo1");
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        memo->setFocus();
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lines[i]);
        }
        click(dialog, "suiButton1");
    };
}

} // namespace

class NotesWindowsTest : public ReaderWindowTest
{
protected:
    // The main window on one book with markup in its title and authors, a second user "reader",
    // and "owner" logged in.
    void startOnMarkedUpBook()
    {
        startWithBooks({{"Солярис", "Станислав", "Лем"}});
        runOnLibrary("update book set bookname = :title, autorlist = :authors", {{"title", Title}, {"authors", Authors}});
        runOnLibrary("insert into users (username, owner, pass, canedit) values ('reader', 0, '', 0)");
        BaseWork->ReopenBookQueries();
        settle();
        DMLibrary->qAuthors.first();
        settle();
        ASSERT_EQ(DMLibrary->qBooks.field("bookname").toString().trimmed(), Title);
        book = int(bookId(Title));
        App->CurrentUserOwner = 1;
    }

    void logIn(int userId, const QString &name)
    {
        App->CurrentUserId = userId;
        App->CurrentUserName = name;
        App->CurrentUserOwner = userId == 1 ? 1 : 0;
    }

    int reader()
    {
        LibraryConnection library;
        return scalar(library, "select userid from users where username = 'reader'").toInt();
    }

    // Opens the book grid's context menu on the Authors page and clicks the command in it.
    void fromBookMenu(const char *command)
    {
        QWidget *grid = window->BookPanel(0)->Grid->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), grid->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(grid, &event);
        ASSERT_TRUE(window->PopMenuBook->isVisible());
        QAction *item = window->Command(command);
        ASSERT_TRUE(item->isEnabled());
        QTest::mouseClick(window->PopMenuBook, Qt::LeftButton, {},
                          window->PopMenuBook->actionGeometry(item).center());
    }

    void fromToolbar(const char *button)
    {
        QAction *action = window->findChild<QAction *>(button);
        ASSERT_TRUE(action->isEnabled()) << button;
        QTest::mouseClick(window->TeToolBar1->widgetForAction(action), Qt::LeftButton);
    }

    void clickLabel(const char *label)
    {
        auto *link = window->BookPanel(0)->findChild<PLabel *>(label);
        ASSERT_NE(link, nullptr) << label;
        ASSERT_TRUE(link->isEnabled()) << label;
        QTest::mouseClick(link, Qt::LeftButton);
    }

    qint64 count(const QString &sql)
    {
        LibraryConnection library;
        return scalar(library, sql).toLongLong();
    }

    testsupport::ModalScript dialogs;
    int book = 0;
};

TEST_F(NotesWindowsTest, TwoUsersWriteNotesThatThePageShowsAndEachDeletesOnlyTheirOwn)
{
    startOnMarkedUpBook();
    const int readerUser = reader();

    // The owner opens the notes from the book menu and writes a note with markup in it.
    QString caption, emptyPage, pageAfterAdding, countWhileOpen;
    bool boldKept = false;
    dialogs.expect("frmNotes", [&](QWidget *notes) {
        caption = notes->windowTitle();
        emptyPage = pageText(notes);
        clickTool(notes, "ToolButton1");
        pageAfterAdding = pageText(notes);
        settle();
        countWhileOpen = window->BookPanel(0)->LblNotesCount->text();
        boldKept = isBold(notes, "Bold words");
        clickTool(notes, "ToolButton4");
    });
    dialogs.expect("frmNewNote", typeEntry("<b>Bold words</b> <img src=\"file:///etc/hostname\">and <a href=\"x\">more"));
    fromBookMenu("Viewnotes1");
    // The count beside the cover follows at once, while the window is still open, the list
    // still on the book.
    EXPECT_EQ(countWhileOpen, "1");
    settle();
    EXPECT_EQ(window->BookPanel(0)->LblNotesCount->text(), "1");
    EXPECT_EQ(DMLibrary->qBooks.field("bookid").toInt(), book);
    EXPECT_EQ(caption, "Notes-[" + Authors + '"' + Title + "\"]");
    EXPECT_TRUE(emptyPage.isEmpty()) << emptyPage.toStdString();
    EXPECT_TRUE(pageAfterAdding.startsWith("Bold words and more\nowner")) << pageAfterAdding.toStdString();
    EXPECT_TRUE(boldKept);
    EXPECT_FALSE(pageAfterAdding.contains("img"));

    // The reader opens them from the toolbar, adds one, and sees the own list: only the reader's.
    logIn(readerUser, "reader");
    QString bothNotes, pageAfterDelete;
    QStringList ownUsers;
    dialogs.expect("frmNotes", [&](QWidget *notes) {
        clickTool(notes, "ToolButton1");
        bothNotes = pageText(notes);
        clickTool(notes, "ToolButton2");
        pageAfterDelete = pageText(notes);
        notes->close();
    });
    dialogs.expect("frmNewNote", typeEntry("Reader's <i>note</i>"));
    dialogs.expect("frmViewOwnNotes", [&](QWidget *own) {
        ownUsers = column(DMLibrary->qOwnNotes, "USERNAME");
        clickTool(own, "ToolButton1");
        EXPECT_EQ(DMLibrary->qOwnNotes.recordCount(), 0);
        clickTool(own, "ToolButton3");
    });
    fromToolbar("TbNotes");
    EXPECT_TRUE(bothNotes.contains("Bold words and more\nowner")) << bothNotes.toStdString();
    EXPECT_TRUE(bothNotes.contains("Reader's note\nreader")) << bothNotes.toStdString();
    EXPECT_EQ(ownUsers, QStringList{"reader"});
    EXPECT_TRUE(pageAfterDelete.contains("Bold words")) << pageAfterDelete.toStdString();
    EXPECT_FALSE(pageAfterDelete.contains("Reader's note")) << pageAfterDelete.toStdString();
    EXPECT_EQ(count("select count(*) from notes"), 1);

    // The owner's own list holds every user's notes; "Notes:" on the book page opens the window.
    runOnLibrary("insert into notes (userid, bookid, notes, username) values (:reader, :book, 'Again', 'reader')",
                 {{"reader", readerUser}, {"book", book}});
    logIn(1, "owner");
    QStringList everyone;
    QString viewed;
    dialogs.expect("frmNotes", [&](QWidget *notes) {
        clickTool(notes, "ToolButton2");
        notes->close();
    });
    dialogs.expect("frmViewOwnNotes", [&](QWidget *own) {
        everyone = column(DMLibrary->qOwnNotes, "USERNAME");
        everyone.sort();
        DMLibrary->qOwnNotes.locate("USERNAME", "reader");
        EXPECT_FALSE(own->findChild<QWidget *>("pnEdit")->isVisible());
        clickTool(own, "ToolButton2");
        EXPECT_TRUE(own->findChild<QWidget *>("pnEdit")->isVisible());
        viewed = own->findChild<QPlainTextEdit *>("Memo1")->toPlainText();
        click(own, "suiButton1");
        EXPECT_FALSE(own->findChild<QWidget *>("pnEdit")->isVisible());
        own->close();
    });
    clickLabel("LblNotes");
    EXPECT_EQ(everyone, (QStringList{"owner", "reader"}));
    EXPECT_EQ(viewed, "Again");
    EXPECT_EQ(count("select count(*) from notes"), 2);
    settle();
    EXPECT_EQ(window->BookPanel(0)->LblNotesCount->text(), "2");
}

TEST_F(NotesWindowsTest, AGuestIsOfferedTheLoginBeforeWritingACitationAndTheCitationsStayApartFromTheNotes)
{
    startOnMarkedUpBook();
    logIn(0, "");
    prompter.answerConfirm(false);
    prompter.answerConfirm(true); // then the login is cancelled
    QString caption;
    dialogs.expect("frmCitates", [&](QWidget *citations) {
        caption = citations->windowTitle();
        clickTool(citations, "ToolButton1");
        clickTool(citations, "ToolButton1");
        // Once logged in the citation is written and shown.
        logIn(reader(), "reader");
        clickTool(citations, "ToolButton1");
        EXPECT_TRUE(pageText(citations).startsWith("Three lines here\nreader")) << pageText(citations).toStdString();
        clickTool(citations, "ToolButton2");
        clickTool(citations, "ToolButton4");
    });
    dialogs.expect("frmLogin", [](QWidget *login) { static_cast<QDialog *>(login)->reject(); });
    dialogs.expect("frmNewCitate", typeEntry("Three\nlines\nhere"));
    dialogs.expect("frmViewOwnCitate", [&](QWidget *own) {
        EXPECT_EQ(column(DMLibrary->qOwnCitate, "NOTES"), QStringList{"Three\r\nlines\r\nhere"});
        own->close();
    });
    fromToolbar("TeSpeedButton14");
    EXPECT_EQ(caption, "Citations-[" + Authors + '"' + Title + "\"]");
    EXPECT_EQ(prompter.texts(Kind::Confirmation),
              (QStringList{"You are not authorized. Wish you to login?", "You are not authorized. Wish you to login?"}));
    EXPECT_EQ(count("select count(*) from citate"), 1);
    EXPECT_EQ(count("select count(*) from notes"), 0);

    // An entry dialog cancelled stores nothing.
    dialogs.expect("frmNotes", [&](QWidget *notes) {
        clickTool(notes, "ToolButton1");
        EXPECT_TRUE(pageText(notes).isEmpty());
        notes->close();
    });
    dialogs.expect("frmNewNote", [](QWidget *entry) {
        QTest::keyClicks(entry->findChild<QPlainTextEdit *>("suiMemo1"), "never stored");
        click(entry, "suiButton2");
    });
    fromBookMenu("Viewnotes1");
    EXPECT_EQ(count("select count(*) from notes"), 0);
}

TEST_F(NotesWindowsTest, GradesFromOneToFiveGiveTheAverageShownOnTheBookPage)
{
    startOnMarkedUpBook();
    TBookPanel *panel = window->BookPanel(0);
    EXPECT_TRUE(panel->LblAverage->text().isEmpty());

    QString shownBook;
    bool maroonTitle = false;
    dialogs.expect("frmVote", [&](QWidget *vote) {
        shownBook = pageText(vote, "HTML1");
        QTextCursor title = vote->findChild<QTextBrowser *>("HTML1")->document()->find("Tom & Jerry");
        maroonTitle = !title.isNull() && title.charFormat().fontWeight() == QFont::Bold
                      && title.charFormat().foreground().color() == QColor("maroon");
        auto *grades = vote->findChild<QComboBox *>("cbVote");
        QStringList items;
        for (int i = 0; i < grades->count(); ++i)
            items << grades->itemText(i);
        EXPECT_EQ(items, (QStringList{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(grades->currentText(), "1");
        grades->setCurrentIndex(4);
        click(vote, "TeButton1");
    });
    clickLabel("LblAverageCaption");
    EXPECT_EQ(shownBook, Authors + "\n" + Title);
    EXPECT_TRUE(maroonTitle);
    settle();
    EXPECT_EQ(panel->LblAverage->text(), "5");

    // "Ok" at once gives the grade 1; the menu's Voting opens the same dialog.
    dialogs.expect("frmVote", [](QWidget *vote) { click(vote, "TeButton1"); });
    fromBookMenu("CustomItem12");
    settle();
    EXPECT_EQ(panel->LblAverage->text(), "3");

    // "Cancel" stores nothing, even with a grade chosen.
    dialogs.expect("frmVote", [](QWidget *vote) {
        vote->findChild<QComboBox *>("cbVote")->setCurrentIndex(2);
        click(vote, "TeButton2");
    });
    clickLabel("LblAverage");
    EXPECT_EQ(count("select count(*) from grade"), 2);
    EXPECT_EQ(count("select sum(point) from grade"), 6);
    settle();
    EXPECT_EQ(panel->LblAverage->text(), "3");
    EXPECT_EQ(DMLibrary->qBooks.recNo(), 1);
}
