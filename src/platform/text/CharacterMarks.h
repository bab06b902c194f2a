#pragma once
// Shows the character marks of rich text that have no look of their own: hidden text with a
// dotted underline and disabled text greyed, as word processors show them. Only the display
// changes; the document's formats stay as they are.
#include <QSyntaxHighlighter>

namespace text {

class CharacterMarks : public QSyntaxHighlighter
{
public:
    // Shows the marks of the document's text from now on; the document owns the object.
    explicit CharacterMarks(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace text
