#include "platform/text/RichDocument.h"

#include "platform/text/Rtf.h"

#include <QTextBlock>
#include <QTextList>

// Qt's private classes, used here alone: QTextBlockGroup::blockInserted and blockRemoved mark
// every item of a list as changed each time an item joins or leaves it, so that filling or
// emptying a list of n items costs n * n. The list below keeps the same sorted block list but
// marks only what the change can renumber.
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextdocumentlayout_p.h>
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

public:
    // The places before the first item that the list's numbering passes over: its start less one,
    // for a numbered list that starts after 1.
    int numbersBefore() const
    {
        const QTextListFormat f = format();
        const bool numbered = f.style() <= QTextListFormat::ListDecimal && f.style() >= QTextListFormat::ListUpperRoman;
        return numbered && f.hasProperty(ListStartProperty) ? std::max(f.intProperty(ListStartProperty) - 1, 0) : 0;
    }

    // Puts that many places before the first item, or takes them away again: QTextList::itemText
    // numbers an item by its place in the blocks.
    void padNumbers(int places)
    {
        QList<QTextBlock> &items = blocks();
        if (places > 0)
            items.insert(0, places, QTextBlock());
        else
            items.remove(0, -places);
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

// Qt's layout, whose drawing numbers the items of a list from its start. Qt 6.4 draws an item's
// number as QTextList::itemText gives it, which counts from 1 and cannot be overridden: while the
// text is drawn, each list that starts later has as many places before its first item.
class RichDocument::Layout : public QTextDocumentLayout
{
public:
    explicit Layout(RichDocument *document)
        : QTextDocumentLayout(document)
        , m_document(document)
    {
    }

    void draw(QPainter *painter, const PaintContext &context) override
    {
        QList<QPointer<QTextList>> &lists = m_document->m_lists;
        lists.removeIf([](const QPointer<QTextList> &list) { return list.isNull(); });
        QList<std::pair<RichList *, int>> padded;
        for (const QPointer<QTextList> &list : std::as_const(lists)) {
            auto *rich = static_cast<RichList *>(list.data());
            if (const int places = rich->numbersBefore(); places > 0) {
                rich->padNumbers(places);
                padded.append({rich, places});
            }
        }
        QTextDocumentLayout::draw(painter, context);
        for (const auto &[list, places] : std::as_const(padded))
            list->padNumbers(-places);
    }

private:
    RichDocument *m_document;
};

RichDocument::RichDocument(QObject *parent)
    : QTextDocument(parent)
{
}

void RichDocument::installLayout()
{
    setDocumentLayout(new Layout(this));
}

QTextObject *RichDocument::createObject(const QTextFormat &format)
{
    if (format.isListFormat()) {
        auto *list = new RichList(this);
        if (m_lists.size() == m_lists.capacity()) // the deleted ones go before the list grows
            m_lists.removeIf([](const QPointer<QTextList> &known) { return known.isNull(); });
        m_lists.append(list);
        return list;
    }
    return QTextDocument::createObject(format);
}

} // namespace text
