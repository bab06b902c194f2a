// The layout file's keys: what is written for a window and its grids, and how a missing or
// damaged value leaves the window's own.
#include "core/WindowLayout.h"

#include "platform/text/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the design-time layout of the main window: its bounds, two grids (the first with three
// columns, the second with none) and one named extent.
TWindowLayout mainLayout()
{
    TWindowLayout layout;
    layout.bounds = QRect(40, 30, 1000, 700);
    TGridLayout grid{"DBGridEh2", 320, {}};
    grid.columns = {{150, "autorlist", "Author"}, {240, "bookname", "Title"}, {90, "sequence", "Sequence"}};
    // A height of 0 writes no key for this grid, as the key list below shows, and leaves a value
    // already in the file untouched.
    layout.grids = {grid, TGridLayout{"DBGridEh3", 0, {}}};
    layout.extents = {{"TabAutoMasterWidth", 330}};
    return layout;
}

// A single 1920 by 1080 screen, used to judge whether bounds that were read can be shown.
const QList<QRect> Screen = {QRect(0, 0, 1920, 1080)};

class WindowLayoutTest : public ::testing::Test
{
protected:
    QString file() const { return folder.filePath("fb2props.ini"); }
    void writeText(const QByteArray &text) const
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    QTemporaryDir folder;
};

TEST_F(WindowLayoutTest, TheWindowAndItsGridsAreWrittenUnderThePlacesFromTheThirdColumnOn)
{
    text::IniFile ini(file());
    WriteWindowLayout(ini, "FrmMain", mainLayout());
    ASSERT_TRUE(ini.save());
    const text::IniFile written(file());
    // Keys come in a fixed order, and grid columns are numbered from 2, so three columns give
    // suffixes 2, 3 and 4, each with a width, field and caption.
    EXPECT_EQ(written.keys("FrmMain"),
              QStringList({"Top", "Left", "Width", "Height", "DBGridEh2", "DBGridEh2ColumnWidth2",
                           "DBGridEh2ColumnField2", "DBGridEh2ColumnCaption2", "DBGridEh2ColumnWidth3",
                           "DBGridEh2ColumnField3", "DBGridEh2ColumnCaption3", "DBGridEh2ColumnWidth4",
                           "DBGridEh2ColumnField4", "DBGridEh2ColumnCaption4", "TabAutoMasterWidth"}));
    // Top is the rectangle's y and Left its x: QRect(40, 30, ...) gives Top 30 and Left 40.
    EXPECT_EQ(written.readString("FrmMain", "Top"), "30");
    EXPECT_EQ(written.readString("FrmMain", "Left"), "40");
    EXPECT_EQ(written.readString("FrmMain", "DBGridEh2ColumnField3"), "bookname");
    EXPECT_EQ(written.readString("FrmMain", "DBGridEh2ColumnCaption4"), "Sequence");

    // The reading is the writing's mirror.
    TWindowLayout design = mainLayout();
    // Every stored value differs from this design, so each value read proves it came from the
    // file.
    design.bounds = QRect(0, 0, 640, 480);
    design.grids[0].height = 100;
    design.grids[0].columns = {{10, "bookname", "Title"}, {10, "autorlist", "Author"}, {10, "sequence", "Sequence"}};
    design.extents[0].second = 200;
    const TWindowLayout read = ReadWindowLayout(written, "FrmMain", design, Screen);
    EXPECT_EQ(read.bounds, QRect(40, 30, 1000, 700));
    EXPECT_EQ(read.grids[0].height, 320);
    // Columns come back in the written order, autorlist first, although this design lists bookname
    // first.
    EXPECT_EQ(read.grids[0].columns[0].field, "autorlist");
    EXPECT_EQ(read.grids[0].columns[1].width, 240);
    EXPECT_EQ(read.extents[0].second, 330);
}

TEST_F(WindowLayoutTest, AMaximisedWindowKeepsTheBoundsOfItsLastNormalCloseAndUnknownHeightsKeepTheirs)
{
    writeText("[FrmMain]\nTop=5\nLeft=6\nWidth=700\nHeight=500\nDBGridEh3=250\n");
    TWindowLayout layout = mainLayout();
    // With normal false the window's current bounds are not written, so the Top, Left, Width and
    // Height already in the file stay.
    layout.normal = false;
    text::IniFile ini(file());
    WriteWindowLayout(ini, "FrmMain", layout);
    ASSERT_TRUE(ini.save());
    const text::IniFile written(file());
    EXPECT_EQ(written.readString("FrmMain", "Width"), "700");
    EXPECT_EQ(written.readString("FrmMain", "Top"), "5");
    // DBGridEh3 was never laid out in this run: the height of the earlier run stays.
    EXPECT_EQ(written.readString("FrmMain", "DBGridEh3"), "250");
    EXPECT_EQ(written.readString("FrmMain", "DBGridEh2"), "320");
}

TEST_F(WindowLayoutTest, ADamagedValueLeavesTheWindowsOwn)
{
    // Bytes before the first section, values that are not integers or are out of range, a zero
    // width, and a column numbered past the designed ones must each be ignored.
    writeText("\x01\x02garbage\xff\xfe\n[FrmMain]\nTop=north\nLeft=-99999999\nWidth=0\nHeight=120\n"
              "DBGridEh2=-4\nDBGridEh2ColumnWidth2=wide\nDBGridEh2ColumnWidth3=99999999\n"
              "DBGridEh2ColumnWidth9=50\nDBGridEh2ColumnField9=genre\nTabAutoMasterWidth=1e3\n");
    const TWindowLayout design = mainLayout();
    const TWindowLayout read = ReadWindowLayout(text::IniFile(file()), "FrmMain", design, Screen);
    // The bounds are taken from the design as a whole, although Height=120 on its own is readable.
    EXPECT_EQ(read.bounds, design.bounds);
    EXPECT_EQ(read.grids[0].height, 320);
    // Column 9 adds no column; the grid keeps its three designed ones, and an unreadable width
    // keeps the design's.
    EXPECT_EQ(read.grids[0].columns.size(), 3);
    EXPECT_EQ(read.grids[0].columns[0].width, 150);
    EXPECT_EQ(read.grids[0].columns[1].width, 240);
    // 1e3 is not read as an integer, so the extent stays 330.
    EXPECT_EQ(read.extents[0].second, 330);
}

TEST_F(WindowLayoutTest, BoundsOnNoScreenAreNotTaken)
{
    writeText("[FrmMain]\nTop=100\nLeft=3000\nWidth=800\nHeight=600\n[FrmImageView]\nTop=100\nLeft=100\nWidth=300\nHeight=400\n");
    const text::IniFile ini(file());
    // Bounds at x 3000 lie on no screen of a single 1920-wide monitor, so the design's stay; with
    // a second screen to the right, the same bounds are taken.
    EXPECT_EQ(ReadWindowLayout(ini, "FrmMain", mainLayout(), Screen).bounds, mainLayout().bounds);
    EXPECT_EQ(ReadWindowLayout(ini, "FrmMain", mainLayout(), {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}).bounds,
              QRect(3000, 100, 800, 600));
    // Bounds larger than the design's are taken as long as they lie on a screen.
    EXPECT_EQ(ReadWindowLayout(ini, "FrmImageView", TWindowLayout{QRect(0, 0, 200, 200), true, {}, {}}, Screen).bounds,
              QRect(100, 100, 300, 400));
}

} // namespace
