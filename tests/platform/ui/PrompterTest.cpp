/*
 * Exercises the two prompters behind ui::prompter(). The scripted one hands out queued answers in
 * the order they were given, records every prompt as a kind and a text, and fails the running test
 * when a prompt has no answer or an answer is never used; PrompterGuard installs it as the global
 * prompter for one scope. The Qt tests run a blocking prompter call while a polling timer finds
 * the modal box or dialog it opened, records what that shows and closes it. The fixture sets the
 * application's display name, which the tests expect as the box title, and restores it afterwards.
 */
#include "platform/ui/Prompter.h"
#include "platform/ui/QtPrompter.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::PrompterGuard;
using testsupport::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;

TEST(ScriptedPrompter, IsReachedThroughTheGlobalPrompterWhileInstalled)
{
    // The default global prompter is a QtPrompter; it is kept so the end of the test can check
    // that it comes back.
    ui::Prompter *const before = &ui::prompter();
    EXPECT_NE(dynamic_cast<ui::QtPrompter *>(before), nullptr);
    {
        ScriptedPrompter scripted;
        scripted.answerConfirm(true);
        scripted.answerConfirm(false);
        scripted.answerOpenFileName("/books/a.fb2");
        scripted.answerFolder("");
        // From here to the end of the block, ui::prompter() returns the scripted prompter.
        PrompterGuard guard(scripted);

        ui::Prompter &p = ui::prompter();
        EXPECT_EQ(&p, &scripted);
        p.warning("careful");
        EXPECT_TRUE(p.confirm("Delete?"));
        EXPECT_FALSE(p.confirm("Quit?"));
        p.error("failed hard");
        p.information("done");
        p.message("Nothing found");
        EXPECT_EQ(p.openFileName("Open book", "/books", "FB2 (*.fb2)"), "/books/a.fb2");
        EXPECT_EQ(p.folder("Choose folder", "/books"), "");

        // Every call is recorded in call order, including the ones that take no answer; for the
        // choosers the recorded text is the title, not the folder or filter.
        const std::vector<ScriptedPrompter::Shown> expected = {
            {Kind::Warning, "careful"},     {Kind::Confirmation, "Delete?"},
            {Kind::Confirmation, "Quit?"},  {Kind::Error, "failed hard"},
            {Kind::Information, "done"},    {Kind::Message, "Nothing found"},
            {Kind::OpenFile, "Open book"},  {Kind::Folder, "Choose folder"},
        };
        EXPECT_EQ(scripted.shown(), expected);
        EXPECT_EQ(scripted.texts(Kind::Confirmation), QStringList({"Delete?", "Quit?"}));
    }
    // The guard has been destroyed with its block, so the earlier prompter is global again.
    EXPECT_EQ(&ui::prompter(), before);
}

TEST(ScriptedPrompter, FailsTheTestInsteadOfBlockingOrPassingSilently)
{
    // The block must report exactly one nonfatal failure containing this text, while the
    // unanswered confirm still returns false.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            EXPECT_FALSE(p.confirm("Delete the book?", nullptr));
        },
        "confirmation asked without a scripted answer: \"Delete the book?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            EXPECT_EQ(p.saveFileName("Save as", "/tmp", "*.zip", nullptr), "");
        },
        "save-file chooser shown without a scripted answer");
    // An answer that is never used is reported when the prompter goes out of scope at the end of
    // the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.answerConfirm(true);
        },
        "scripted answers that nothing asked for");
}

// What the Qt prompter's box showed before the timer pressed one of its buttons.
struct SeenBox
{
    // These defaults are returned unchanged if the timer never finds a box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
};

class QtPrompterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_displayName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName("Shelvista test");
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(m_displayName); }

    // Runs the call while a timer waits for the modal box it opens, notes what the box shows and
    // presses the button.
    SeenBox pressing(QMessageBox::StandardButton button, const std::function<void()> &call)
    {
        SeenBox seen;
        QTimer timer;
        // The ticks are handled by the modal box's own event loop, because call() does not return
        // until the box is closed.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Until the box is shown, the active modal widget is null or is not a message box, so
            // the timer keeps polling.
            if (!box)
                return;
            // The timer stops first so that a later tick cannot act on the box that is closing.
            timer.stop();
            seen = {box->icon(), box->windowTitle(), box->text(), box->textFormat(),
                    box->standardButtons()};
            // When the box lacks the requested button, rejecting it still lets call() return, and
            // the test's checks on the buttons then fail.
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
        });
        // The timer must be started before call(), which blocks.
        timer.start();
        call();
        return seen;
    }

private:
    QString m_displayName;
};

TEST_F(QtPrompterTest, ConfirmAsksAQuestionAndReturnsTheAnswer)
{
    ui::QtPrompter qt;
    bool answer = false;
    const SeenBox yes = pressing(QMessageBox::Yes, [&] { answer = qt.confirm("Do you want to quit?", nullptr); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(yes.icon, QMessageBox::Question);
    EXPECT_EQ(yes.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(yes.title, "Shelvista test");
    EXPECT_EQ(yes.text, "Do you want to quit?");

    pressing(QMessageBox::No, [&] { answer = qt.confirm("Do you want to quit?", nullptr); });
    EXPECT_FALSE(answer);
}

TEST_F(QtPrompterTest, EachMessageKindHasItsIconAndAnOkButton)
{
    ui::QtPrompter qt;
    struct Case
    {
        // All four message functions share this signature, so one loop can call each of them.
        void (ui::QtPrompter::*show)(const QString &, QWidget *);
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {&ui::QtPrompter::warning, QMessageBox::Warning},
        {&ui::QtPrompter::error, QMessageBox::Critical},
        {&ui::QtPrompter::information, QMessageBox::Information},
        {&ui::QtPrompter::message, QMessageBox::NoIcon},
    };
    // The expected PlainText format means the markup and the ampersand appear literally rather
    // than being interpreted.
    const QString text = "<b>Книга</b> & co.fb2"; // outside text is shown as it stands
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.icon));
        const SeenBox seen = pressing(QMessageBox::Ok, [&] { (qt.*c.show)(text, nullptr); });
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok);
        EXPECT_EQ(seen.title, "Shelvista test");
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.format, Qt::PlainText);
    }
}

// A folder dialog asked to start in a folder that is not there ("Desktop" in a home without
// one) starts in the home folder and offers it, not the missing one.
TEST_F(QtPrompterTest, AFolderDialogWhoseStartFolderIsMissingStartsAtHome)
{
    QTemporaryDir home;
    // HOME points at an empty temporary folder that holds only "Books", so the home folder is
    // known and "Desktop" is missing; the old value is put back at the end.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QDir(home.path()).mkdir("Books");
    ui::QtPrompter qt;
    // The folder the dialog shows and the one it offers to choose.
    const auto shownFor = [&qt](const QString &start) {
        QStringList shown;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            // The dialog's current folder and its first selected entry are recorded, the entry
            // with cleanPath applied.
            shown << dialog->directory().absolutePath() << QDir::cleanPath(dialog->selectedFiles().value(0));
            // Rejecting the dialog makes folder() return an empty string, which the next check
            // expects.
            dialog->reject();
        });
        timer.start();
        EXPECT_EQ(qt.folder("Folder", start, nullptr), "");
        return shown;
    };
    const QString homePath = QDir(home.path()).absolutePath();
    // The missing "Desktop" falls back to home for both the shown folder and the offered one.
    EXPECT_EQ(shownFor(home.filePath("Desktop")), QStringList({homePath, homePath}));
    EXPECT_EQ(shownFor(home.filePath("Books")), QStringList({homePath + "/Books", homePath + "/Books"}));
    qputenv("HOME", oldHome);
}

} // namespace
