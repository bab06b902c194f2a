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

} // namespace
