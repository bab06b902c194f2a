#pragma once
// The width of a grid column of dates and times: wide enough for any of them, as the grids show
// them, and for the column's title.
class QTableView;

namespace ui {

// The width at which the column shows every date and time of the locale's short format whole in
// the grid's font, with the cell's margins, and its title with the sort mark.
int DateTimeColumnWidth(const QTableView &grid, int column);

// Widens the column to DateTimeColumnWidth; a column already wider keeps its width.
void FitDateTimeColumn(QTableView &grid, int column);

} // namespace ui
