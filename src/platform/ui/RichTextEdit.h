#pragma once
// A rich-text edit whose document is a text::RichDocument, so that the long lists ReadRtf puts
// into it read in linear time.
#include <QTextEdit>

namespace ui {

class RichTextEdit : public QTextEdit
{
public:
    // The document is the edit's own child, drawn on its viewport in its font as QTextEdit's
    // own document is.
    explicit RichTextEdit(QWidget *parent = nullptr);
};

} // namespace ui
