// The grid layer: ordered sort marks on the column header, a grid that follows its dataset both
// ways, fetches rows as they are scrolled to, and keeps selected rows as bookmarks in the order
// they were selected, and searches the current column as the user types.
#include "ItemRows.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SortMarkHeader.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ui::SortMarking;

TEST(SortMarkHeader, ClicksStepTheMarksAndCtrlKeepsTheOthersInMarkingOrder)
{
    QStandardItemModel model(3, 4);
    ui::DataGrid grid;
    grid.setModel(&model);
    grid.resize(500, 200);
    grid.show();
    ui::SortMarkHeader &header = *grid.sortHeader();
    for (int section : {1, 2, 3})
        header.setMarkable(section, true);
    QSignalSpy announced(&header, &ui::SortMarkHeader::sortMarkingChanged);
    const auto click = [&](int section, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                        header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, modifiers, at);
        return header.marking();
    };

    EXPECT_EQ(click(1), (SortMarking{{1, false}}));
    EXPECT_EQ(click(1), (SortMarking{{1, true}}));
    EXPECT_EQ(click(1), SortMarking{});
    EXPECT_EQ(click(2), (SortMarking{{2, false}}));
    EXPECT_EQ(click(3, Qt::ControlModifier), (SortMarking{{2, false}, {3, false}}));
    EXPECT_EQ(click(1, Qt::ControlModifier), (SortMarking{{2, false}, {3, false}, {1, false}}));
    EXPECT_EQ(click(3, Qt::ControlModifier), (SortMarking{{2, false}, {3, true}, {1, false}}));
    const QImage marked = header.grab().toImage();
    EXPECT_EQ(click(3, Qt::ControlModifier), (SortMarking{{2, false}, {1, false}}));
    EXPECT_NE(header.grab().toImage(), marked);
    EXPECT_EQ(click(2), (SortMarking{{2, true}}));
    EXPECT_EQ(announced.count(), 9);
    EXPECT_EQ(announced.last().at(0).value<SortMarking>(), (SortMarking{{2, true}}));

    click(0); // not a button
    header.setMarking({{3, false}});
    EXPECT_EQ(announced.count(), 9);
    EXPECT_EQ(header.marking(), (SortMarking{{3, false}}));
}

// The right edge of the grid's last column, in the view's coordinates.
int lastColumnEnd(const ui::DataGrid &grid)
{
    const QHeaderView &header = *grid.horizontalHeader();
    const int last = header.logicalIndex(header.count() - 1);
    return header.sectionViewportPosition(last) + header.sectionSize(last);
}

TEST(DataGridFitColumn, AFillColumnTakesWhatTheOthersLeave)
{
    QStandardItemModel model(3, 4);
    ui::DataGrid grid;
    grid.setModel(&model);
    for (int column = 0; column < 4; ++column)
        grid.setColumnWidth(column, 150);
    grid.setFitColumn(1, 60, ui::DataGrid::ColumnFit::Fill);
    grid.resize(700, 200);
    grid.show();
    EXPECT_EQ(lastColumnEnd(grid), grid.viewport()->width());
    EXPECT_GT(grid.columnWidth(1), 150);

    // Rows enough for a vertical scroll bar: the view narrows, the fill column gives way.
    model.setRowCount(200);
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_EQ(lastColumnEnd(grid), grid.viewport()->width());
    EXPECT_EQ(grid.columnWidth(3), 150);

    // Another column made wider takes its width from the fill column.
    const int before = grid.columnWidth(1);
    grid.setColumnWidth(2, 190);
    EXPECT_EQ(grid.columnWidth(1), before - 40);

    // Too narrow for every column: the fill column keeps its minimum and the grid scrolls.
    grid.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(1), 60);
}

TEST(DataGridFitColumn, AGivingWayColumnNarrowsSoTheLastStaysWholeAndWidensBackToItsWidth)
{
    QStandardItemModel model(200, 4);
    ui::DataGrid grid;
    grid.setModel(&model);
    for (int column = 0; column < 4; ++column)
        grid.setColumnWidth(column, 150);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.setFitColumn(1, 60, ui::DataGrid::ColumnFit::GiveWay);
    const auto widthFor = [&](int viewWidth) {
        grid.resize(viewWidth, 200);
        QCoreApplication::processEvents();
        return grid.columnWidth(1);
    };
    grid.show();
    // Room for every column: each keeps its width.
    EXPECT_EQ(widthFor(900), 150);
    // Too little room: the column gives way beside the scroll bar, down to its minimum.
    EXPECT_LT(widthFor(560), 150);
    EXPECT_EQ(lastColumnEnd(grid), grid.viewport()->width());
    EXPECT_GE(grid.columnWidth(3), 150);
    EXPECT_EQ(widthFor(300), 60);
    // Room again: back to its width, not wider; the stretched last column takes the rest.
    EXPECT_EQ(widthFor(900), 150);
    EXPECT_EQ(lastColumnEnd(grid), grid.viewport()->width());

    // A width the user gives it is the one it comes back to.
    grid.setColumnWidth(1, 210);
    EXPECT_LT(widthFor(560), 210);
    EXPECT_EQ(widthFor(1000), 210);
}

class DataGridTest : public ItemRows
{
protected:
    DataGridTest()
    {
        grid.setMultiRowSelect(true);
        grid.setDataSetModel(&model);
        grid.resize(300, 200);
        grid.show();
        QApplication::processEvents();
    }

    void select(int row)
    {
        grid.selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    static QList<data::DataSet::Bookmark> ids(std::initializer_list<int> values)
    {
        QList<data::DataSet::Bookmark> bookmarks;
        for (int id : values)
            bookmarks.append(data::DataSet::Bookmark{qint64(id)});
        return bookmarks;
    }

    ui::DataGrid grid;
};

TEST_F(DataGridTest, FollowsItsDatasetBothWaysAndFetchesRowsAsTheyAreScrolledTo)
{
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(4, 1)).center());
    EXPECT_EQ(items.recNo(), 5);
    ASSERT_TRUE(items.setRecNo(40));
    EXPECT_EQ(grid.currentIndex().row(), 39);
    EXPECT_EQ(grid.selectedBookmarks(), ids({40}));

    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(model.rowCount(), 100);
    EXPECT_LT(items.recordCount(), 250); // only what the view reached
}

TEST_F(DataGridTest, KeepsItsPlaceInTheViewThroughAReopen)
{
    ASSERT_TRUE(items.setRecNo(40));
    grid.verticalScrollBar()->setValue(36);
    QApplication::processEvents();
    ASSERT_EQ(grid.rowAt(0), 36);
    grid.keepPlaceThrough([this] {
        items.close();
        items.open();
        ASSERT_TRUE(items.setRecNo(40));
    });
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 39);
    EXPECT_EQ(grid.rowAt(0), 36);
}

TEST_F(DataGridTest, KeepsSelectedRowsAsBookmarksInSelectionOrder)
{
    grid.clearSelectedRows();
    select(7);
    select(2);
    select(4);
    EXPECT_EQ(grid.selectedBookmarks(), ids({8, 3, 5}));
    grid.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedBookmarks(), ids({8, 5}));

    // The program walking the selection moves the current row without touching the selection.
    const ui::DataGrid::Position position = grid.position();
    ASSERT_TRUE(items.gotoBookmark({qint64(8)}));
    ASSERT_TRUE(items.gotoBookmark({qint64(5)}));
    EXPECT_EQ(grid.selectedBookmarks(), ids({8, 5}));
    grid.restorePosition(position);
    EXPECT_EQ(items.recNo(), 1);

    // A reopened list starts afresh on its first row.
    items.reopen();
    EXPECT_EQ(grid.selectedBookmarks(), ids({1}));
}

TEST_F(DataGridTest, TypingMovesToTheFirstRowWhoseCellInTheCurrentColumnStartsWithTheText)
{
    const auto *shown = grid.findChild<QLabel *>("SearchText");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(4, 1)).center());
    QTest::keyClicks(&grid, "ITEM 24");
    EXPECT_EQ(grid.currentIndex(), model.index(23, 1));
    EXPECT_EQ(items.recNo(), 24);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), "ITEM 24");

    // Past the rows fetched so far; the row is selected as a click would select it.
    QTest::keyClick(&grid, '0');
    EXPECT_EQ(grid.currentIndex(), model.index(239, 1));
    EXPECT_EQ(items.recNo(), 240);
    EXPECT_EQ(grid.selectedBookmarks(), ids({240}));
    // A key that leaves no row found is refused; Backspace takes back the last one.
    QTest::keyClick(&grid, 'x');
    EXPECT_EQ(grid.searchText(), "ITEM 240");
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.searchText(), "ITEM 24");
    EXPECT_EQ(items.recNo(), 240);

    // Moving by a key ends the search: the next text is sought afresh from the top, with blanks in it.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_TRUE(grid.searchText().isEmpty());
    EXPECT_FALSE(shown->isVisible());
    QTest::keyClicks(&grid, "item 7");
    EXPECT_EQ(items.recNo(), 7);
    EXPECT_EQ(grid.selectedBookmarks(), ids({7}));

    // Another column: its own values are sought.
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_TRUE(grid.searchText().isEmpty());
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClicks(&grid, "25");
    EXPECT_EQ(grid.currentIndex(), model.index(24, 0));
    // A reopened list ends the search.
    items.reopen();
    EXPECT_TRUE(grid.searchText().isEmpty());
}

TEST_F(DataGridTest, AColumnOfIconsSearchesTheFirstColumnWithTextAndEscEndsTheSearchBeforeTheWindow)
{
    QDialog window;
    auto *icons = new ui::DataGrid(&window);
    (new QVBoxLayout(&window))->addWidget(icons);
    icons->setDataSetModel(&model);
    icons->cellDelegate()->setStyler([](const QModelIndex &index, ui::CellLook &look) {
        look.textHidden = index.column() == 0;
    });
    window.show();
    ASSERT_EQ(icons->currentIndex(), model.index(0, 0));

    QTest::keyClicks(icons, "item 9");
    EXPECT_EQ(icons->currentIndex(), model.index(8, 1));
    QTest::keyClick(icons, Qt::Key_Escape);
    EXPECT_TRUE(icons->searchText().isEmpty());
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(icons, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
