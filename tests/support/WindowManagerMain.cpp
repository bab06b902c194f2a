// The main of the test binaries that check window stacking: the tests run on a display of their
// own under openbox when it can be started, else on the offscreen platform, where they skip.
#include "support/WindowManagerDisplay.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::WindowManagerDisplay display;
    // Listing the tests needs no display.
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    qputenv("QT_QPA_PLATFORM", !listing && display.start() ? QByteArray("xcb") : QByteArray("offscreen"));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
