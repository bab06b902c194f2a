#pragma once
// A text document whose lists take in and give up items without going over all their items
// each time, so that rich text with long numbered lists reads in linear time and a long list is
// deleted at once. It builds on Qt's private classes: on a Qt it was not checked on (the build
// defines no SHELVISTA_RICH_DOCUMENT), it is Qt's own document.
#include <QTextDocument>

namespace text {

#ifndef SHELVISTA_RICH_DOCUMENT
using RichDocument = QTextDocument;
#else
class RichDocument : public QTextDocument
{
public:
    explicit RichDocument(QObject *parent = nullptr);

protected:
    // Lists of this document's own kind; tables and frames as QTextDocument makes them.
    QTextObject *createObject(const QTextFormat &format) override;
};
#endif

} // namespace text
