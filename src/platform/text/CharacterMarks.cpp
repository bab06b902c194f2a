/*
 * Restyles, for display only, each fragment of a block whose format carries the hidden or disabled
 * text property, through QSyntaxHighlighter's overlay formats.
 */
#include "platform/text/CharacterMarks.h"

#include "platform/text/Rtf.h"

#include <QTextBlock>

namespace text {

CharacterMarks::CharacterMarks(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void CharacterMarks::highlightBlock(const QString &)
{
    const QTextBlock block = currentBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const bool hidden = format.boolProperty(HiddenTextProperty);
        const bool disabled = format.boolProperty(DisabledTextProperty);
        if (!hidden && !disabled)
            continue;
        QTextCharFormat look;
        if (hidden) {
            look.setUnderlineStyle(QTextCharFormat::DotLine);
            // The dotted underline takes the text's own colour when it has one, else grey.
            look.setUnderlineColor(format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor(Qt::gray));
        }
        if (disabled)
            look.setForeground(QColor(Qt::gray));
        // setFormat wants a position relative to the block, not the document.
        setFormat(fragment.position() - block.position(), fragment.length(), look);
    }
}

} // namespace text
