#include "platform/ui/DateColumn.h"

#include "platform/data/DataSetModel.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace ui {

int DateTimeColumnWidth(const QTableView &grid, int column)
{
    const QFontMetrics metrics(grid.font());
    int text = 0;
    // Month names differ in width; the day and the time take two digits each.
    for (int month = 1; month <= 12; ++month) {
        const QDateTime moment(QDate(2000, month, 28), QTime(23, 58, 58));
        text = std::max(text, metrics.horizontalAdvance(data::DataSetModel::displayText(moment)));
    }
    // The margins an item delegate keeps on both sides of a cell's text, and the grid line.
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const int cell = text + margins + (grid.showGrid() ? 1 : 0);
    return std::max(cell, grid.horizontalHeader()->sectionSizeHint(column));
}

void FitDateTimeColumn(QTableView &grid, int column)
{
    grid.setColumnWidth(column, std::max(grid.columnWidth(column), DateTimeColumnWidth(grid, column)));
}

} // namespace ui
