// Every test binary runs under one QApplication on the offscreen platform, so that tests can
// build real widgets without a display. The offscreen screen is 1280 x 1000 pixels, as a small
// desktop is, with frames around the windows.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        platform = QByteArray("offscreen:configfile=") + SHELVISTA_TEST_SCREEN_CONFIG;
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
