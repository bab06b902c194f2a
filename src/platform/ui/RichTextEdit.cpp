#include "platform/ui/RichTextEdit.h"

#include "platform/text/RichDocument.h"
#include "platform/text/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QMimeData>
#include <QTextDocumentWriter>

namespace ui {

namespace {

const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfMimeOther = QStringLiteral("application/rtf");
const QString OdfMime = QStringLiteral("application/vnd.oasis.opendocument.text");

// A selection copied as rich text, which gives it as HTML and OpenDocument text too, made when
// they are asked for: few programs that paste ask for them, and the HTML of a long list takes
// Qt's exporter a long time.
class RichMimeData : public QMimeData
{
public:
    QStringList formats() const override
    {
        return QMimeData::formats() + QStringList{QStringLiteral("text/html"), OdfMime};
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType != QLatin1String("text/html") && mimeType != OdfMime)
            return QMimeData::retrieveData(mimeType, type);
        text::RichDocument document;
        text::ReadRtf(data(RtfMime), document);
        if (mimeType != OdfMime)
            return document.toHtml();
        QBuffer odf;
        QTextDocumentWriter(&odf, "ODF").write(&document);
        return odf.data();
    }
};

} // namespace

RichTextEdit::RichTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    // QTextEdit sets these up on the document it makes for itself, not on one it is given.
    auto *document = new text::RichDocument(this);
    document->installLayout();
    document->documentLayout()->setPaintDevice(viewport());
    document->setDefaultFont(font());
    setDocument(document);
}

QByteArray RichTextEdit::ClipboardRtf(const QMimeData *data)
{
    return data->hasFormat(RtfMime) ? data->data(RtfMime) : data->data(RtfMimeOther);
}

QMimeData *RichTextEdit::createMimeDataFromSelection() const
{
    // Not QTextEdit's: it copies the selection into a document fragment first, whose lists take
    // in their items in quadratic time.
    auto *data = new RichMimeData;
    const QTextCursor selection = textCursor();
    data->setData(RtfMime, text::WriteSelectionRtf(selection));
    QString plain = selection.selectedText();
    plain.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
    data->setText(plain);
    return data;
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(RtfMime) || source->hasFormat(RtfMimeOther) || QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!acceptRichText() || (!source->hasFormat(RtfMime) && !source->hasFormat(RtfMimeOther))) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    text::InsertRtf(ClipboardRtf(source), cursor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace ui
