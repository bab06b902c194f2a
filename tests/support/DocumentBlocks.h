#pragma once
// The paragraphs of a rich-text document found by their text, for tests that change them.
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

// The first paragraph whose text is the given text; an invalid block when there is none.
inline QTextBlock blockOf(QTextDocument &document, const QString &text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return block;
    }
    return {};
}
