#pragma once
// One pass of the XML parser over an FB2 file that keeps only what the description reader looks
// at: the description, the first element of each name the reader searches for anywhere, and the
// binary elements that can be the cover. Bodies and other pictures go by without being stored,
// so a large book costs little more than the parser's own work.
#include "fb2/XmlElement.h"

#include <QString>

#include <memory>

namespace fb2 {

struct Fb2Scan
{
    // False when the file cannot be read or is not well-formed XML.
    bool ok = false;
    // Why it failed: the parser's message with the line and column, or the file error; ends with
    // a line break.
    QString errorReason;
    // The document element. Its kept children are its description elements and, lifted up to it
    // from wherever they stand, the other kept elements, all in document order; when the document
    // element is itself one of the searched names, it holds its whole tree.
    std::unique_ptr<XmlElement> root;
};

// The names whose first element anywhere in the document is kept with its subtree.
inline constexpr const char *kSearchedAnywhere[] = {"book-title", "annotation", "keywords",
                                                    "lang",       "src-lang",   "sequence"};

// Parses without network access, without loading a DTD or any external entity and without
// expanding entity references (a reference adds no text).
Fb2Scan scanFb2File(const QString &path);

} // namespace fb2
