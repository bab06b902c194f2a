#pragma once
// A text document whose lists take in new items in time that does not grow with the list, so
// that rich text with long numbered lists reads in linear time.
#include <QTextDocument>

namespace text {

class RichDocument : public QTextDocument
{
public:
    explicit RichDocument(QObject *parent = nullptr);

protected:
    // Lists of this document's own kind; tables and frames as QTextDocument makes them.
    QTextObject *createObject(const QTextFormat &format) override;
};

} // namespace text
