#include "platform/text/RichDocument.h"

#include <QTextBlock>
#include <QTextList>

// Qt's private classes, used here alone: QTextBlockGroup::blockInserted marks every item of a
// list as changed each time an item joins it, so that filling a list of n items costs n * n.
// The list below keeps the same sorted block list but marks only what the new item can change.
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
        QList<QTextBlock> &blocks = static_cast<QTextBlockGroupPrivate *>(d_ptr.data())->blocks;
        blocks.insert(std::lower_bound(blocks.begin(), blocks.end(), block), block);
        const QTextBlock &last = blocks.constLast();
        const int from = block.position();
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
