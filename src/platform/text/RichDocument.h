#pragma once
// A text document whose lists take in and give up items without going over all their items
// each time, so that rich text with long numbered lists reads in linear time and a long list is
// deleted at once, and whose numbered lists can be drawn from their first number
// (ListStartProperty).
#include <QList>
#include <QPointer>
#include <QTextDocument>

class QTextList;

namespace text {

class RichDocument : public QTextDocument
{
public:
    explicit RichDocument(QObject *parent = nullptr);

    // Gives the document a layout that draws each numbered list from its first number, as Qt
    // 6.4's own does not (rich edits call it). A document that is only read and written is better
    // off with no layout at all: a layout lays the text out again at every change.
    void installLayout();

protected:
    // Lists of this document's own kind; tables and frames as QTextDocument makes them.
    QTextObject *createObject(const QTextFormat &format) override;

private:
    class Layout;

    QList<QPointer<QTextList>> m_lists; // those made so far; null once deleted
};

} // namespace text
