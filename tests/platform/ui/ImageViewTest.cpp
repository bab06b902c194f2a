#include "platform/ui/ImageView.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray smallPicture()
{
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small picture stays small in the view, unless the view is asked to enlarge it; then it fills
// the view's height with its proportions kept.
TEST(ImageView, ASmallPictureIsEnlargedOnlyWhenAsked)
{
    ui::ImageView view;
    view.resize(308, 308);
    ASSERT_TRUE(view.loadFromData(smallPicture()));
    const auto redAt = [&view](int x, int y) { return view.grab().toImage().pixelColor(x, y) == QColor(Qt::red); };
    EXPECT_TRUE(redAt(154, 154));
    EXPECT_FALSE(redAt(154, 20));

    view.setStretchSmall(true);
    EXPECT_TRUE(redAt(154, 20));
    EXPECT_TRUE(redAt(154, 290));
    EXPECT_FALSE(redAt(20, 154)) << "the proportions are kept";
}

// On the shadow background the picture casts a shadow right of and below it that fades out; the
// shadow is cropped: it does not show through a transparent part of the picture, nor above or
// left of it.
TEST(ImageView, TheShadowBackgroundDarkensOnlyBesideAndBelowThePicture)
{
    // A red picture whose right half is transparent.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixelColor(x, y, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    ui::ImageView view;
    view.resize(200, 200);
    view.setStretchSmall(true);
    ASSERT_TRUE(view.loadFromData(bytes));
    const QRect plain = view.pictureRect();
    view.setShadowBackground(true);
    const QRect picture = view.pictureRect();
    // The shadow takes its room from the picture.
    EXPECT_LT(picture.width(), plain.width());
    const QImage shown = view.grab().toImage();
    const QColor background = view.palette().color(QPalette::Window);
    const auto at = [&](int x, int y) { return shown.pixelColor(x, y); };
    const int middle = picture.center().y();

    EXPECT_EQ(at(picture.left() + 2, middle), QColor(Qt::red));
    // The transparent half shows the background, not the shadow under it.
    EXPECT_EQ(at(picture.right() - 2, middle), background);
    // Above and left of the picture: background.
    EXPECT_EQ(at(picture.left() - 2, middle), background);
    EXPECT_EQ(at(picture.center().x(), picture.top() - 2), background);
    // Right and below: darker than the background, and fading further out.
    const QColor near = at(picture.right() + 2, middle);
    const QColor far = at(picture.right() + ui::ImageView::ShadowOffset + ui::ImageView::ShadowDepth - 1, middle);
    EXPECT_LT(near.lightness(), far.lightness());
    EXPECT_LT(far.lightness(), background.lightness());
    EXPECT_LT(at(picture.center().x(), picture.bottom() + 2).lightness(), background.lightness());
    // Past the shadow's rim the background again.
    EXPECT_EQ(at(picture.right() + ui::ImageView::ShadowOffset + ui::ImageView::ShadowDepth + 2, middle), background);
}

} // namespace

