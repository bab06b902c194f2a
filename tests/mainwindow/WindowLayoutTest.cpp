// The main window keeps its layout from one run to the next through fb2props.ini: its bounds,
// the grid heights, the column widths and order of the book grids and the master list widths.
#include "MainWindowFixture.h"

#include "mainwindow/BookPanel.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QCoreApplication>

namespace {

// The layout as the window gives it, one value a line, to compare as a whole.
std::string described(const TWindowLayout &layout)
{
    QStringList lines;
    const QRect b = layout.bounds;
    lines << QStringLiteral("bounds %1 %2 %3 %4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
    for (const TGridLayout &grid : layout.grids) {
        lines << grid.name + " height " + QString::number(grid.height);
        for (const TColumnLayout &column : grid.columns)
            lines << QStringLiteral("  %1 %2 %3").arg(column.field).arg(column.width).arg(column.caption);
    }
    for (const auto &[name, extent] : layout.extents)
        lines << name + " " + QString::number(extent);
    return lines.join('\n').toStdString();
}

QSplitter *masterSplitter(QWidget *page)
{
    return page->findChildren<QSplitter *>(Qt::FindDirectChildrenOnly).value(0);
}

class WindowLayoutTest : public MainWindowTest
{
protected:
    // Closes the program as the user does, which writes the layout file.
    void closeProgram()
    {
        prompter.answerConfirm(true);
        ASSERT_TRUE(window->close());
        stop();
    }

    // Lets the window lay itself out.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(WindowLayoutTest, BoundsSplittersAndColumnsSurviveARestart)
{
    TFrmMain &first = start();
    settle();
    first.setGeometry(30, 20, 1040, 700);
    settle();
    first.BookPanel(0)->SetGridHeight(150);
    masterSplitter(first.TabAuto)->setSizes({210, 520});
    ui::DataGrid *books = first.DBGridEh2;
    QHeaderView *header = books->horizontalHeader();
    // The title dragged from the fourth place to the third, and a column made wider.
    header->moveSection(3, 2);
    books->setColumnWidth(header->logicalIndex(3), 177);
    first.PageMain->setCurrentIndex(1);
    settle();
    first.BookPanel(1)->SetGridHeight(120);
    first.PageMain->setCurrentIndex(0);
    settle();
    const TWindowLayout before = first.Layout();
    ASSERT_EQ(before.grids[0].height, 150);
    ASSERT_EQ(before.extents[0].second, 210);
    ASSERT_EQ(before.grids[0].columns[1].width, 177);
    const QString movedField = before.grids[0].columns[0].field;
    closeProgram();

    const text::IniFile layoutFile(homePath("fb2props.ini"));
    EXPECT_EQ(layoutFile.readString("FrmMain", "Width"), "1040");
    EXPECT_EQ(layoutFile.readString("FrmMain", "DBGridEh2ColumnField2"), movedField);
    EXPECT_FALSE(layoutFile.hasKey("FrmMain", "DBGridEh2ColumnWidth0"));
    EXPECT_FALSE(layoutFile.hasKey("FrmMain", "DBGridEh2ColumnWidth1"));

    TFrmMain &second = start();
    settle();
    EXPECT_EQ(described(second.Layout()), described(before));
    EXPECT_EQ(second.geometry(), QRect(30, 20, 1040, 700));
    EXPECT_EQ(second.DBGridEh2->height(), 150);
    EXPECT_EQ(masterSplitter(second.TabAuto)->sizes().value(0), 210);
    const data::DataSetModel *model = second.DBGridEh2->dataSetModel();
    EXPECT_EQ(model->fieldAt(second.DBGridEh2->horizontalHeader()->logicalIndex(2)), movedField);
    // A page shown for the first time takes its stored grid height then.
    second.PageMain->setCurrentIndex(1);
    settle();
    EXPECT_EQ(second.DBGridEh3->height(), 120);
}

TEST_F(WindowLayoutTest, ADamagedLayoutFileGivesTheDesignLayout)
{
    start();
    settle();
    const std::string design = described(window->Layout());
    stop();
    start();
    settle();
    EXPECT_EQ(described(window->Layout()), design);
    stop();

    // Binary junk, a broken section line, values that are no numbers or out of reason, and a
    // column field that no grid shows.
    static const char damaged[] = "\x89PNG\r\n\x1a\n\x00\x00 [FrmMain\nTop=\xff\xfe\nLeft=-70000000\nWidth=-3\n"
                                  "Height=huge\n[FrmMain]\nWidth=0\nDBGridEh2=-1\nDBGridEh3=abc\n"
                                  "DBGridEh2ColumnWidth2=-50\nDBGridEh2ColumnField2=no_such_field\n"
                                  "DBGridEh2ColumnCaption2=\nDBGridEh7ColumnField3=\x01\x02\n"
                                  "TabAutoMasterWidth=9999999\n";
    writeFile("fb2props.ini", QByteArray(damaged, sizeof(damaged) - 1));
    start();
    settle();
    EXPECT_EQ(described(window->Layout()), design);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(WindowLayoutTest, ATitleColumnNarrowedByANarrowWindowIsKeptAtItsOwnWidth)
{
    TFrmMain &first = start();
    first.resize(1200, 700);
    settle();
    QHeaderView *header = first.DBGridEh2->horizontalHeader();
    const int title = 2;
    first.DBGridEh2->setColumnWidth(title, 330);
    first.resize(760, 700);
    settle();
    ASSERT_LT(first.DBGridEh2->columnWidth(title), 330);
    const QList<TColumnLayout> kept = first.Layout().grids[0].columns;
    EXPECT_EQ(kept[header->visualIndex(title) - FirstKeptColumn].width, 330);
}

TEST_F(WindowLayoutTest, StoredBoundsAtTheCornerOrLargerThanTheScreenOpenWholeOnIt)
{
    // The window's client area at the corner hides its title bar above the screen.
    for (const QRect &stored : {QRect(0, 0, 1000, 700), QRect(200, 150, 1500, 1300)}) {
        writeFile("fb2props.ini", QStringLiteral("[FrmMain]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\n")
                                      .arg(stored.left())
                                      .arg(stored.top())
                                      .arg(stored.width())
                                      .arg(stored.height())
                                      .toUtf8());
        start();
        settle();
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry())) << stored.width();
        EXPECT_GT(window->geometry().top(), area.top()) << "the title bar is on the screen";
        stop();
    }
}

} // namespace
