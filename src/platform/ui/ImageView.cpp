/*
 * Holds the decoded picture and draws it scaled into the rectangle from pictureRect, which takes
 * the contents less margins and, when on, the shadow's room. paintEvent caches the scaled copy in
 * m_fitted and remakes it only when that size changes. Every call that changes the picture or the
 * stretch setting therefore empties the cache. The overlay is placed again on each resize, and
 * enter and leave events are passed on as signals.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Prompter.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace ui {

ImageView::ImageView(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(60, 80);
}

bool ImageView::loadFromData(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Turns the picture upright by the orientation stored in its metadata, such as a camera's EXIF
    // tag.
    reader.setAutoTransform(true);
    QImage image;
    // Empty bytes are not read; the view then ends up empty, and imageChanged is still emitted.
    if (!bytes.isEmpty())
        image = reader.read();
    m_image = image;
    m_fitted = QPixmap();
    update();
    emit imageChanged();
    return !m_image.isNull();
}

void ImageView::clear()
{
    // Nothing to clear: no repaint and no signal.
    if (m_image.isNull())
        return;
    m_image = QImage();
    m_fitted = QPixmap();
    update();
    emit imageChanged();
}

bool ImageView::saveJpeg(const QString &path, QString *error) const
{
    if (m_image.isNull()) {
        if (error)
            *error = tr("There is no picture to save.");
        return false;
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    // JPEG has no transparency: a picture with an alpha channel goes onto white.
    QImage opaque(m_image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, m_image);
    if (writer.write(opaque))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

void ImageView::saveJpegAs(const QString &caption, const QString &filter, const QString &failureText,
                           QWidget *parent) const
{
    if (!hasImage())
        return;
    const QString path = saveFileNameWithSuffix(caption, QString(), filter, QStringLiteral(".jpg"), parent);
    if (path.isEmpty())
        return;
    QString error;
    if (!saveJpeg(path, &error))
        prompter().error(failureText + '\n' + path + '\n' + error, parent);
}

void ImageView::setStretchSmall(bool on)
{
    m_stretchSmall = on;
    m_fitted = QPixmap();
    update();
}

void ImageView::setOverlay(QWidget *overlay)
{
    m_overlay = overlay;
    placeOverlay();
}

void ImageView::placeOverlay()
{
    if (!m_overlay)
        return;
    m_overlay->adjustSize();
    const QSize size = m_overlay->size();
    // Centred across the view, its bottom 6 pixels above the view's bottom edge.
    m_overlay->move((width() - size.width()) / 2, height() - size.height() - 6);
    m_overlay->raise();
}

void ImageView::setShadowBackground(bool on)
{
    m_shadowBackground = on;
    update();
}

QRect ImageView::pictureRect() const
{
    if (m_image.isNull())
        return {};
    QRect area = contentsRect().adjusted(4, 4, -4, -4);
    // The shadow needs its room right of and below the picture.
    if (m_shadowBackground)
        area.adjust(0, 0, -(ShadowOffset + ShadowDepth), -(ShadowOffset + ShadowDepth));
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    // A picture fits when it is no larger than the area either way. A 100 x 50 picture in a 300 x
    // 300 area stays 100 x 50 at offset (100, 125); with stretching on it becomes 300 x 150 at
    // offset (0, 75).
    const bool fits = m_image.size().boundedTo(area.size()) == m_image.size();
    const QSize target = fits && !m_stretchSmall ? m_image.size() : m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
    if (target.isEmpty())
        return {};
    return QRect(QPoint(area.x() + (area.width() - target.width()) / 2, area.y() + (area.height() - target.height()) / 2),
                 target);
}

void ImageView::paintShadow(QPainter &painter, const QRect &picture) const
{
    painter.save();
    // The whole contents get the window colour first, and the shadow fades into it.
    painter.fillRect(contentsRect(), palette().color(QPalette::Window));
    // Cropped: not under the picture, not beyond the view's contents.
    painter.setClipRegion(QRegion(contentsRect()) - QRegion(picture));
    painter.setPen(Qt::NoPen);
    // Nested rectangles of faint black, each a pixel wider and taller: their overlap is darkest
    // next to the picture and fades out towards the shadow's rim.
    const QRect cast = picture.translated(ShadowOffset, ShadowOffset);
    painter.setBrush(QColor(0, 0, 0, 28));
    // Seven rectangles share the shifted picture's top-left: a point inside the shifted picture
    // lies under all seven, while a point in the outermost ring lies under only one.
    for (int ring = 0; ring <= ShadowDepth; ++ring)
        painter.drawRect(QRect(cast.topLeft(), cast.bottomRight() + QPoint(ring, ring)));
    painter.restore();
}

void ImageView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QRect picture = pictureRect();
    if (picture.isEmpty())
        return;
    // An emptied cache never matches, so loading, clearing or setStretchSmall forces a rescale
    // here.
    if (m_fitted.size() != picture.size())
        m_fitted = QPixmap::fromImage(m_image.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter painter(this);
    if (m_shadowBackground)
        paintShadow(painter, picture);
    painter.drawPixmap(picture.topLeft(), m_fitted);
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeOverlay();
}

void ImageView::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    emit entered();
}

void ImageView::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    emit left();
}

} // namespace ui
