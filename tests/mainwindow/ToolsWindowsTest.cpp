/*
 * Tests for the main window's tool windows, run on the BookWindowTest fixture: the statistic
 * dialog, the database version message, the window that marks Latin letters in an author's name,
 * and the about box. Commands that open a modal dialog go through whileModal, which reads the
 * dialog from inside its own event loop and then closes it so the command returns. UrlCatcher
 * stands in for the desktop's "file" handler, so opening the read-me is recorded and nothing is
 * launched.
 */
#include "BookWindowFixture.h"

#include "core/Ufrmabout.h"
#include "mainwindow/UCheckValue.h"
#include "mainwindow/UfrmStatistic.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QUrl>

using Kind = testsupport::ScriptedPrompter::Kind;

namespace {

// Receives the URLs the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to the handler, in the order the program asked for them.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls a handler slot by its name, so the name "open" and the QUrl parameter
    // must match the string passed to setUrlHandler.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

class ToolsWindowsTest : public BookWindowTest
{
protected:
    // Runs the command and, once its modal dialog is up, reads what the test wants and closes it.
    void whileModal(const QString &command, const std::function<void(QWidget *)> &read)
    {
        // The timer is queued before the command runs, so it fires inside the modal dialog's event
        // loop; the command must open a modal dialog for the read to find one.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            read(dialog);
            // Closing ends the dialog's modal loop, which lets trigger() return to the test.
            dialog->close();
        });
        window->Command(command)->trigger();
    }
};

TEST_F(ToolsWindowsTest, StatisticCountsBooksAuthorsAndTheBooksEachUserReadAnewOnEveryShowing)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}, {"Эдем", "Станислав", "Лем"},
                    {"Пикник на обочине", "Аркадий", "Стругацкий"}});
    // This author has no books, so the author count is 3 (Лем, Стругацкий and this one), while the
    // book count stays 3.
    runOnLibrary("insert into autor (autorid, lastname, firstname) values (gen_id(gen_autor_id, 1), 'Безкнижный', 'Автор')");
    markRead("Солярис");

    QString books, authors;
    QStringList readers;
    const auto readStatistic = [&](QWidget *dialog) {
        books = dialog->findChild<QLabel *>("Label4")->text();
        authors = dialog->findChild<QLabel *>("Label5")->text();
        // Both columns are joined into one list, so one reader with one book gives {"owner", "1"}.
        readers = column(frmStatistic->qStatistic, "username") + column(frmStatistic->qStatistic, "cnt");
    };
    whileModal("Statistic2", readStatistic);
    EXPECT_EQ(books, "3");
    EXPECT_EQ(authors, "3"); // the author without books counts too
    EXPECT_EQ(readers, (QStringList{"owner", "1"}));

    markRead("Эдем");
    // The count rising from 1 to 2 shows the statistic query is run again on every showing.
    whileModal("Statistic2", readStatistic);
    EXPECT_EQ(readers, (QStringList{"owner", "2"}));
}

TEST_F(ToolsWindowsTest, AboutDatabaseShowsTheVersionRecordOrSaysItIsUnavailable)
{
    startWithBooks({{"Солярис", "Станислав", "Лем"}}, 1);
    window->Command("Aboutdatabase1")->trigger();
    ASSERT_EQ(prompter.texts(Kind::Information).size(), 1);
    const QString info = prompter.texts(Kind::Information).first();
    EXPECT_TRUE(info.startsWith("Database version: ")) << info.toStdString();
    // The message's lines are separated by CR LF.
    EXPECT_TRUE(info.contains("\r\nWork mode File system\r\nMount point ")) << info.toStdString();

    runOnLibrary("delete from verinfo");
    window->Command("Aboutdatabase1")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Information).last(), "Database version unaviable");
    // After the version is read, its query must be closed again.
    EXPECT_FALSE(DMLibrary->qGetVersion.isOpen()) << "the version record keeps no transaction busy";
}

TEST_F(ToolsWindowsTest, TheCharsetWindowColoursLatinLettersAndFollowsTheAuthorUntilClosed)
{
    startWithBooks({{"Солярис", "Станислав", "Лeм"}, {"Dune", "Frank", "Herbert"}});
    QAction *check = window->Command("miCheckNames");
    // Letters are coloured one by one: Л red, the Latin e blue, м red.
    clickRow(window->DBGridEh1, "lastname", QString::fromUtf8("Лeм")); // a Latin "e" among Cyrillic
    check->trigger();
    ASSERT_TRUE(frmCheckValue->isVisible());
    const QColor blue(0, 0, 255), red(255, 0, 0);
    EXPECT_EQ(frmCheckValue->Colours(true), (QList<QColor>{red, blue, red}));

    clickRow(window->DBGridEh1, "lastname", "Herbert");
    EXPECT_EQ(frmCheckValue->LastName(), "Herbert");
    // "Herbert" has seven letters, all Latin, so all seven are blue.
    EXPECT_EQ(frmCheckValue->Colours(true), QList<QColor>(7, blue));
    EXPECT_EQ(frmCheckValue->FirstName(), "Frank");

    frmCheckValue->close();
    // Closing the window also unchecks its menu action.
    EXPECT_FALSE(check->isChecked());
    clickRow(window->DBGridEh1, "lastname", QString::fromUtf8("Лeм"));
    EXPECT_EQ(frmCheckValue->LastName(), "Herbert"); // no longer followed
}

TEST_F(ToolsWindowsTest, AboutShowsTheVersionAndOpensTheReadMe)
{
    start();
    UrlCatcher catcher;
    // Redirects "file" URLs to the catcher for as long as the about box is shown.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QString version;
    whileModal("About2", [&](QWidget *) {
        version = frmAbout->VersionText();
        frmAbout->findChild<QToolButton *>("AdvToolButton2")->click();
    });
    // Removed before the expectations, so no handler is left pointing at the local catcher when it
    // goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(version.endsWith(" RC2"));
    // " RC2" alone is four characters, so a longer text means a version number comes before it.
    EXPECT_GT(version.size(), 4);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls.first().toLocalFile().endsWith("/readme.txt"));
}

#include "ToolsWindowsTest.moc"
