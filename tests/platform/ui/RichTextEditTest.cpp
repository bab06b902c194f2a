// The rich-text edit: its document is set up as QTextEdit sets up its own, an item put into or
// taken out of a list on screen changes the text through to the end of the list, so that the
// items whose numbers move are laid out and drawn again, as the edit's pixels show, lists are
// drawn from their first number, and copied and pasted as they are shown.
#include "platform/text/Rtf.h"
#include "platform/ui/RichTextEdit.h"
#include "support/DocumentBlocks.h"
#include "support/DrawnTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

TEST(RichTextEdit, SetsUpItsDocumentAsQTextEditSetsUpItsOwn)
{
    QWidget window;
    window.setFont(QFont("DejaVu Sans", 15));
    QTextEdit plain(&window);
    ui::RichTextEdit rich(&window);
    EXPECT_EQ(rich.document()->defaultFont(), plain.document()->defaultFont());
    EXPECT_EQ(rich.document()->documentLayout()->paintDevice(), rich.viewport());
    EXPECT_EQ(rich.document()->isUndoRedoEnabled(), plain.document()->isUndoRedoEnabled());
}

// "before", items 1 and 2 of a numbered list, the plain paragraph "loose", items 3 to 5, "after".
void buildList(QTextDocument &document)
{
    QTextCursor c(&document);
    c.insertText("before");
    c.insertBlock();
    QTextList *list = c.createList(QTextListFormat::ListDecimal);
    c.insertText("item 1");
    c.insertBlock();
    c.insertText("item 2");
    c.insertBlock(QTextBlockFormat());
    c.insertText("loose");
    for (const char *item : {"item 3", "item 4", "item 5"}) {
        c.insertBlock();
        list->add(c.block());
        c.insertText(item);
    }
    c.insertBlock(QTextBlockFormat());
    c.insertText("after");
}

struct ListChange
{
    const char *name;
    std::function<void(QTextDocument &)> change;
    const char *keptItem; // the last item whose number stays
    const char *lastNumber; // of "item 5" after the change
};

const ListChange listChanges[] = {
    {"an item begun after the first",
     [](QTextDocument &d) {
         QTextCursor c(blockOf(d, "item 1"));
         c.movePosition(QTextCursor::EndOfBlock);
         c.insertBlock();
     },
     "item 1", "6."},
    {"a plain paragraph in the middle made an item",
     [](QTextDocument &d) { blockOf(d, "item 1").textList()->add(blockOf(d, "loose")); }, "item 2", "6."},
    {"an item in the middle taken out of the list",
     [](QTextDocument &d) { blockOf(d, "item 2").textList()->remove(blockOf(d, "item 2")); }, "item 1", "4."},
    {"an item in the middle deleted with its text",
     [](QTextDocument &d) {
         QTextCursor c(blockOf(d, "item 3"));
         c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
         c.removeSelectedText();
     },
     "item 2", "4."},
};

TEST(RichTextEdit, AnItemPutIntoOrTakenOutOfAListChangesTheTextToTheEndOfTheList)
{
    for (const ListChange &c : listChanges) {
        SCOPED_TRACE(c.name);
        ui::RichTextEdit edit;
        edit.resize(300, 400);
        edit.show();
        QTextDocument &document = *edit.document();
        buildList(document);
        document.documentLayout()->blockBoundingRect(document.lastBlock()); // laid out to the end
        int from = INT_MAX;
        int to = 0;
        QObject::connect(&document, &QTextDocument::contentsChange, [&](int at, int, int added) {
            from = std::min(from, at);
            to = std::max(to, at + added);
        });
        c.change(document);
        const QTextBlock kept = blockOf(document, c.keptItem);
        const QTextBlock last = blockOf(document, "item 5");
        EXPECT_EQ(last.textList()->itemText(last), c.lastNumber);
        EXPECT_GE(to, last.position() + last.length()) << "the items after take new numbers";
#ifdef SHELVISTA_RICH_DOCUMENT // Qt's own document changes the whole list
        EXPECT_GE(from, kept.position() + kept.text().size()) << "the items before keep theirs";
#endif
    }
}

// The window's pixels as the screen holds them: what the edit has painted so far, the parts
// that changed since its last paint painted again.
QImage screenPixels(QWidget &window)
{
    QApplication::processEvents(); // the repaints asked for
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(RichTextEdit, AShownEditDrawsTheNewNumbersOfTheItemsAfterOneThatIsPutInOrTakenOut)
{
    for (const ListChange &c : listChanges) {
        SCOPED_TRACE(c.name);
        ui::RichTextEdit edit;
        edit.setCursorWidth(0); // no caret to blink between the two pictures
        edit.resize(300, 400);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        buildList(*edit.document());
        screenPixels(edit);
        c.change(*edit.document());
        const QImage shown = screenPixels(edit);
        // The whole edit painted anew, every number as the list now gives it.
        const QImage whole = edit.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole) << "the screen shows numbers the list no longer gives";
    }
}

// Each paragraph as its text, and for a list item its list's style, indent and first number and
// its place in the list.
QString listItems(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        if (const QTextList *list = block.textList()) {
            const QTextListFormat format = list->format();
            const int start = format.hasProperty(text::ListStartProperty) ? format.intProperty(text::ListStartProperty) : 1;
            line += QString(" [%1 %2 from %3, item %4]").arg(format.style()).arg(format.indent()).arg(start)
                        .arg(list->itemNumber(block));
        }
        lines.append(line);
    }
    return lines.join(" | ");
}

struct Copy
{
    const char *name;
    const char *from, *to; // the selection: from the start of one paragraph's text, to the end of another's
    int fromOffset, toOffset; // characters into them
    const char *pasted; // the paragraphs of "top", an empty line and "bottom" once it is pasted on the empty line
};

TEST(RichTextEdit, CopiesAndPastesListItemsAsTheyAreShownWithTheParagraphsAroundAsTheyWere)
{
    const Copy copies[] = {
        {"whole items with their marks", "three", "after", 0, 0,
         "top | three [-4 1 from 3, item 0] | four [-4 1 from 3, item 1] | inner [-5 2 from 1, item 0] | bottom"},
        {"part of one item", "three", "three", 1, 4, "top | hre [-4 1 from 3, item 0] | bottom"},
        {"from inside one item into the next", "three", "four", 2, 2,
         "top | ree [-4 1 from 3, item 0] | fo [-4 1 from 3, item 1] | bottom"},
    };
    for (const Copy &c : copies) {
        SCOPED_TRACE(c.name);
        ui::RichTextEdit source;
        QTextCursor build(source.document());
        build.insertText("before");
        build.insertBlock();
        QTextListFormat numbers;
        numbers.setStyle(QTextListFormat::ListDecimal);
        numbers.setProperty(text::ListStartProperty, 3);
        build.createList(numbers);
        build.insertText("three");
        build.insertBlock();
        build.insertText("four");
        build.insertBlock();
        QTextListFormat letters;
        letters.setStyle(QTextListFormat::ListLowerAlpha);
        letters.setIndent(2);
        build.createList(letters);
        build.insertText("inner");
        build.insertBlock(QTextBlockFormat());
        build.insertText("after");
        QTextCursor selection(source.document());
        selection.setPosition(blockOf(*source.document(), c.from).position() + c.fromOffset);
        selection.setPosition(blockOf(*source.document(), c.to).position() + c.toOffset, QTextCursor::KeepAnchor);
        source.setTextCursor(selection);
        source.copy();

        ui::RichTextEdit target;
        target.setPlainText("top\n\nbottom");
        QTextCursor line(target.document()->begin().next());
        target.setTextCursor(line);
        target.paste();
        EXPECT_EQ(listItems(*target.document()).toStdString(), c.pasted);
    }
    // Other programs find the copy as plain text, and as HTML when they ask for it.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), "ree\nfo");
    EXPECT_TRUE(copied->html().contains(">ree<")) << copied->html().toStdString();
}

TEST(RichTextEdit, DrawsTheNumbersOfAListFromItsStart)
{
#ifndef SHELVISTA_RICH_DOCUMENT
    GTEST_SKIP() << "Qt's own document draws every list from 1";
#endif
    const auto listFormat = [](QTextListFormat::Style style, int start) {
        QTextListFormat format;
        format.setStyle(style);
        format.setProperty(text::ListStartProperty, start);
        return format;
    };
    ui::RichTextEdit edit;
    QTextDocument &document = *edit.document();
    QTextCursor c(&document);
    c.insertText("three");
    QTextList *decimal = c.createList(listFormat(QTextListFormat::ListDecimal, 3));
    c.insertBlock();
    c.insertText("four");
    c.insertBlock();
    c.insertText("z");
    c.createList(listFormat(QTextListFormat::ListLowerAlpha, 26));
    c.insertBlock();
    c.insertText("aa");
    c.insertBlock();
    c.insertText("zero");
    c.createList(listFormat(QTextListFormat::ListDecimal, 0)); // no number before 1 is drawn
    QStringList numbers = DrawnTexts::of(document);
    numbers.removeIf([](const QString &text) { return !text.endsWith('.'); });
    EXPECT_EQ(numbers.join(' ').toStdString(), "3. 4. z. aa. 1.");
    // What is drawn leaves the lists as they were.
    EXPECT_EQ(decimal->count(), 2);
    EXPECT_EQ(decimal->itemNumber(blockOf(document, "four")), 1);
}

} // namespace
