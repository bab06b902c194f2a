// The rich-text editor driven as a user drives it: an author's text goes in, is formatted and
// comes back on Save; closing asks about unsaved changes; files are opened, dropped and saved.
#include "editing/REMain.h"

#include "editing/EditorIcons.h"

#include "mainwindow/UUserInterface.h"
#include "platform/text/Rtf.h"
#include "support/DocumentPictures.h"
#include "support/ModalScript.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedPrompter;
using Answer = ui::Prompter::Answer;

// The RTF fixture used by the open, save-as, drop and new tests; its text begins with the Cyrillic
// name that the open test checks.
const QString Biography = QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/rtf/biography-cp1251.rtf");
// Whose text the editor is given.
const QString Whose = QStringLiteral("Leo Tolstoy: Biography/Information");

// Each test gets a fresh editor form, a scripted prompter that answers its questions, and a plain
// rich edit standing in for the author dialog's field.
class RichTextEditor : public ::testing::Test
{
protected:
    // The global ::RichTextEditor points at this test's form for the test's lifetime. Every test
    // starts with the author's text set to Old biography.
    RichTextEditor()
        : guard(prompter)
    {
        ::RichTextEditor = &editor;
        author.setPlainText("Old biography");
    }

    // Clears the global before the form member is destroyed, so nothing is left pointing at a dead
    // form.
    ~RichTextEditor() override { ::RichTextEditor = nullptr; }

    // Both helpers look children up by object name and return null when no child has that name.
    QTextEdit *Editor(QWidget *window) { return window->findChild<QTextEdit *>("Editor"); }
    QAction *Command(QWidget *window, const char *name) { return window->findChild<QAction *>(name); }

    // Replaces the editor's text as if typed.
    void Type(QWidget *window, const QString &text)
    {
        // keyClicks over a full selection replaces it, so the edit ends up holding only the given
        // text. The change goes through key handling, as a user's typing would.
        QTextEdit *edit = Editor(window);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    ScriptedPrompter prompter;
    // Built from the prompter. Members are built in declaration order, so the guard comes after
    // the prompter and is destroyed before it.
    testsupport::PrompterGuard guard;
    // The form under test; some tests show it directly, others reach it through EditRichText.
    TfrmREMain editor;
    QTextEdit author; // the author-details dialog's rich edit
};

TEST_F(RichTextEditor, saveHandsTheEditedTextBackToTheAuthorsEdit)
{
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        EXPECT_EQ(Editor(window)->toPlainText(), "Old biography");
        EXPECT_FALSE(Editor(window)->document()->isModified());
        // The title starts with the caller's name for the text, followed by " - ".
        EXPECT_TRUE(window->windowTitle().startsWith(Whose + " - ")) << window->windowTitle().toStdString();
        Type(window, "New biography");
        // Typing leaves the caret at the end with no selection, so the text is selected again
        // before it is made bold and centred.
        Editor(window)->selectAll();
        Command(window, "BoldButton")->trigger();
        Command(window, "CenterAlign")->trigger();
        Command(window, "FileSaveItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    EXPECT_EQ(author.toPlainText(), "New biography");
    // A cursor reports the format of the character before it, so moving one step reads the format
    // of the first letter.
    QTextCursor first(author.document());
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
    // The mask keeps only the horizontal bits, since the alignment may carry vertical ones as
    // well.
    EXPECT_EQ(author.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // A plain Save hands the text back without asking anything.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RichTextEditor, closingWithoutChangesAsksNothingAndKeepsTheText)
{
    testsupport::ModalScript script;
    // Leaving with the text unchanged asks no question and keeps the author's text.
    script.expect("frmREMain", [this](QWidget *window) { Command(window, "FileExitItem")->trigger(); });
    TUserInterface::EditRichText(&author, Whose);
    EXPECT_EQ(author.toPlainText(), "Old biography");
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RichTextEditor, closingWithChangesAsksAndYesTakesTheText)
{
    // The queued answer is given to the save question raised when the window closes.
    prompter.answerAsk(Answer::Yes);
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        Type(window, "Changed");
        // Closing the window itself, not only FileExitItem, has to ask about unsaved changes.
        window->close();
    });
    TUserInterface::EditRichText(&author, Whose);
    EXPECT_EQ(author.toPlainText(), "Changed");
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Question), QStringList{"Save changes to " + Whose + "?"});
}

TEST_F(RichTextEditor, noKeepsTheOldTextAndCancelKeepsTheEditorOpen)
{
    // Answers are used in the order they are queued: Cancel for the Escape, then No for the exit.
    prompter.answerAsk(Answer::Cancel);
    prompter.answerAsk(Answer::No);
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        Type(window, "Changed");
        // Escape closes the window, which asks the question; Cancel keeps the editor open with the
        // text still changed.
        QTest::keyClick(window, Qt::Key_Escape); // Cancel: still open
        EXPECT_TRUE(window->isVisible());
        Command(window, "FileExitItem")->trigger(); // No
        EXPECT_FALSE(window->isVisible());
    });
    TUserInterface::EditRichText(&author, Whose);
    // No discards the edit, so the author's text is the one from before.
    EXPECT_EQ(author.toPlainText(), "Old biography");
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Question).size(), 2);
}

TEST_F(RichTextEditor, aShorterTextSavedOverALongerOneLeavesNothingOfTheOld)
{
    // A 2000-character text replaced by "short": the save has to replace the whole old text, not
    // write over its start.
    author.setPlainText(QString(2000, 'x'));
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        Type(window, "short");
        Command(window, "FileSaveItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    EXPECT_EQ(author.toPlainText(), "short");
}

TEST_F(RichTextEditor, anInsertedPictureComesBackWithTheText)
{
    QTemporaryDir folder;
    QImage green(5, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(folder.filePath("green.png")));
    // The queued file name answers the file question that InsertPictureItem asks.
    prompter.answerOpenFileName(folder.filePath("green.png"));
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        // The caret goes to the end so the picture lands after the existing text.
        Editor(window)->moveCursor(QTextCursor::End);
        Command(window, "InsertPictureItem")->trigger();
        Command(window, "FileSaveItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    // In plain text a picture is a single object replacement character, U+FFFC.
    EXPECT_EQ(author.toPlainText(), "Old biography" + QString(QChar::ObjectReplacementCharacter));
    QTextCursor end(author.document());
    end.movePosition(QTextCursor::End);
    // A cursor at the end reports the format of the last character, the picture; its name is the
    // key of the image resource.
    const QString name = end.charFormat().toImageFormat().name();
    // The image found by that key has the file's 5×4 size and green colour, so it is the inserted
    // picture itself.
    const QImage back = author.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    EXPECT_EQ(back.size(), QSize(5, 4));
    EXPECT_EQ(back.pixelColor(2, 2), QColor(Qt::green));
}

// Puts the anchor at from and the caret at to; when from equals to, this only places the caret.
void Select(QTextEdit *edit, int from, int to)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

TEST_F(RichTextEditor, metafilesAndBitmapsAreInsertedAsPicturesWithTheirBytes)
{
    QTemporaryDir folder;
    // A placeable metafile two inches by one: its 22-byte header, then the metafile itself.
    QByteArray wmf("\xd7\xcd\xc6\x9a\x00\x00\x00\x00\x00\x00\xa0\x05\xd0\x02\xd0\x02\x00\x00\x00\x00\x00\x00", 22);
    wmf += QByteArray("\x01\x00\x09\x00\x00\x03\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00", 22);
    QFile metafile(folder.filePath("drawing.wmf"));
    // The write has to put down all 44 bytes before the file is used.
    ASSERT_TRUE(metafile.open(QIODevice::WriteOnly) && metafile.write(wmf) == wmf.size());
    metafile.close();
    QImage magenta(3, 2, QImage::Format_RGB32);
    magenta.fill(Qt::magenta);
    ASSERT_TRUE(magenta.save(folder.filePath("photo.bmp")));
    QFile bitmap(folder.filePath("photo.bmp"));
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    const QByteArray bmp = bitmap.readAll();
    // The two answers are used in order by the two InsertPictureItem commands: the metafile first,
    // then the bitmap.
    prompter.answerOpenFileName(folder.filePath("drawing.wmf"));
    prompter.answerOpenFileName(folder.filePath("photo.bmp"));
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        Editor(window)->moveCursor(QTextCursor::End);
        Command(window, "InsertPictureItem")->trigger();
        Command(window, "InsertPictureItem")->trigger();
        Command(window, "FileSaveItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    // Neither picture raised an error.
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Error), QStringList{});
    const QList<QTextImageFormat> found = documentPictures(*author.document());
    ASSERT_EQ(found.size(), 2);
    // The kind holds the RTF picture keyword, and the stored data is the metafile without its
    // placeable header.
    EXPECT_TRUE(found[0].property(text::PictureKindProperty).toByteArray().startsWith("\\wmetafile8"));
    EXPECT_EQ(found[0].property(text::PictureDataProperty).toByteArray(), wmf.mid(22));
    // Two inches by one at 96 pixels per inch gives 192 by 96.
    EXPECT_DOUBLE_EQ(found[0].width(), 192);
    EXPECT_DOUBLE_EQ(found[0].height(), 96);
    // The metafile cannot be drawn here: a box of its size stands for it.
    EXPECT_FALSE(author.document()->resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>().isNull());
    // The bitmap keeps everything after the BMP's 14-byte file header, and the image shown for it
    // still has the magenta pixels.
    EXPECT_EQ(found[1].property(text::PictureDataProperty).toByteArray(), bmp.mid(14));
    const QImage shown = author.document()->resource(QTextDocument::ImageResource, QUrl(found[1].name())).value<QImage>();
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(Qt::magenta));
}

TEST_F(RichTextEditor, hiddenAndDisabledTextAreMarkedShownAsWordProcessorsShowThemAndHandedBack)
{
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        QTextEdit *edit = Editor(window);
        // In "shown hidden greyed", "hidden" runs from 6 to 12 and "greyed" from 13 to 19.
        edit->setPlainText("shown hidden greyed");
        Select(edit, 6, 12);
        Command(window, "HiddenItem")->trigger();
        Select(edit, 13, 19);
        Command(window, "DisabledItem")->trigger();

        // Only the display shows the marks; the text's own formats stay as they were.
        const QList<QTextLayout::FormatRange> looks = edit->document()->begin().layout()->formats();
        // Returns an empty format when no range starts at that position, so a missing mark fails
        // the checks below.
        const auto lookAt = [&looks](int start) {
            for (const QTextLayout::FormatRange &range : looks)
                if (range.start == start)
                    return range.format;
            return QTextCharFormat();
        };
        // Hidden text is drawn with a dotted underline and disabled text in grey.
        EXPECT_EQ(lookAt(6).underlineStyle(), QTextCharFormat::DotLine);
        EXPECT_EQ(lookAt(13).foreground().color(), QColor(Qt::gray));
        EXPECT_FALSE(edit->document()->find("hidden").charFormat().fontUnderline());

        // The Format items follow the caret.
        Select(edit, 8, 8);
        EXPECT_TRUE(Command(window, "HiddenItem")->isChecked());
        EXPECT_FALSE(Command(window, "DisabledItem")->isChecked());
        Select(edit, 2, 2);
        EXPECT_FALSE(Command(window, "HiddenItem")->isChecked());
        Command(window, "FileSaveItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    // After the save the marks are properties on the author's text; a found word reports the
    // format of its last letter.
    EXPECT_TRUE(author.document()->find("hidden").charFormat().boolProperty(text::HiddenTextProperty));
    EXPECT_TRUE(author.document()->find("greyed").charFormat().boolProperty(text::DisabledTextProperty));
    // "greyed" carries only the disabled mark, and "shown" carries neither.
    EXPECT_FALSE(author.document()->find("greyed").charFormat().boolProperty(text::HiddenTextProperty));
    EXPECT_FALSE(author.document()->find("shown").charFormat().boolProperty(text::HiddenTextProperty));
}

TEST_F(RichTextEditor, textTypedAtTheEndOfALoadedBiographyTakesTheFormatOfTheTextBeforeIt)
{
    // Word ends a document with a paragraph mark in the default size after text in a smaller
    // one; a biography may end with a picture in the format of that text.
    const QByteArray endings[] = {"", "{\\pict\\wmetafile8\\picwgoal300\\pichgoal300 0102}"};
    // The test runs twice: once with the text ending plainly and once ending in a picture.
    for (const QByteArray &ending : endings) {
        // RTF font sizes are in half points, so \fs24 gives the final paragraph mark 12 points and
        // \fs16 gives the text 8 points. Each pass loads the author's document anew.
        text::ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\fs24{\\f0\\fs16 Biography." + ending + "}\\par }",
                      *author.document());
        // A new script is made for each pass, because each pass shows the editor once.
        testsupport::ModalScript script;
        script.expect("frmREMain", [this](QWidget *window) {
            Editor(window)->moveCursor(QTextCursor::End);
            QTest::keyClicks(Editor(window), " More");
            Command(window, "FileSaveItem")->trigger();
        });
        TUserInterface::EditRichText(&author, Whose);
        // Typing at the end must not start a second paragraph.
        EXPECT_EQ(author.document()->blockCount(), 1);
        const QTextCharFormat typed = author.document()->find("More").charFormat();
        // The typed word takes 8 points from the text before it, not the 12 of the paragraph mark.
        EXPECT_DOUBLE_EQ(typed.fontPointSize(), 8) << ending.constData();
        // With the picture ending, the typed text must not inherit the picture's data.
        EXPECT_FALSE(typed.hasProperty(text::PictureDataProperty));
    }
}

TEST_F(RichTextEditor, copiedTextIsPastedWithItsMarksAndPictures)
{
    editor.show();
    QTextEdit *edit = Editor(&editor);
    // \v marks "secret" as hidden text; the document reads "a secret" followed by the picture at
    // position 8.
    text::ReadRtf("{\\rtf1 a {\\v secret}{\\pict\\wmetafile8\\picwgoal300\\pichgoal300 0102}}", *edit->document());
    edit->selectAll();
    Command(&editor, "EditCopyItem")->trigger();
    edit->moveCursor(QTextCursor::End);
    Command(&editor, "EditPasteItem")->trigger();
    // There are two pictures: the original and the pasted copy, which keeps the same bytes.
    const QList<QTextImageFormat> found = documentPictures(*edit->document());
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[1].property(text::PictureDataProperty).toByteArray(), QByteArray("\x01\x02"));
    // Searching from 5 passes the first "secret" at 2 and lands on the pasted copy, which must
    // still be hidden.
    QTextCursor second = edit->document()->find("secret", 5);
    EXPECT_FALSE(second.isNull());
    EXPECT_TRUE(second.charFormat().boolProperty(text::HiddenTextProperty));
}

TEST_F(RichTextEditor, pasteSpecialKeepsTheMarksOfCopiedTextAndLeavesProtectedTextAlone)
{
    editor.show();
    QTextEdit *edit = Editor(&editor);
    text::ReadRtf("{\\rtf1 Name: {\\v secret}}", *edit->document());
    edit->selectAll();
    Command(&editor, "EditCopyItem")->trigger();
    edit->moveCursor(QTextCursor::End);
    {
        testsupport::ModalScript script;
        script.expect("PasteSpecialDialog", [](QWidget *dialog) {
            auto *choice = qobject_cast<QInputDialog *>(dialog);
            ASSERT_NE(choice, nullptr);
            // Formatted text is the first choice the dialog offers.
            EXPECT_EQ(choice->comboBoxItems().value(0), "Formatted text");
            choice->setTextValue("Formatted text");
            choice->accept();
        });
        Command(&editor, "EditPasteSpecialItem")->trigger();
    }
    ASSERT_EQ(edit->toPlainText(), "Name: secretName: secret");
    // Searching from 13 passes the first "secret" at 6 and finds the pasted one at 18, still
    // marked hidden.
    EXPECT_TRUE(edit->document()->find("secret", 13).charFormat().boolProperty(text::HiddenTextProperty));

    // "Name:" protected and selected: the paste is refused before anything is asked.
    Select(edit, 0, 5);
    Command(&editor, "ProtectedItem")->trigger();
    // Plain text on the clipboard gives something to paste.
    QGuiApplication::clipboard()->setText("x");
    bool asked = false;
    // A repeating zero-interval timer answers any paste-special dialog that opens and records that
    // it did, so the test cannot hang waiting on one.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        if (auto *choice = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            asked = true;
            choice->setTextValue("Unformatted text");
            choice->accept();
        }
    });
    answer.start();
    Command(&editor, "EditPasteSpecialItem")->trigger();
    answer.stop();
    EXPECT_FALSE(asked);
    // The paste was refused, so the text is as it was before.
    EXPECT_EQ(edit->toPlainText(), "Name: secretName: secret");
}

TEST_F(RichTextEditor, formatBarCommandsFormatTheSelection)
{
    editor.show();
    QTextEdit *edit = Editor(&editor);
    // In "alpha beta", 6 to 10 selects "beta".
    edit->setPlainText("alpha beta");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);

    Command(&editor, "ItalicButton")->trigger();
    Command(&editor, "UnderlineButton")->trigger();
    Command(&editor, "MaroonColor")->trigger();
    Command(&editor, "YellowBackground")->trigger();
    Command(&editor, "SuperscriptButton")->trigger();
    Command(&editor, "BulletsButton")->trigger();
    Command(&editor, "RightAlign")->trigger();

    QTextDocument back;
    // The document goes out to RTF and back, so the checks see only what a saved file keeps.
    text::ReadRtf(text::WriteRtf(*edit->document()), back);
    const QTextCursor beta = back.find("beta");
    EXPECT_TRUE(beta.charFormat().fontItalic());
    EXPECT_TRUE(beta.charFormat().fontUnderline());
    // Maroon is 128,0,0 and yellow is 255,255,0.
    EXPECT_EQ(beta.charFormat().foreground().color(), QColor(128, 0, 0));
    EXPECT_EQ(beta.charFormat().background().color(), QColor(255, 255, 0));
    EXPECT_EQ(beta.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_FALSE(back.find("alpha").charFormat().fontItalic());
    // Bullets turn the whole block into a list item; this text is a single block.
    ASSERT_NE(back.begin().textList(), nullptr);
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The tool bar follows the caret; the colour menu ticks the colour at the caret.
    edit->setTextCursor(cursor);
    EXPECT_TRUE(Command(&editor, "ItalicButton")->isChecked());
    EXPECT_TRUE(Command(&editor, "BulletsButton")->isChecked());
    QMenu *colors = editor.findChild<QMenu *>("ColorMenu");
    // Emitting aboutToShow makes the menu update its ticks without being opened.
    emit colors->aboutToShow();
    EXPECT_TRUE(Command(&editor, "MaroonColor")->isChecked());
    // Automatic removes the foreground property rather than setting a colour.
    Command(&editor, "AutomaticColor")->trigger();
    EXPECT_FALSE(edit->textCursor().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    // A second Bullets command turns the list off again.
    Command(&editor, "BulletsButton")->trigger();
    EXPECT_EQ(edit->document()->begin().textList(), nullptr);
}

TEST_F(RichTextEditor, protectedTextRefusesChangesAndStaysProtectedWhenSaved)
{
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        QTextEdit *edit = Editor(window);
        // "Name: Leo." has ten characters; 0 to 5 is "Name:".
        edit->setPlainText("Name: Leo.");
        QTextCursor name = edit->textCursor();
        name.setPosition(0);
        name.setPosition(5, QTextCursor::KeepAnchor); // "Name:"
        edit->setTextCursor(name);
        Command(window, "ProtectedItem")->trigger();
        EXPECT_TRUE(Command(window, "ProtectedItem")->isChecked());

        // Typing over a selection that holds protected text is refused.
        QTest::keyClicks(edit, "x"); // over the protected selection
        QTextCursor caret = edit->textCursor();
        // Caret at 3, between "m" and "e": the backspace, the delete and the typed letter would
        // each touch protected text and are all refused.
        caret.setPosition(3);
        edit->setTextCursor(caret);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "y"); // between two protected letters
        edit->selectAll();
        // Cutting everything would remove protected text, so the cut is refused too.
        Command(window, "EditCutItem")->trigger();
        EXPECT_EQ(edit->toPlainText(), "Name: Leo.");

        // Position 10 is the end, after the unprotected full stop, which the backspace removes.
        caret.setPosition(10);
        edit->setTextCursor(caret);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, " Tolstoy!");
        EXPECT_EQ(edit->toPlainText(), "Name: Leo Tolstoy!");
        Command(window, "FileSaveItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    QTextCursor first(author.document());
    first.movePosition(QTextCursor::NextCharacter);
    // After the save the first letter is still protected, and the newly typed text is not.
    EXPECT_TRUE(first.charFormat().boolProperty(text::ProtectedTextProperty));
    EXPECT_FALSE(author.document()->find("Tolstoy").charFormat().boolProperty(text::ProtectedTextProperty));
}

TEST_F(RichTextEditor, statusBarShowsTheCaretAndTheModifiedStateAndUndoNamesTheStep)
{
    editor.show();
    QTextEdit *edit = Editor(&editor);
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "cde");
    EXPECT_EQ(editor.findChild<QLabel *>("StatusPanel0")->text(), "Line:   2  Col:   4");
    EXPECT_EQ(editor.findChild<QLabel *>("StatusPanel1")->text(), "Modified");
    // The Undo item names the last step: typing, then delete.
    EXPECT_EQ(Command(&editor, "EditUndoItem")->text(), "&Undo typing");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(Command(&editor, "EditUndoItem")->text(), "&Undo delete");
    QTest::keyClicks(edit, "e");
    // Cut is disabled while nothing is selected.
    EXPECT_FALSE(Command(&editor, "EditCutItem")->isEnabled());

    edit->selectAll();
    EXPECT_TRUE(Command(&editor, "EditCutItem")->isEnabled());
    Command(&editor, "EditCutItem")->trigger();
    EXPECT_EQ(edit->toPlainText(), "");
    EXPECT_EQ(Command(&editor, "EditUndoItem")->text(), "&Undo cut");
    Command(&editor, "EditUndoItem")->trigger();
    EXPECT_EQ(edit->toPlainText(), "ab\ncde");
    EXPECT_EQ(Command(&editor, "EditRedoItem")->text(), "&Redo cut");
    // Paste is enabled because the clipboard now holds the cut text.
    EXPECT_TRUE(Command(&editor, "EditPasteItem")->isEnabled());
}

TEST_F(RichTextEditor, openReadsARichEditFileAndSaveAsRenamesTheDocument)
{
    QTemporaryDir folder;
    const QString saved = folder.filePath("copy.rtf");
    // Three answers are queued: the file to open, the save-as name, and No for the exit question
    // at the end.
    prompter.answerOpenFileName(Biography);
    prompter.answerSaveFileName(saved);
    prompter.answerAsk(Answer::No);
    editor.show();
    Command(&editor, "FileOpenItem")->trigger();
    EXPECT_EQ(editor.DocumentName, Biography);
    // The title names the opened file, while DocumentName keeps its full path.
    EXPECT_TRUE(editor.windowTitle().startsWith("biography-cp1251.rtf - "));
    EXPECT_TRUE(Editor(&editor)->toPlainText().startsWith(QString::fromUtf8("Лев Николаевич Толстой")));
    // A freshly opened file counts as unmodified.
    EXPECT_FALSE(Editor(&editor)->document()->isModified());

    Command(&editor, "FileSaveAsItem")->trigger();
    EXPECT_EQ(editor.DocumentName, saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument written;
    text::ReadRtf(file.readAll(), written);
    // The saved file, read back, holds the same text as the editor.
    EXPECT_EQ(written.toPlainText(), Editor(&editor)->toPlainText());

    // A later showing for a caller names the caller's text, and the save question uses it.
    editor.hide();
    testsupport::ModalScript script;
    script.expect("frmREMain", [this](QWidget *window) {
        // The form shows the caller's text, not the file it had open.
        EXPECT_EQ(Editor(window)->toPlainText(), "Old biography");
        Type(window, "x");
        Command(window, "FileExitItem")->trigger();
    });
    TUserInterface::EditRichText(&author, Whose);
    // The question names the caller's text, not the opened file.
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Question), QStringList{"Save changes to " + Whose + "?"});
}

TEST_F(RichTextEditor, saveSelectedWritesOnlyTheSelection)
{
    QTemporaryDir folder;
    const QString saved = folder.filePath("part.txt");
    prompter.answerSaveFileName(saved);
    editor.show();
    QTextEdit *edit = Editor(&editor);
    edit->setPlainText("keep this, not that");
    // Save Selected is disabled without a selection.
    EXPECT_FALSE(Command(&editor, "FileSaveSelectedItem")->isEnabled());
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    // 0 to 9 selects "keep this".
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    Command(&editor, "FileSaveSelectedItem")->trigger();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The .txt file holds exactly the selected characters.
    EXPECT_EQ(file.readAll(), "keep this");
}

TEST_F(RichTextEditor, droppingFilesOpensOnlyTheFirst)
{
    QTemporaryDir folder;
    const QString other = folder.filePath("other.txt");
    QFile write(other);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write("other file");
    write.close();
    editor.show();
    // The clipboard takes ownership of the mime data it is given.
    auto *drop = new QMimeData;
    // Two file URLs are offered, and only the first is opened.
    drop->setUrls({QUrl::fromLocalFile(Biography), QUrl::fromLocalFile(other)});
    QGuiApplication::clipboard()->setMimeData(drop);
    Editor(&editor)->paste(); // the editor takes pasted file names as it takes dropped ones
    EXPECT_EQ(editor.DocumentName, Biography);
    EXPECT_TRUE(Editor(&editor)->toPlainText().startsWith(QString::fromUtf8("Лев")));
}

TEST_F(RichTextEditor, findShowsWhatItCannotFindAndFindNextOnlyBeeps)
{
    editor.show();
    // "one" occurs at 0 and at 8.
    Editor(&editor)->setPlainText("one two one");
    Command(&editor, "EditFindItem")->trigger();
    QDialog *find = editor.findChild<QDialog *>("FindDialog");
    ASSERT_NE(find, nullptr);
    find->findChild<QLineEdit *>("FindText")->setText("one");
    // The Find Next button is picked by its label.
    for (QPushButton *button : find->findChildren<QPushButton *>())
        if (button->text() == "&Find Next")
            button->click();
    EXPECT_EQ(Editor(&editor)->textCursor().selectionStart(), 0);
    Command(&editor, "EditFindNextItem")->trigger();
    EXPECT_EQ(Editor(&editor)->textCursor().selectionStart(), 8);
    // After the match at 8 there is none further; the prompter shows nothing.
    Command(&editor, "EditFindNextItem")->trigger(); // nothing more: a beep, no box
    EXPECT_TRUE(prompter.shown().empty());

    find->findChild<QLineEdit *>("FindText")->setText("three");
    for (QPushButton *button : find->findChildren<QPushButton *>())
        if (button->text() == "&Find Next")
            button->click();
    // A search that finds nothing reports it in a warning that names the text.
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Warning), QStringList{"Text \"three\" not found."});
}

TEST_F(RichTextEditor, newAsksAboutChangesAndStartsAnUntitledDocument)
{
    // The open answer comes first; then Cancel and No are used in turn by the two New commands.
    prompter.answerOpenFileName(Biography);
    prompter.answerAsk(Answer::Cancel);
    prompter.answerAsk(Answer::No);
    editor.show();
    Command(&editor, "FileOpenItem")->trigger();
    // Typing marks the document modified, so New asks before discarding it.
    QTest::keyClicks(Editor(&editor), "x");
    Command(&editor, "FileNewItem")->trigger(); // Cancel
    EXPECT_EQ(editor.DocumentName, Biography);
    Command(&editor, "FileNewItem")->trigger(); // No
    EXPECT_EQ(editor.DocumentName, "Untitled");
    EXPECT_EQ(Editor(&editor)->toPlainText(), "");
    EXPECT_FALSE(Editor(&editor)->document()->isModified());
}

// Stands in for the desktop's web browser.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Records each URL it is asked to open instead of opening it.
    QList<QUrl> opened;
    // Q_INVOKABLE lets QDesktopServices call open by name through the meta-object.
    Q_INVOKABLE void open(const QUrl &url) { opened.append(url); }
};

TEST_F(RichTextEditor, aClickOnAWebLinkOpensItAndALocalFileLinkIsNotFollowed)
{
    LinkCatcher browser;
    // Both schemes go to the catcher, so following the file link would be recorded instead of run.
    QDesktopServices::setUrlHandler("https", &browser, "open");
    QDesktopServices::setUrlHandler("file", &browser, "open");
    editor.show();
    QTextEdit *edit = Editor(&editor);
    // The visible text is "Leo and shell": "Leo" covers 0 to 2 and "shell" 8 to 12.
    text::ReadRtf("{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/leo\"}}{\\fldrslt{Leo}}} and "
                  "{\\field{\\*\\fldinst{HYPERLINK \"file:///bin/sh\"}}{\\fldrslt{shell}}}}",
                  *edit->document());
    // Clicks 2 pixels right of the caret rectangle's centre, so the click lands on the character
    // that follows the position.
    const auto clickOn = [edit](int position) {
        QTextCursor at(edit->document());
        at.setPosition(position);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->cursorRect(at).center() + QPoint(2, 0));
    };
    // Position 1 is inside "Leo"; position 9 is inside "shell".
    clickOn(1);
    clickOn(9);
    // The handlers are removed before the catcher goes out of scope.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    // Only the web link was opened.
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("https://example.org/leo")});
}

// An icon theme of the test's own that has a few of the editor's icons, made the desktop's theme
// while it lives.
class IconTheme
{
public:
    // Saves the current search paths and theme name for the destructor to restore.
    explicit IconTheme(const QStringList &names)
        : searchPaths(QIcon::themeSearchPaths())
        , themeName(QIcon::themeName())
    {
        QDir(folder.path()).mkpath("Test/16x16/actions");
        QFile index(folder.filePath("Test/index.theme"));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        // The index declares one fixed 16-pixel directory of actions.
        index.write("[Icon Theme]\nName=Test\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        for (const QString &name : names) {
            // Each listed icon becomes a 16×16 dark cyan PNG under its name.
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            EXPECT_TRUE(image.save(folder.filePath("Test/16x16/actions/" + name + ".png")));
        }
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName("Test");
    }

    // Restores the theme that was in use before.
    ~IconTheme()
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }

private:
    // Declared first, so the folder exists before the constructor body uses it.
    QTemporaryDir folder;
    QStringList searchPaths;
    QString themeName;
};

TEST(EditorIcons, comeFromTheThemeByTheirStandardNamesAndAreDrawnWhereTheThemeHasNone)
{
    IconTheme theme({"edit-cut", "edit-copy-symbolic"});
    EXPECT_EQ(EditorIcon("edit-cut").name(), "edit-cut");
    // edit-copy falls back to the theme's symbolic variant.
    EXPECT_EQ(EditorIcon("edit-copy").name(), "edit-copy-symbolic");
    const QIcon drawn = EditorIcon("edit-paste");
    // With no theme icon the icon is drawn: it has no name but a real pixmap.
    EXPECT_EQ(drawn.name(), "");
    EXPECT_FALSE(drawn.pixmap(16, 16).isNull());
    // A name the editor does not know gives a null icon.
    EXPECT_TRUE(EditorIcon("no-such-command").isNull());
}

TEST(EditorIcons, eachDrawnPictureDiffersFromEveryOther)
{
    // An empty theme forces every icon to be drawn.
    IconTheme none(QStringList{});
    const char *names[] = {"document-new",          "document-open",          "document-save",
                           "document-print",        "edit-find",              "edit-cut",
                           "edit-copy",             "edit-paste",             "edit-undo",
                           "edit-redo",             "format-text-bold",       "format-text-italic",
                           "format-text-underline", "format-justify-left",    "format-justify-center",
                           "format-justify-right",  "format-list-unordered",  "format-text-superscript",
                           "format-text-subscript"};
    QList<QImage> pictures;
    for (const char *name : names) {
        const QIcon icon = EditorIcon(QString::fromLatin1(name));
        ASSERT_EQ(icon.name(), "") << name << " is not drawn";
        pictures.append(icon.pixmap(16, 16).toImage());
        ASSERT_FALSE(pictures.last().isNull()) << name;
        // Each new picture is compared with every earlier one; other + 1 < size stops before the
        // new picture itself.
        for (qsizetype other = 0; other + 1 < pictures.size(); ++other)
            EXPECT_TRUE(pictures.last() != pictures[other]) << name << " looks like " << names[other];
    }
}

TEST_F(RichTextEditor, eachBarCommandShowsTheIconOfWhatItDoes)
{
    // The theme supplies six of the bar's icons.
    IconTheme theme({"edit-cut", "edit-paste", "edit-copy", "document-save", "format-text-bold",
                     "format-justify-right"});
    editor.show();
    const std::pair<const char *, const char *> themed[] = {
        {"EditCutItem", "edit-cut"},         {"EditPasteItem", "edit-paste"},
        {"EditCopyItem", "edit-copy"},       {"FileSaveItem", "document-save"},
        {"BoldButton", "format-text-bold"}, {"RightAlign", "format-justify-right"},
    };
    // Each themed command shows the theme icon with its standard name.
    for (const auto &[command, icon] : themed)
        EXPECT_EQ(Command(&editor, command)->icon().name(), icon) << command;

    // What the theme lacks is drawn, each command a picture of its own.
    const char *drawn[] = {"FileNewItem",   "FileOpenItem",    "FilePrintItem", "EditFindItem",
                           "EditUndoItem",  "EditRedoItem",    "ItalicButton",  "UnderlineButton",
                           "LeftAlign",     "CenterAlign",     "BulletsButton", "SuperscriptButton",
                           "SubscriptButton"};
    QList<QImage> pictures;
    for (const char *command : drawn) {
        // Each drawn picture is compared with all the ones drawn before it.
        const QImage picture = Command(&editor, command)->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(picture.isNull()) << command;
        EXPECT_FALSE(pictures.contains(picture)) << command << " looks like another command";
        pictures.append(picture);
    }
}

TEST(CommandLineDocument, isTheFirstArgumentWhenItNamesAnExistingFile)
{
    QTemporaryDir folder;
    // An existing file as the first argument is returned as an absolute path.
    EXPECT_EQ(CommandLineDocument({"shelvista", Biography}), QFileInfo(Biography).absoluteFilePath());
    // A name with no file behind it, a directory and no argument at all each give an empty string.
    EXPECT_EQ(CommandLineDocument({"shelvista", folder.filePath("missing.rtf")}), "");
    EXPECT_EQ(CommandLineDocument({"shelvista", folder.path()}), "");
    EXPECT_EQ(CommandLineDocument({"shelvista"}), "");
    // "--" as the first argument gives nothing, even with a file after it.
    EXPECT_EQ(CommandLineDocument({"shelvista", "--", Biography}), "");
}

} // namespace

#include "RichTextEditorTest.moc"
