#pragma once
// The columns of the main window's grids, and how its book grids sort and paint their rows.
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

class QModelIndex;

namespace ui {
struct CellLook;
}

struct GridColumn
{
    QString field;
    QString title;
    int width = 100;
    // The title reacts to clicks by changing the sort marking.
    bool markable = false;
    // The place of the column in the marking the statement starts with (1 first); 0 unmarked.
    int sortPlace = 0;
};

// The book grid of each page (0 Authors ... 4 News); empty for any other index.
QList<GridColumn> BookGridColumns(int page);

struct SortField
{
    QString field;
    bool descending = false;
};

// The ORDER BY line of a book list sorted by these fields, in this order; empty for none.
QString OrderByLine(const QList<SortField> &fields);

// A colour kept in the settings as 0x00BBGGRR.
QColor ColourFromSetting(int bgr);

// The look of one cell of a book grid: the first two columns hold icons, never text; a book the
// user has read is written bold in the read colour, with the read mark in the first column and,
// for a favourite, the favourite mark in the second.
void StyleBookCell(const QModelIndex &index, ui::CellLook &look, const QColor &readColour,
                   const QIcon &readMark, const QIcon &favouriteMark);
