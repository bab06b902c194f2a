// The lists of a rich document number their items as those of Qt's own document do, whatever
// change brings an item in or takes it out.
#include "platform/text/RichDocument.h"
#include "support/DocumentBlocks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// "before", the numbered items 1 to 5 with a lettered item between 2 and 3, "after".
void buildLists(QTextDocument &document)
{
    // Both documents are built by these same cursor steps, so any difference in their numbering
    // comes from the document class alone.
    QTextCursor c(&document);
    c.insertText("before");
    c.insertBlock();
    // Each plain insertBlock after this copies the current block format, list included, so the
    // next paragraphs join the decimal list.
    QTextList *numbers = c.createList(QTextListFormat::ListDecimal);
    c.insertText("item 1");
    c.insertBlock();
    c.insertText("item 2");
    c.insertBlock();
    QTextListFormat letters;
    letters.setStyle(QTextListFormat::ListLowerAlpha);
    letters.setIndent(2);
    // createList takes "item 2a" out of the decimal list and into a new lettered list of its own,
    // two levels in.
    c.createList(letters);
    c.insertText("item 2a");
    c.insertBlock();
    // The paragraph after "item 2a" inherited the lettered list. Adding it to numbers moves it
    // back, so the decimal list resumes around the lettered item and counts this one as 3.
    numbers->add(c.block());
    c.insertText("item 3");
    for (const char *item : {"item 4", "item 5"}) {
        c.insertBlock();
        c.insertText(item);
    }
    // An empty block format holds no list, so "after" ends both lists.
    c.insertBlock(QTextBlockFormat());
    c.insertText("after");
}

// Each paragraph on a line as "text: list item-number item-text", the lists counted in document
// order.
std::string numbering(const QTextDocument &document)
{
    QStringList lines;
    std::map<const QTextList *, int> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        QString line = block.text() + ':';
        if (list) {
            // try_emplace keeps the ordinal a list got when it was first seen, so lists are
            // numbered by their first item in document order: the decimal list is 0 and the
            // lettered one 1.
            const int ordinal = lists.try_emplace(list, int(lists.size())).first->second;
            line += QString(" %1 %2").arg(ordinal).arg(list->itemNumber(block));
            line += ' ' + list->itemText(block);
        }
        lines.append(line);
    }
    return lines.join('\n').toStdString();
}

struct ListEdit
{
    const char *name;
    std::function<void(QTextDocument &)> edit;
    QStringList itemTexts; // of every paragraph, empty where it is no item
};

TEST(RichDocument, NumbersListItemsAsQtsDocumentDoes)
{
    // Ends the named paragraph and types "new" in a block that copies its format, so the new block
    // joins the same list.
    const auto typeAfter = [](QTextDocument &d, const QString &item) {
        QTextCursor c(blockOf(d, item));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertBlock();
        c.insertText("new");
    };
    const ListEdit edits[] = {
        {"as built", [](QTextDocument &) {}, {"", "1.", "2.", "a.", "3.", "4.", "5.", ""}},
        {"an item typed in the middle", [&](QTextDocument &d) { typeAfter(d, "item 3"); },
         {"", "1.", "2.", "a.", "3.", "4.", "5.", "6.", ""}},
        {"an item typed after the last", [&](QTextDocument &d) { typeAfter(d, "item 5"); },
         {"", "1.", "2.", "a.", "3.", "4.", "5.", "6.", ""}},
        {"an item typed before the first",
         [](QTextDocument &d) {
             // The cursor stands at the start of "item 1". Splitting after "new" leaves "new" in
             // the first item and moves "item 1" to a second one, so every number below shifts by
             // one.
             QTextCursor c(blockOf(d, "item 1"));
             c.insertText("new");
             c.insertBlock();
         },
         {"", "1.", "2.", "3.", "a.", "4.", "5.", "6.", ""}},
        {"the paragraph before made the first item",
         [](QTextDocument &d) { blockOf(d, "item 1").textList()->add(d.begin()); },
         {"1.", "2.", "3.", "a.", "4.", "5.", "6.", ""}},
        {"an item taken out of its list",
         [](QTextDocument &d) { blockOf(d, "item 3").textList()->remove(blockOf(d, "item 3")); },
         {"", "1.", "2.", "a.", "", "3.", "4.", ""}},
        {"an item deleted with its text",
         [](QTextDocument &d) {
             QTextCursor c(blockOf(d, "item 2"));
             c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         },
         {"", "1.", "a.", "2.", "3.", "4.", ""}},
        {"the only item of a list deleted, then put back by undo",
         [](QTextDocument &d) {
             // The selection runs from the start of "item 2a" to the start of the next paragraph.
             // Deleting it removes the lettered list's only item, and undo must bring back both
             // the list and its numbering.
             QTextCursor c(blockOf(d, "item 2a"));
             c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
             c.removeSelectedText();
             d.undo();
         },
         {"", "1.", "2.", "a.", "3.", "4.", "5.", ""}},
        {"an item moved into the other list",
         [](QTextDocument &d) { blockOf(d, "item 2a").textList()->add(blockOf(d, "item 4")); },
         {"", "1.", "2.", "a.", "3.", "b.", "4.", ""}},
        {"an item taken out, then put back by undo",
         [](QTextDocument &d) {
             blockOf(d, "item 2").textList()->remove(blockOf(d, "item 2"));
             d.undo();
         },
         {"", "1.", "2.", "a.", "3.", "4.", "5.", ""}},
        {"an item typed in the middle, undone and redone",
         [&](QTextDocument &d) {
             typeAfter(d, "item 1");
             d.undo();
             d.redo();
         },
         {"", "1.", "2.", "3.", "a.", "4.", "5.", "6.", ""}},
    };
    // A fresh pair of documents for each edit keeps one case's changes and undo history out of the
    // next.
    for (const ListEdit &e : edits) {
        SCOPED_TRACE(e.name);
        QTextDocument qts;
        text::RichDocument rich;
        for (QTextDocument *document : std::initializer_list<QTextDocument *>{&qts, &rich}) {
            buildLists(*document);
            e.edit(*document);
        }
        // Qt's own document is the reference for ordinals, item numbers and item texts. The fixed
        // itemTexts checked below also pin the expected numbers down on their own.
        EXPECT_EQ(numbering(rich), numbering(qts));
        QStringList itemTexts;
        for (QTextBlock block = rich.begin(); block.isValid(); block = block.next())
            itemTexts.append(block.textList() ? block.textList()->itemText(block) : QString());
        EXPECT_EQ(itemTexts.join(' ').toStdString(), e.itemTexts.join(' ').toStdString());
    }
}

} // namespace
