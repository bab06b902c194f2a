#include "platform/text/RichDocument.h"

#include <QTextBlock>
#include <QTextList>

// Qt's private classes, used here alone: QTextBlockGroup::blockInserted and blockRemoved mark
// every item of a list as changed each time an item joins or leaves it, so that filling or
// emptying a list of n items costs n * n. The list below keeps the same sorted block list but
// marks only what the change can renumber.
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextobject_p.h>

#include <algorithm>

namespace text {

namespace {

class RichList : public QTextList
{
public:
    using QTextList::QTextList;

protected:
    // Keeps the block in the list's blocks in document order, as QTextBlockGroup does, and
    // marks as changed the text from the new item to the end of the list: the items after it
    // take new numbers, those before it keep theirs.
    void blockInserted(const QTextBlock &block) override
    {
        QList<QTextBlock> &items = blocks();
        items.insert(std::lower_bound(items.begin(), items.end(), block), block);
        markToEnd(block);
    }

    // Takes the block out as QTextBlockGroup does, the list deleting itself with its last item,
    // and marks as changed the items after it, which take new numbers.
    void blockRemoved(const QTextBlock &block) override
    {
        QList<QTextBlock> &items = blocks();
        const qsizetype at = items.indexOf(block);
        if (at >= 0)
            items.removeAt(at);
        if (items.isEmpty()) {
            QTextDocumentPrivate::get(document())->deleteObject(this);
            return;
        }
        if (at >= 0 && at < items.size())
            markToEnd(items.at(at));
    }

private:
    QList<QTextBlock> &blocks()
    {
        return static_cast<QTextBlockGroupPrivate *>(d_ptr.data())->blocks;
    }

    // Marks the text from the item to the end of the list's last item as changed.
    void markToEnd(const QTextBlock &item)
    {
        const QTextBlock &last = blocks().constLast();
        const int from = item.position();
        const int to = last.position() + last.length();
        QTextDocumentPrivate::get(document())->documentChange(from, to - from);
    }
};

} // namespace

RichDocument::RichDocument(QObject *parent)
    : QTextDocument(parent)
{
}

QTextObject *RichDocument::createObject(const QTextFormat &format)
{
    if (format.isListFormat())
        return new RichList(this);
    return QTextDocument::createObject(format);
}

} // namespace text
