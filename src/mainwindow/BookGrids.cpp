/*
 * Defines the column sets of the five book grids, turns a list of sort fields into an SQL ORDER BY
 * clause and paints book cells. StyleBookCell looks the row up through the grid's DataSetModel. It
 * styles a cell only when the row's readed field is 1.
 */
#include "mainwindow/BookGrids.h"

#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/CellDelegate.h"

namespace {

constexpr int IconWidth = 24;

GridColumn icon(const QString &field)
{
    // Icon columns have a single-space title and a width of 24, and they take no sort marking.
    return {field, QStringLiteral(" "), IconWidth};
}

} // namespace

QList<GridColumn> BookGridColumns(int page)
{
    switch (page) {
    case 0:
        return {icon("READED"), icon("FAVORITS"), {"bookname", "Book name", 360, true},
                {"sequence", "Sequence", 200, true, 1}, {"seqnumber", "Seq Num", 90, true, 2},
                {"FILESIZE", "Size", 80, true}};
    case 1:
        return {icon("READED"), icon("FAVORITS"), {"bookname", "Book name", 360, true},
                {"sequence", "Sequence", 200, true}, {"seqnumber", "Seq Num", 90, true, 1},
                {"FILESIZE", "Size", 80, true}};
    case 2:
        return {icon("READED"), icon("FAVORITS"), {"autorlist", "Author(s)", 260, true, 1},
                {"bookname", "Book", 380, true}, {"FILESIZE", "Size", 80, true}};
    case 3:
        return {icon("readed"), icon("favorits"), {"autorlist", "Author(s)", 220, true, 1},
                {"bookname", "Book", 300, true}, {"sequence", "Sequence", 180, true, 2},
                {"seqnumber", "Number", 80, true, 3}, {"genre", "Genre", 200, true},
                {"filesize", "Size", 80, true}};
    case 4:
        return {icon("readed"), icon("favorits"), {"autorlist", "Author(s)", 220, true},
                {"bookname", "Book", 300, true}, {"sequence", "Sequence", 180, true, 2},
                {"seqnumber", "Number", 80, true, 3}, {"datein", "Date", 100, true, 1},
                {"filesize", "Size", 80, true}};
    default:
        return {};
    }
}

QString OrderByLine(const QList<SortField> &fields)
{
    QString text;
    // Example: a ascending and b descending give "a, b DESC , ", which chop(2) turns into " ORDER
    // BY a, b DESC ".
    for (const SortField &field : fields)
        text += field.field + (field.descending ? QStringLiteral(" DESC , ") : QStringLiteral(", "));
    if (text.isEmpty())
        return text;
    // Dropping the final ", " leaves "DESC " after a descending last field, which the server
    // reads the same.
    text.chop(2);
    return QStringLiteral(" ORDER BY ") + text;
}

QColor ColourFromSetting(int bgr)
{
    // Example: 0x8000 gives red 0, green 0x80 and blue 0, a dark green.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void StyleBookCell(const QModelIndex &index, ui::CellLook &look, const QColor &readColour,
                   const QIcon &readMark, const QIcon &favouriteMark)
{
    // Columns 0 and 1 hide their text in every row, read or not.
    if (index.column() <= 1)
        look.textHidden = true;
    const auto *model = qobject_cast<const data::DataSetModel *>(index.model());
    const data::DataSet *books = model ? model->dataSet() : nullptr;
    if (!books || !books->isOpen() || index.row() >= books->recordCount())
        return;
    try {
        // Every other look, the favourite mark included, applies only to rows whose readed value
        // is 1.
        if (books->value(index.row(), QStringLiteral("readed")).toInt() != 1)
            return;
        look.bold = true;
        look.textColor = readColour;
        // The favourite mark shows only when favorits reads as the exact text "1".
        if (index.column() == 0)
            look.icon = readMark;
        else if (index.column() == 1
                 && books->value(index.row(), QStringLiteral("favorits")).toString() == QLatin1String("1"))
            look.icon = favouriteMark;
    } catch (const fb::Error &) {
        // A list whose statement has no read marks paints plainly.
    }
}
