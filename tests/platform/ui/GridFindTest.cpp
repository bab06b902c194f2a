// Finding a text in a grid: how a cell is compared, where the search goes from the current row
// (down, up, all round), that it reaches rows not fetched yet, and the dialog that Ctrl+F opens.
#include "ItemRows.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Match = ui::FindRequest::Match;
using Direction = ui::FindRequest::Direction;

// An empty search text matches nothing, not even an empty cell compared as a whole field. The
// Cyrillic case shows that a case-insensitive compare also folds letters outside Latin.
TEST(GridFind, ACellMatchesAsTheRequestCompares)
{
    struct Case
    {
        const char *cell;
        const char *text;
        Match match;
        bool caseSensitive;
        bool matches;
    };
    // FromBeginning with "Train" fails because the cell starts with "Night". WholeField with
    // "Night" fails because the cell holds more than that.
    const Case cases[] = {
        {"Night Train", "train", Match::AnyPart, false, true},
        {"Night Train", "train", Match::AnyPart, true, false},
        {"Night Train", "Train", Match::AnyPart, true, true},
        {"Night Train", "night train", Match::WholeField, false, true},
        {"Night Train", "Night", Match::WholeField, false, false},
        {"Night Train", "night", Match::FromBeginning, false, true},
        {"Night Train", "Train", Match::FromBeginning, false, false},
        {"Ночной поезд", "ПОЕЗД", Match::AnyPart, false, true},
        {"Night Train", "", Match::AnyPart, false, false},
        {"", "", Match::WholeField, false, false},
    };
    for (const Case &c : cases) {
        ui::FindRequest request;
        request.text = QString::fromUtf8(c.text);
        request.match = c.match;
        request.caseSensitive = c.caseSensitive;
        // The failure message names the cell, the text, the match mode as a number and the case
        // flag, so the failing row can be found.
        EXPECT_EQ(ui::CellMatches(QString::fromUtf8(c.cell), request), c.matches)
            << c.cell << " / " << c.text << " / " << int(c.match) << " / " << c.caseSensitive;
    }
}

// Uses the model and items dataset that ItemRows supplies. Row n of the model holds id n+1 in
// column 0 and the name "item n+1" in column 1.
class GridFindTest : public ItemRows
{
protected:
    // Builds the request in aggregate order (text, column, match, direction) with a fifth field of
    // false. A column of -1 searches every column.
    ui::FoundCell find(const QString &text, int from, Direction direction, Match match = Match::WholeField,
                       int column = -1)
    {
        return ui::FindCell(model, {text, column, match, direction, false}, from);
    }

};

TEST_F(GridFindTest, TheSearchGoesFromTheCurrentRowAndReachesRowsNotFetchedYet)
{
    // Only 100 rows are fetched at the start, so any case found at row 239 shows that FindCell
    // reaches rows not fetched yet.
    ASSERT_EQ(model.rowCount(), 100);
    struct Case
    {
        const char *text;
        int from;
        Direction direction;
        Match match;
        int column;
        int row;
        int foundColumn;
    };
    // A row and found column of -1 mean nothing was found. From row 30, "item 24" as a whole field
    // lies only behind (row 23), but FromBeginning finds "item 240" at row 239. Going up from the
    // bottom, row 198 ("item 199") is the last name starting "item 1".
    const Case cases[] = {
        // Down past the rows fetched so far.
        {"item 240", 0, Direction::Down, Match::WholeField, -1, 239, 1},
        {"item 24", 30, Direction::Down, Match::WholeField, -1, -1, -1},
        {"item 24", 30, Direction::Down, Match::FromBeginning, -1, 239, 1},
        // The current row itself is not found going down or up ...
        {"item 5", 4, Direction::Down, Match::WholeField, -1, -1, -1},
        {"item 5", 4, Direction::Up, Match::WholeField, -1, -1, -1},
        {"item 2", 5, Direction::Up, Match::FromBeginning, -1, 1, 1},
        // ... but all round it is, last.
        {"item 5", 4, Direction::All, Match::WholeField, -1, 4, 1},
        {"item 24", 239, Direction::All, Match::WholeField, -1, 23, 1},
        // Without a current row: down from the top, up from the bottom.
        {"item 1", -1, Direction::Down, Match::FromBeginning, -1, 0, 1},
        {"item 1", -1, Direction::Up, Match::FromBeginning, -1, 198, 1},
        // One column, or every column in turn.
        {"7", 0, Direction::Down, Match::WholeField, 0, 6, 0},
        {"7", 0, Direction::Down, Match::WholeField, 1, -1, -1},
        {"7", 0, Direction::Down, Match::AnyPart, -1, 6, 0},
    };
    for (const Case &c : cases) {
        const ui::FoundCell found = find(c.text, c.from, c.direction, c.match, c.column);
        EXPECT_EQ(found.row, c.row) << c.text << " from " << c.from << " direction " << int(c.direction);
        EXPECT_EQ(found.column, c.foundColumn) << c.text << " from " << c.from;
    }
    // Every column but those passed over.
    const ui::FoundCell found = ui::FindCell(model, {"7", -1, Match::AnyPart, Direction::Down, false, {0}}, 0);
    // The trailing {0} passes over column 0, so the match on row 6 comes from "item 7" in column 1
    // instead of the id 7.
    EXPECT_EQ(found.row, 6);
    EXPECT_EQ(found.column, 1);
}

TEST_F(GridFindTest, CtrlFInTheGridOpensTheDialogWhoseFindNextMovesTheCurrentRow)
{
    QWidget window;
    ui::DataGrid grid(&window);
    grid.setDataSetModel(&model);
    // The dialog is parented to the grid, and Ctrl+F pressed in that grid opens it.
    auto *dialog = new ui::GridFindDialog(&grid);
    window.resize(300, 200);
    window.show();
    grid.setFocus();
    // Waits for activation so that the key clicks reach the focused grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    auto *findIn = dialog->findChild<QComboBox *>("cbFindIn");
    // The first entry searches every column, and one entry follows for each model column in order.
    EXPECT_EQ(findIn->count(), 3); // every column, then "Id" and "Name"
    EXPECT_EQ(findIn->itemText(2), "Name");

    auto *text = dialog->findChild<QComboBox *>("cbText");
    auto *findNext = dialog->findChild<QPushButton *>("btnFindNext");
    auto *notFound = dialog->findChild<QLabel *>("lblNotFound");
    text->lineEdit()->setText("ITEM 21");
    // The combo index follows the order of the Match enum values.
    dialog->findChild<QComboBox *>("cbMatching")->setCurrentIndex(int(Match::FromBeginning));
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(items.field("name").toString(), "item 21");
    // Return repeats the search down from row 20, past the fetched rows, to "item 210". Without
    // case sensitivity, "ITEM 21" matches the lowercase names.
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(items.field("name").toString(), "item 210");
    EXPECT_EQ(grid.currentIndex().row(), 209);
    EXPECT_FALSE(notFound->isVisible());

    // Up from there, case sensitive: nothing, and the row stays.
    dialog->findChild<QComboBox *>("cbDirection")->setCurrentIndex(int(Direction::Up));
    dialog->findChild<QCheckBox *>("cbCaseSensitive")->setChecked(true);
    QTest::mouseClick(findNext, Qt::LeftButton);
    // Case-sensitive "ITEM 21" matches none of the lowercase names, so the label shows and the
    // current record stays at 210.
    EXPECT_TRUE(notFound->isVisible());
    EXPECT_EQ(items.recNo(), 210);
    // The texts sought are offered again.
    EXPECT_EQ(text->itemText(0), "ITEM 21");
    // The text was sought three times but is listed once, so a repeated text is not added again.
    EXPECT_EQ(text->count(), 1);

    QTest::mouseClick(dialog->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
