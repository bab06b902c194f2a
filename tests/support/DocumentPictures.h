#pragma once
// The pictures of a rich-text document, for tests that check what a document holds.
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

// The document's pictures in order.
inline QList<QTextImageFormat> documentPictures(const QTextDocument &document)
{
    QList<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat());
    return found;
}
