/*
 * Turns a cover into the JPEG the library stores: the base64 text is decoded, the bytes are loaded
 * as a picture, any transparency is flattened onto white, and the result is saved as JPEG.
 */
#include "import/CoverJpeg.h"

#include "fb2/CoverDecoding.h"
#include "platform/text/Trim.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

QByteArray CoverAsJpeg(const QImage &picture)
{
    QImage image = picture;
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency; without a background the clear parts would turn black.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // A failed save gives an empty array, which the byte overload turns into nothing.
    if (!image.save(&buffer, "JPG"))
        return {};
    return jpeg;
}

std::optional<QByteArray> CoverAsJpeg(const QByteArray &picture)
{
    QImage image;
    if (picture.isEmpty() || !image.loadFromData(picture))
        return std::nullopt;
    QByteArray jpeg = CoverAsJpeg(image);
    if (jpeg.isEmpty())
        return std::nullopt;
    return jpeg;
}

PreparedCover PrepareCover(const QString &coverData)
{
    PreparedCover cover;
    // Present is set before decoding, so a cover that is there but cannot be read shows as Present
    // with no Jpeg.
    cover.Present = !text::trim(coverData).isEmpty();
    if (!cover.Present)
        return cover;
    const std::optional<QByteArray> picture = decodeCoverData(coverData);
    if (picture)
        cover.Jpeg = CoverAsJpeg(*picture);
    return cover;
}
