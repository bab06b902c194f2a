#include "platform/ui/RichTextEdit.h"

#include "platform/text/RichDocument.h"

#include <QAbstractTextDocumentLayout>

namespace ui {

RichTextEdit::RichTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    // QTextEdit sets these up on the document it makes for itself, not on one it is given.
    auto *document = new text::RichDocument(this);
    document->documentLayout()->setPaintDevice(viewport());
    document->setDefaultFont(font());
    setDocument(document);
}

} // namespace ui
