// Pictures in rich text: what Qt can draw of them, the box shown for the rest, and the picture a
// file holds.
#include "platform/text/Rtf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace text {
namespace {

// A box is drawn at most this many pixels wide and high; the document scales it to the
// picture's size.
constexpr int MaxBoxSide = 512;
// A picture that says nothing of its size is shown an inch wide and high.
constexpr qreal DefaultSide = 96;

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

qint32 i32(const QByteArray &bytes, qsizetype at)
{
    return qint32(u32(bytes, at));
}

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

qint16 i16(const QByteArray &bytes, qsizetype at)
{
    return qint16(u16(bytes, at));
}

bool hasWord(const QByteArray &kind, const char *word)
{
    return kind.contains(QByteArray("\\") + word);
}

// A device-independent bitmap (a BMP file without its 14-byte file header) as a BMP file.
QByteArray bmpFromDib(const QByteArray &dib)
{
    const quint32 headerSize = u32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    const bool core = headerSize == 12;
    const int bitCount = core ? u16(dib, 10) : u16(dib, 14);
    const quint32 used = core ? 0 : u32(dib, 32);
    const quint32 colours = used ? std::min<quint32>(used, 256) : bitCount <= 8 ? 1u << bitCount : 0;
    quint32 offset = 14 + headerSize + colours * (core ? 3 : 4);
    if (headerSize == 40 && (u32(dib, 16) == 3 || u32(dib, 16) == 6)) // colour masks follow the header
        offset += u32(dib, 16) == 3 ? 12 : 16;
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(offset, file.data() + 10);
    return file + dib;
}

QImage box(QSizeF size)
{
    QImage image(std::clamp(int(std::lround(size.width())), 2, MaxBoxSide),
                 std::clamp(int(std::lround(size.height())), 2, MaxBoxSide), QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().bottomLeft(), image.rect().topRight());
    return image;
}

// A metafile's size in hundredths of a millimetre as \picwN\pichN.
QByteArray metafileExtent(qreal widthInches, qreal heightInches)
{
    const auto himetric = [](qreal inches) { return QByteArray::number(std::clamp(qRound(inches * 2540), 1, 1000000)); };
    return "\\picw" + himetric(widthInches) + "\\pich" + himetric(heightInches);
}

QSizeF inchesToPixels(qreal width, qreal height)
{
    return QSizeF(std::clamp(width * 96, 1.0, 20000.0), std::clamp(height * 96, 1.0, 20000.0));
}

Picture bitmapPicture(const QByteArray &kind, const QByteArray &data)
{
    Picture picture{kind, data, {}};
    const QImage image = PictureImage(picture);
    if (image.isNull())
        return {};
    picture.kind += "\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height());
    picture.size = image.size();
    return picture;
}

} // namespace

QImage PictureImage(const Picture &picture)
{
    QImage image;
    const QByteArray &kind = picture.kind;
    if (hasWord(kind, "dibitem"))
        image.loadFromData(bmpFromDib(picture.data), "BMP");
    else if (!hasWord(kind, "wmetafile") && !hasWord(kind, "emfblip") && !hasWord(kind, "pmmetafile")
             && !hasWord(kind, "macpict") && !hasWord(kind, "wbitmap"))
        image.loadFromData(picture.data);
    return image;
}

void InsertPicture(QTextCursor &cursor, const Picture &picture)
{
    QImage image = PictureImage(picture);
    QSizeF size = picture.size;
    if (size.isEmpty())
        size = image.isNull() ? QSizeF(DefaultSide, DefaultSide) : QSizeF(image.size());
    if (image.isNull())
        image = box(size);
    // Named by its content, so that a picture pasted from another document never takes the
    // place of one already here.
    const QString name = "rtf-picture-"
                         + QCryptographicHash::hash(picture.kind + '\0' + picture.data, QCryptographicHash::Sha1).toHex();
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    // The picture stands in the text with the text's format, which text typed after it takes.
    QTextImageFormat format;
    format.merge(WithoutPicture(cursor.charFormat()));
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    format.setProperty(PictureDataProperty, picture.data);
    format.setProperty(PictureKindProperty, picture.kind);
    cursor.insertImage(format);
}

QTextCharFormat WithoutPicture(QTextCharFormat format)
{
    for (const int property : {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
                               int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality), PictureDataProperty,
                               PictureKindProperty})
        format.clearProperty(property);
    return format;
}

QStringList PictureNames(const QTextDocument &document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextImageFormat image = it.fragment().charFormat().toImageFormat(); image.isValid())
                names.append(image.name());
    return names;
}

Picture PictureFromFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return bitmapPicture("\\pngblip", bytes);
    if (bytes.startsWith("\xff\xd8\xff"))
        return bitmapPicture("\\jpegblip", bytes);
    if (bytes.startsWith("BM") && bytes.size() > 14 + 12) {
        // Rich text holds a bitmap with its pixels right after its header and colours; a file
        // with a gap before them goes as PNG, as the other images below.
        const QByteArray dib = bytes.mid(14);
        if (u32(bmpFromDib(dib), 10) == u32(bytes, 10))
            return bitmapPicture("\\dibitem0", dib);
    }
    if (u32(bytes, 0) == 0x9AC6CDD7 && bytes.size() > 22) {
        // A placeable metafile: its bounds and units per inch come first, then the metafile.
        const qreal inch = std::max<int>(u16(bytes, 14), 1);
        const qreal width = std::abs(i16(bytes, 10) - i16(bytes, 6)) / inch;
        const qreal height = std::abs(i16(bytes, 12) - i16(bytes, 8)) / inch;
        return {"\\wmetafile8" + metafileExtent(width, height), bytes.mid(22), inchesToPixels(width, height)};
    }
    if ((u16(bytes, 0) == 1 || u16(bytes, 0) == 2) && u16(bytes, 2) == 9 && bytes.size() >= 18)
        return {"\\wmetafile8" + metafileExtent(1, 1), bytes, inchesToPixels(1, 1)};
    if (u32(bytes, 0) == 1 && u32(bytes, 40) == 0x464D4520) {
        // An enhanced metafile: its frame is given in hundredths of a millimetre.
        const qreal width = std::abs(qint64(i32(bytes, 32)) - i32(bytes, 24)) / 2540.0;
        const qreal height = std::abs(qint64(i32(bytes, 36)) - i32(bytes, 28)) / 2540.0;
        return {"\\emfblip" + metafileExtent(width, height), bytes, inchesToPixels(width, height)};
    }
    return PictureFromImage(QImage::fromData(bytes));
}

Picture PictureFromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bitmapPicture("\\pngblip", png);
}

} // namespace text
