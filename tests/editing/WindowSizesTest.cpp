// Every window of the program fits a laptop's screen: none needs more room than 1024 x 768 leaves
// beside the window manager's title bar and borders, so that none is cut off at the bottom.
#include "EditingFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// What a 1024 x 768 screen leaves a window inside its frame.
const QSize LaptopClient(1024 - 10, 768 - 40);

using WindowSizesTest = EditingTest;

TEST_F(WindowSizesTest, EveryWindowCanBeMadeAsSmallAsALaptopScreen)
{
    startWithDocuments({testFb2({"Alpha", "John", "Smith"})}, 0);
    int windows = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        ++windows;
        const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(smallest.height(), LaptopClient.height()) << window->objectName().toStdString();
        EXPECT_LE(smallest.width(), LaptopClient.width()) << window->objectName().toStdString();
    }
    // The settings and the book information among them.
    EXPECT_GT(windows, 20);
}

} // namespace
