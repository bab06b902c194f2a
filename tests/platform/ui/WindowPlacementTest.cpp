// Windows whole on the screen: the frame fitted into an area, a window placed beside its owner,
// and windows of the program kept on the offscreen screen when they are shown.
#include "platform/ui/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QRect Screen(0, 0, 1280, 1000);

struct FitCase
{
    const char *what;
    QRect frame;
    QRect fitted;
};

TEST(WindowPlacement, AFrameIsMovedAndShrunkIntoTheArea)
{
    const FitCase cases[] = {
        {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"title bar above the top", {0, -30, 400, 300}, {0, 0, 400, 300}},
        {"past the bottom", {0, 79, 400, 921 + 30}, {0, 49, 400, 951}},
        {"taller than the area", {10, 100, 400, 1200}, {10, 0, 400, 1000}},
        {"wider and left of the area", {-500, 10, 1500, 300}, {0, 10, 1280, 300}},
        {"beyond the right edge", {1200, 10, 300, 300}, {980, 10, 300, 300}},
        {"wholly off the area", {3000, 2000, 300, 200}, {980, 800, 300, 200}},
    };
    for (const FitCase &fit : cases)
        EXPECT_EQ(ui::FitInside(fit.frame, Screen), fit.fitted) << fit.what;
    // An area that does not start at the origin (a panel on the left and at the top).
    EXPECT_EQ(ui::FitInside({0, 0, 300, 200}, {60, 28, 1220, 972}), QRect(60, 28, 300, 200));
}

TEST(WindowPlacement, ACompanionGoesBesideItsOwnerWhereThereIsRoom)
{
    const QSize cover(320, 460);
    // Room on the right.
    EXPECT_EQ(ui::BesideFrame({100, 50, 700, 600}, cover, Screen), QRect(800, 50, 320, 460));
    // No room on the right: on the left.
    EXPECT_EQ(ui::BesideFrame({500, 50, 700, 600}, cover, Screen), QRect(180, 50, 320, 460));
    // No room on either side: against the right edge, over the owner.
    EXPECT_EQ(ui::BesideFrame({0, 0, 1280, 1000}, cover, Screen), QRect(960, 0, 320, 460));
    // An owner low on the screen: the companion still ends at its bottom.
    EXPECT_EQ(ui::BesideFrame({100, 800, 500, 200}, cover, Screen), QRect(600, 540, 320, 460));
}

TEST(WindowPlacement, AWindowThatMustNotCoverItsOwnerGoesBelowOrAboveIt)
{
    const QSize status(574, 33);
    // Room below: just below, centred on the owner across.
    EXPECT_EQ(ui::ClearOfFrame({340, 300, 600, 400}, status, Screen), QRect(353, 700, 574, 33));
    // No room below: just above.
    EXPECT_EQ(ui::ClearOfFrame({340, 600, 600, 390}, status, Screen), QRect(353, 567, 574, 33));
    // An owner near the left edge: moved onto the area, still below.
    EXPECT_EQ(ui::ClearOfFrame({0, 100, 300, 300}, status, Screen), QRect(0, 400, 574, 33));
    // An owner as tall as the area: centred on the area.
    EXPECT_EQ(ui::ClearOfFrame(Screen, status, Screen), QRect(353, 483, 574, 33));
}

class KeptOnScreen : public ::testing::Test
{
protected:
    KeptOnScreen() { ui::KeepWindowsOnScreen(); }

    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static bool inside(const QWidget &window) { return area().contains(window.frameGeometry()); }
};

TEST_F(KeptOnScreen, AWindowPutOffTheScreenOrLargerThanItOpensWholeOnIt)
{
    const QRect screen = area();
    struct Case
    {
        const char *what;
        QRect bounds;
    };
    const Case cases[] = {
        {"at the corner, its title bar above the screen", {0, 0, 300, 200}},
        {"below the screen", {screen.left() + 10, screen.bottom() + 400, 300, 200}},
        {"taller and wider than the screen", {20, 20, screen.width() + 200, screen.height() + 300}},
    };
    for (const Case &placed : cases) {
        QDialog window;
        window.setGeometry(placed.bounds);
        window.show();
        EXPECT_TRUE(inside(window)) << placed.what;
        EXPECT_LE(window.frameGeometry().height(), screen.height()) << placed.what;
    }
}

TEST_F(KeptOnScreen, AWindowAlreadyOnTheScreenKeepsItsPlaceAndOneNotPlacedKeepsItsSize)
{
    QWidget placed;
    placed.setGeometry(area().left() + 40, area().top() + 60, 300, 200);
    placed.show();
    EXPECT_EQ(placed.geometry(), QRect(area().left() + 40, area().top() + 60, 300, 200));

    QWidget unplaced;
    unplaced.resize(300, 200);
    unplaced.show();
    EXPECT_EQ(unplaced.size(), QSize(300, 200));
    EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));
}

TEST_F(KeptOnScreen, AFrameGivenToAWindowIsItsFrameOnTheScreen)
{
    QWidget shown;
    shown.show();
    QWidget window;
    ui::SetFrameGeometry(&window, QRect(area().left(), area().top(), 400, area().height()));
    window.show();
    EXPECT_EQ(window.frameGeometry(), QRect(area().left(), area().top(), 400, area().height()));
}

} // namespace
