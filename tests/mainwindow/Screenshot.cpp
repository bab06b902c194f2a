// Not a test: renders the main window on a small library into the picture that SHELVISTA_SCREENSHOT
// names, for the README. Run under a display server, e.g.
//   SHELVISTA_SCREENSHOT=docs/screenshot.png xvfb-run -a env QT_QPA_PLATFORM=xcb build/bin/mainwindow_screenshot
#include "BookWindowFixture.h"

#include "database/UDMLibrary.h"
#include "editing/AuthorCommands.h"
#include "editing/EditingFeature.h"
#include "reader/ReaderFeature.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// Fifteen books by five authors. Books in a series give the series name and their place in it, and
// books outside one give an empty name and 0. Letters From Kestrel Bay passes an empty colour, and
// entries that stop after the colour leave out the closing text.
const QList<SampleBook> Library = {
    {"The Glass Lighthouse", "Margaret", "Ashdown", "Harbour Lights", 1, "prose_contemporary", QColor(38, 84, 124),
     "A keeper's daughter finds letters hidden in the lamp room and follows them across three winters."},
    {"Salt And Lanterns", "Margaret", "Ashdown", "Harbour Lights", 2, "prose_contemporary", QColor(20, 110, 120),
     "The harbour town rebuilds after the storm, and old debts come due."},
    {"The Tide Clock", "Margaret", "Ashdown", "Harbour Lights", 3, "prose_contemporary", QColor(70, 60, 130),
     "The last of the lighthouse novels: a clock that runs on the tide and a family that will not."},
    {"A Quiet Orchard", "Margaret", "Ashdown", "", 0, "love_contemporary", QColor(120, 140, 50),
     "Two neighbours, one orchard and a boundary nobody remembers drawing."},
    {"Letters From Kestrel Bay", "Margaret", "Ashdown", "", 0, "prose_history", {},
     "Collected letters of a fishing village, 1911-1919."},
    {"The Copper Orbit", "Daniel", "Brennan", "Far Relay", 1, "sf_space", QColor(150, 80, 30),
     "A relay station at the edge of the system receives a signal from its own future."},
    {"Silent Meridian", "Daniel", "Brennan", "Far Relay", 2, "sf_space", QColor(30, 30, 60),
     "The crew of the Meridian must decide whom to wake."},
    {"Glass Engines", "Daniel", "Brennan", "", 0, "sf_cyberpunk", QColor(90, 20, 90)},
    {"The Ninth Witness", "Helen", "Carver", "Inspector Mallory", 1, "det_police", QColor(110, 20, 20),
     "Eight witnesses saw nothing. The ninth saw too much."},
    {"Death At Low Water", "Helen", "Carver", "Inspector Mallory", 2, "det_classic", QColor(40, 60, 40)},
    {"The Orchid Ledger", "Helen", "Carver", "Inspector Mallory", 3, "det_classic", QColor(140, 100, 20)},
    {"Roads Of Amber", "Pavel", "Dorin", "", 0, "adv_history", QColor(160, 110, 40)},
    {"The Winter Caravan", "Pavel", "Dorin", "", 0, "adv_geo", QColor(60, 90, 110)},
    {"Moss And Iron", "Elena", "Voss", "The Green Kingdoms", 1, "sf_fantasy", QColor(50, 100, 50)},
    {"Crown Of Thorns And Rain", "Elena", "Voss", "The Green Kingdoms", 2, "sf_fantasy", QColor(70, 40, 90)},
};

// Uses the book window fixture unchanged, under its own name.
class Screenshot : public BookWindowTest
{
};

TEST_F(Screenshot, MainWindowWithASmallLibrary)
{
    const QString picture = qEnvironmentVariable("SHELVISTA_SCREENSHOT");
    // Without the variable the test is skipped, so an ordinary test run writes no picture.
    if (picture.isEmpty())
        GTEST_SKIP() << "SHELVISTA_SCREENSHOT names no picture";
    // Language/Abc.txt is copied from the resources into the program folder before start-up, so
    // the started window can find it there.
    QDir().mkpath(homePath("Language"));
    QFile::copy(QStringLiteral(SHELVISTA_RESOURCES_DIR) + "/Language/Abc.txt", homePath("Language/Abc.txt"));
    // Every feature as the program installs them, so that their commands and links look enabled.
    InstallEditing();
    // All three features are installed before startWithBooks, so the window is made with them
    // already in place.
    InstallAuthorEditing();
    InstallReader();
    startWithBooks(Library);
    // Three books are marked read, the first with true as its extra argument and the other two
    // with the default.
    markRead("The Glass Lighthouse", true);
    markRead("Salt And Lanterns");
    markRead("Letters From Kestrel Bay");
    window->resize(1180, 780);
    // The author row is clicked before the book row, with settle after each click, so the books
    // grid holds Ashdown's titles when The Tide Clock is looked up.
    clickRow(window->DBGridEh1, "lastname", "Ashdown");
    settle();
    clickRow(window->DBGridEh2, "bookname", "The Tide Clock");
    settle();
    // The status text goes through Translate, so it appears in the program's language.
    window->StatusHint->setText(App->Translate("Ready"));
    // Activating the window and waiting 400 ms lets it be drawn as the active window before grab
    // renders it. If saving fails, the assertion fails and prints the path.
    QApplication::setActiveWindow(window);
    QTest::qWait(400);
    ASSERT_TRUE(window->grab().save(picture)) << picture.toStdString();
}

} // namespace
