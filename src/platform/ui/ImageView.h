#pragma once
// A picture view: shows a picture fitted into its area (proportions kept, centred; small ones
// enlarged only when asked), optionally on a background where the picture casts a soft shadow,
// reads the picture from bytes in any format Qt reads, writes it as JPEG, and can keep a small
// overlay widget of its owner at its bottom edge.
#include <QFrame>
#include <QImage>
#include <QPixmap>

class QPainter;

namespace ui {

class ImageView : public QFrame
{
    Q_OBJECT

public:
    explicit ImageView(QWidget *parent = nullptr);

    // Shows the picture held in the bytes, its format found from the data. False, and nothing
    // shown, when they hold no picture that can be read.
    bool loadFromData(const QByteArray &bytes);
    void clear();
    bool hasImage() const { return !m_image.isNull(); }
    const QImage &image() const { return m_image; }

    // Writes the shown picture as a JPEG file. False, with the reason, when there is no picture
    // or the file cannot be written.
    bool saveJpeg(const QString &path, QString *error = nullptr) const;
    // Asks where to save the shown picture (".jpg" added to a name without suffix) and writes it
    // as JPEG; a failure is shown after failureText with the file and the reason. Nothing
    // happens without a picture or when the user cancels. The questions go over parent.
    void saveJpegAs(const QString &caption, const QString &filter, const QString &failureText, QWidget *parent) const;

    // Small pictures are enlarged to fill the area too (proportions kept); off at first.
    void setStretchSmall(bool on);

    // The picture lies on the window's background and casts a shadow to the right and below,
    // fading out over ShadowDepth pixels. The shadow is cropped: it never shows through the
    // picture (a transparent part shows the background) and ends at the view's edge. The picture
    // is fitted into the area less the shadow's room. Off at first.
    void setShadowBackground(bool on);
    static constexpr int ShadowOffset = 4;
    static constexpr int ShadowDepth = 6;

    // Where the picture is drawn in the view now; empty without a picture or room for it.
    QRect pictureRect() const;

    // The widget (a child of this view) is kept centred at the bottom edge; nullptr for none.
    void setOverlay(QWidget *overlay);

    QSize sizeHint() const override { return {180, 240}; }

signals:
    void imageChanged();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void placeOverlay();
    void paintShadow(QPainter &painter, const QRect &picture) const;

    QImage m_image;
    // The picture scaled for the current size, made once per size rather than at every paint.
    mutable QPixmap m_fitted;
    QWidget *m_overlay = nullptr;
    bool m_stretchSmall = false;
    bool m_shadowBackground = false;
};

} // namespace ui
