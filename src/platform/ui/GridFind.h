#pragma once
// Finding a text in the rows of a table model, as a grid's find dialog does: in one column or in
// all, as any part of a cell, the whole cell or its beginning, down, up or all round from the
// current row. Cells are compared as they are shown.
#include <QList>
#include <QString>

class QAbstractItemModel;

namespace ui {

struct FindRequest
{
    enum class Match { AnyPart, WholeField, FromBeginning };
    enum class Direction { All, Down, Up };

    QString text;
    // A column of the model; -1 looks in every column.
    int column = -1;
    Match match = Match::AnyPart;
    Direction direction = Direction::All;
    bool caseSensitive = false;
    // Columns that a search in every column passes over: those not shown and those that show
    // icons in place of their values.
    QList<int> skippedColumns = {};
};

// Whether a cell's shown text matches the request. An empty text sought matches nothing.
bool CellMatches(const QString &cell, const FindRequest &request);

struct FoundCell
{
    int row = -1; // -1 when nothing was found
    int column = -1;
};

// The first row after `from` (Down), before it (Up), or after it and then from the top round to
// `from` itself (All) with a cell that matches, and that cell's column. `from` is the current
// row, -1 for none (searching then starts at the top, or at the bottom going up). Going down
// past the rows the model holds makes it fetch more, so every row of the list is searched.
FoundCell FindCell(QAbstractItemModel &model, const FindRequest &request, int from);

} // namespace ui
