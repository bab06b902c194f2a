#pragma once
// A rich-text edit whose document is a text::RichDocument, so that the long lists ReadRtf puts
// into it read in linear time, and whose copy and paste go through the program's own RTF writer
// and reader, so that long lists are copied and pasted in linear time too.
#include <QTextEdit>

namespace ui {

class RichTextEdit : public QTextEdit
{
public:
    // The document is the edit's own child, drawn on its viewport in its font as QTextEdit's
    // own document is.
    explicit RichTextEdit(QWidget *parent = nullptr);

    // Rich text on the clipboard, as word processors put it there: text/rtf, else
    // application/rtf; empty when there is none.
    static QByteArray ClipboardRtf(const QMimeData *data);

protected:
    // The selection as rich text (text/rtf) and as plain text; as HTML and as an OpenDocument
    // text only when a program asks for them, made from the rich text.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // Rich text goes in at the cursor, in place of the selection; anything else as QTextEdit
    // puts it.
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace ui
