#pragma once
// A text document whose lists take in and give up items without going over all their items
// each time, so that rich text with long numbered lists reads in linear time and a long list is
// deleted at once, and whose numbered lists can be drawn from their first number
// (ListStartProperty). It builds on Qt's private classes: on a Qt it was not checked on (the
// build defines no SHELVISTA_RICH_DOCUMENT), it is Qt's own document, which draws every list
// from 1.
#include <QList>
#include <QPointer>
#include <QTextDocument>

class QTextList;

namespace text {

#ifdef SHELVISTA_RICH_DOCUMENT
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
#else
class RichDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

    // Qt's own layout is the one the document gets.
    void installLayout() {}
};
#endif

} // namespace text
