// The RTF writer: a document goes out paragraph by paragraph, each run of text in a group of its
// own with its full character formatting, as a rich edit can read it back.
#include "platform/text/Cp1251.h"
#include "platform/text/Rtf.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QUrl>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace text {
namespace {

// Document pixels (96 dots per inch) to twips.
int twips(qreal pixels)
{
    return int(std::lround(pixels * 15.0));
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document)
        : m_document(document)
    {
        m_fonts.append(family(document.defaultFont().families().value(0, document.defaultFont().family())));
    }

    QByteArray run();

private:
    static QString family(const QString &name) { return name.isEmpty() ? QStringLiteral("Arial") : name; }
    int fontIndex(const QTextCharFormat &format);
    int colorIndex(const QColor &color);
    void writeParagraph(const QTextBlock &block);
    void writeList(const QTextBlock &block);
    void writeRun(const QTextCharFormat &format, const QString &text);
    void writePicture(const QTextImageFormat &format);
    void writeText(const QString &text, QByteArray &out) const;

    const QTextDocument &m_document;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QByteArray m_body;
};

QByteArray Writer::run()
{
    bool firstBlock = true;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock)
            m_body += "\\par\r\n";
        firstBlock = false;
        writeParagraph(block);
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
        // Font names go in the font's own code page, as a rich edit writes them.
        for (const char byte : toCp1251(m_fonts[i])) {
            if (byte == '\\' || byte == '{' || byte == '}' || byte == ';' || uchar(byte) >= 0x80)
                out += "\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
            else
                out += byte;
        }
        out += ";}";
    }
    out += "}\r\n";
    if (!m_colors.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                   + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1";
    out += m_body;
    out += "}\r\n";
    return out;
}

int Writer::fontIndex(const QTextCharFormat &format)
{
    const QString name = format.fontFamilies().toStringList().value(0);
    if (name.isEmpty())
        return 0;
    const int known = m_fonts.indexOf(name);
    if (known >= 0)
        return known;
    m_fonts.append(name);
    return int(m_fonts.size()) - 1;
}

int Writer::colorIndex(const QColor &color)
{
    const QColor opaque = color.toRgb();
    for (int i = 0; i < m_colors.size(); ++i)
        if (m_colors[i].rgb() == opaque.rgb())
            return i + 1;
    m_colors.append(opaque);
    return int(m_colors.size());
}

void Writer::writeParagraph(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    m_body += "\\pard";
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (align & Qt::AlignRight)
        m_body += "\\qr";
    else if (align & Qt::AlignJustify)
        m_body += "\\qj";
    const auto number = [this](const char *word, int value) {
        if (value != 0)
            m_body += word + QByteArray::number(value);
    };
    number("\\li", twips(f.leftMargin()));
    number("\\ri", twips(f.rightMargin()));
    number("\\fi", twips(f.textIndent()));
    number("\\sb", twips(f.topMargin()));
    number("\\sa", twips(f.bottomMargin()));
    switch (f.lineHeightType()) {
    case QTextBlockFormat::MinimumHeight:
        number("\\sl", twips(f.lineHeight()));
        m_body += "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        number("\\sl", -twips(f.lineHeight()));
        m_body += "\\slmult0";
        break;
    case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() != 100) {
            number("\\sl", int(std::lround(f.lineHeight() * 240.0 / 100.0)));
            m_body += "\\slmult1";
        }
        break;
    default:
        break;
    }
    if (block.textList())
        writeList(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        if (fragment.charFormat().isImageFormat()) {
            for (int n = 0; n < fragment.length(); ++n)
                writePicture(fragment.charFormat().toImageFormat());
        } else {
            writeRun(fragment.charFormat(), fragment.text());
        }
    }
}

void Writer::writeList(const QTextBlock &block)
{
    QTextList *list = block.textList();
    QByteArray kind;
    switch (list->format().style()) {
    case QTextListFormat::ListDecimal: kind = "\\pnlvlbody\\pndec"; break;
    case QTextListFormat::ListLowerAlpha: kind = "\\pnlvlbody\\pnlcltr"; break;
    case QTextListFormat::ListUpperAlpha: kind = "\\pnlvlbody\\pnucltr"; break;
    case QTextListFormat::ListLowerRoman: kind = "\\pnlvlbody\\pnlcrm"; break;
    case QTextListFormat::ListUpperRoman: kind = "\\pnlvlbody\\pnucrm"; break;
    default: kind = "\\pnlvlblt"; break;
    }
    m_body += "{\\pntext\\f0 ";
    if (kind == "\\pnlvlblt")
        m_body += "\\bullet";
    else
        writeText(list->itemText(block), m_body);
    m_body += "\\tab}{\\*\\pn" + kind + "\\pnf0\\pnindent0";
    m_body += kind == "\\pnlvlblt" ? "{\\pntxtb\\bullet}}" : "{\\pntxta.}}";
}

void Writer::writeRun(const QTextCharFormat &format, const QString &text)
{
    const QString link = format.isAnchor() ? format.anchorHref() : QString();
    if (!link.isEmpty()) {
        // A hyperlink is a field: its target in the instruction, its text as the result.
        QString target = link;
        target.replace('"', QLatin1String("%22"));
        m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
        writeText(target, m_body);
        m_body += "\"}}{\\fldrslt";
    }
    m_body += "{\\f" + QByteArray::number(fontIndex(format));
    qreal points = format.fontPointSize();
    if (points <= 0)
        points = m_document.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    m_body += "\\fs" + QByteArray::number(std::lround(points * 2));
    if (format.fontWeight() > QFont::Medium)
        m_body += "\\b";
    if (format.fontItalic())
        m_body += "\\i";
    if (format.fontUnderline())
        m_body += "\\ul";
    if (format.fontStrikeOut())
        m_body += "\\strike";
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        m_body += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        m_body += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_body += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_body += "\\sub";
    if (format.boolProperty(ProtectedTextProperty))
        m_body += "\\protect";
    m_body += ' ';
    writeText(text, m_body);
    m_body += '}';
    if (!link.isEmpty())
        m_body += "}}";
}

void Writer::writePicture(const QTextImageFormat &format)
{
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image = resource.value<QImage>();
    if (image.isNull() && resource.canConvert<QPixmap>())
        image = resource.value<QPixmap>().toImage();
    if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
        image.loadFromData(resource.toByteArray());
    if (image.isNull())
        return; // a picture the document cannot show has nothing to write
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const qreal width = format.width() > 0 ? format.width() : image.width();
    const qreal height = format.height() > 0 ? format.height() : image.height();
    m_body += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
              + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width))
              + "\\pichgoal" + QByteArray::number(twips(height)) + "\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128)
        m_body += hex.mid(at, 128) + "\r\n";
    m_body += '}';
}

void Writer::writeText(const QString &text, QByteArray &out) const
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            continue; // embedded objects and control characters have no text form here
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN (a signed 16-bit number) and one fallback character in code page 1251.
            out += "\\u" + QByteArray::number(int(short(u)));
            const QString one(c);
            if (!c.isSurrogate() && fitsCp1251(one))
                out += "\\'" + QByteArray::number(uchar(toCp1251(one).at(0)), 16).rightJustified(2, '0');
            else
                out += '?';
        }
    }
}

} // namespace

QByteArray WriteRtf(const QTextDocument &document)
{
    return Writer(document).run();
}

} // namespace text
