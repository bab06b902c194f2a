/*
 * Checks that the image list returns the same cached icon for an index on each call, draws it with
 * visible pixels at every size it is shown, gives a disabled form that differs from the normal
 * one, and returns a null icon for an unknown index.
 */
#include "mainwindow/MainImages.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Returns true at the first pixel that is not fully transparent, so an empty or wholly transparent
// image gives false.
bool hasPicture(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

TEST(MainImagesTest, AnIconIsDrawnAtEachSizeItIsShownAndDimmedWhenDisabled)
{
    const TImageList images;
    const QIcon icon = images.icon(images::Delete);
    EXPECT_EQ(images.icon(images::Delete).cacheKey(), icon.cacheKey());
    for (const int side : {16, 24, 40}) {
        const QPixmap shown = icon.pixmap(side);
        EXPECT_EQ(shown.size(), QSize(side, side));
        EXPECT_TRUE(hasPicture(shown.toImage())) << side;
    }
    const QImage disabled = icon.pixmap(24, QIcon::Disabled).toImage();
    EXPECT_TRUE(hasPicture(disabled));
    EXPECT_NE(disabled, icon.pixmap(24).toImage());
    EXPECT_TRUE(images.icon(999).isNull());
}
