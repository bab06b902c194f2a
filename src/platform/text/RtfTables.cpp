// The RTF reader's tables: the row and cell words, and the grid of cells the rows give, which
// becomes the document's table, its columns and merged cells, when the table ends.
#include "platform/text/Rtf.h"
#include "platform/text/RtfReader.h"

#include <QTextTable>

#include <limits>
#include <set>

namespace text::rtf {
namespace {

// True when, in the row's cells given by number, one cell begins at the column and spans
// exactly span columns.
bool cellSpans(const std::vector<int> &cells, int column, int span)
{
    if (column < 0 || span < 1 || column + span > int(cells.size()))
        return false;
    const int cell = cells[column];
    if (column > 0 && cells[column - 1] == cell)
        return false;
    const auto end = std::find_if(cells.begin() + column, cells.end(), [cell](int c) { return c != cell; });
    return end - cells.begin() == column + span;
}

} // namespace

bool Reader::tableWord(const QByteArray &word, bool hasParam, int param)
{
    // The marks of nested tables' cells and rows end those of the paragraph's table; deeper than
    // the tables read, they are text.
    const int nested = std::max(m_para.tableLevel, 2);
    if (word == "cell") {
        endCell(1);
    } else if (word == "row") {
        endRow(1);
    } else if (word == "nestcell" && nested <= MaxTableDepth) {
        endCell(nested);
    } else if (word == "nestrow" && nested <= MaxTableDepth) {
        endRow(nested);
    } else if (word == "intbl") {
        m_para.tableLevel = std::max(m_para.tableLevel, 1);
    } else if (word == "itap") {
        m_para.tableLevel = std::clamp(param, 0, MaxTableDepth + 1);
    } else if (rowWord(word, hasParam, param)) {
        m_rowOpen = m_rowOpen || word == "trowd";
    } else {
        return false;
    }
    return true;
}

// The words of a row's definition; false for any other word.
bool Reader::rowWord(const QByteArray &word, bool hasParam, int param)
{
    const int twips = std::clamp(param, -MaxBoundary, MaxBoundary);
    if (word == "trowd") {
        m_rowDefinedAt = m_position;
        m_cells.clear();
        m_nextCell = {};
        m_rowLeft = 0;
        m_rowAlignment = Qt::AlignLeft;
    } else if (word == "trgaph") {
        m_cellGap = std::clamp(param, 0, MaxTwips);
    } else if (word == "trleft") {
        m_rowLeft = twips;
    } else if (word == "trql" || word == "trqc" || word == "trqr") {
        m_rowAlignment = word == "trqc" ? Qt::AlignHCenter : word == "trqr" ? Qt::AlignRight : Qt::AlignLeft;
    } else if (word == "cellx") {
        m_nextCell.right = twips;
        if (m_cells.size() < size_t(MaxColumns))
            m_cells.push_back(m_nextCell);
        m_nextCell = {};
    } else if (word == "clcbpat") {
        m_nextCell.background = std::max(param, 0);
    } else if (word == "clbrdrt" || word == "clbrdrb" || word == "clbrdrl" || word == "clbrdrr") {
        m_nextCell.borders = true;
    } else if (word == "clmgf" || word == "clmrg") {
        (word == "clmgf" ? m_nextCell.mergeFirst : m_nextCell.merged) = !hasParam || param != 0;
    } else if (word == "clvmgf" || word == "clvmrg") {
        (word == "clvmgf" ? m_nextCell.mergeTop : m_nextCell.mergedBelow) = !hasParam || param != 0;
    } else {
        return false;
    }
    return true;
}

// The depth of the table the content that comes goes into, 0 for none.
int Reader::contentLevel() const
{
    const int level = std::max(m_para.tableLevel, m_rowOpen ? std::max(tableDepth(), 1) : 0);
    return std::min(level, MaxTableDepth);
}

// The groups open, the document's own among them.
int Reader::openGroups() const
{
    return int(m_groups.size()) - 1 + m_overflowDepth;
}

// The depth of the table being read, 0 for none.
int Reader::tableDepth() const
{
    return int(m_outerTables.size()) + (m_table ? 1 : 0);
}

// Enters a cell of the tables down to the level: a table that is not there yet begins at the
// cursor, in the cell of the table around it.
void Reader::enterTables(int level)
{
    while (level > 0) {
        if (!m_table || !m_inCell)
            enterCell();
        if (tableDepth() >= level)
            return;
        m_outerTables.push_back(takeTable());
    }
}

// Ends the tables deeper than the level; the cursor stays after the last ended, in the cell of
// the table around it.
void Reader::leaveTables(int level)
{
    while (tableDepth() > level) {
        if (m_table)
            leaveTable();
        if (m_outerTables.empty())
            return;
        restoreTable(std::move(m_outerTables.back()));
        m_outerTables.pop_back();
    }
}

TableState Reader::takeTable()
{
    TableState state{m_table,  m_row,      m_cellIndex, m_columnLimit, m_inCell,
                     m_rowOpen, m_rowBorders, std::move(m_columnEdges), std::move(m_rowColumns),
                     std::move(m_cellTop), std::move(m_cellOf), m_tableLeft, m_rowLeft, m_cellGap,
                     std::move(m_cells), m_nextCell, m_rowAlignment};
    restoreTable(TableState{});
    return state;
}

void Reader::restoreTable(TableState state)
{
    m_table = state.table;
    m_row = state.row;
    m_cellIndex = state.cellIndex;
    m_columnLimit = state.columnLimit;
    m_inCell = state.inCell;
    m_rowOpen = state.rowOpen;
    m_rowBorders = state.rowBorders;
    m_columnEdges = std::move(state.columnEdges);
    m_rowColumns = std::move(state.rowColumns);
    m_cellTop = std::move(state.cellTop);
    m_cellOf = std::move(state.cellOf);
    m_tableLeft = state.tableLeft;
    m_rowLeft = state.rowLeft;
    m_cellGap = state.cellGap;
    m_cells = std::move(state.cells);
    m_nextCell = state.nextCell;
    m_rowAlignment = state.rowAlignment;
}

void Reader::readLateRowDefinition()
{
    // Some writers define a row after its cells, just before its end: the bytes up to the row's
    // end are read ahead for a definition (\trowd) there, which then places the row's cells.
    // A nested table's rows are defined so always, in a group (\nesttableprops) that ends with
    // the row. The words of the definition are those read while the reader stands in the table.
    const int level = tableDepth();
    bool defining = false;
    ReadAhead ahead(*this, m_position + m_lookahead);
    for (ReadAhead::Token token = ahead.next(); token.kind != ReadAhead::Kind::End; token = ahead.next()) {
        if (ahead.tableDepth() < level)
            break; // the table ends
        if (token.kind != ReadAhead::Kind::Word)
            continue;
        const QByteArray &word = token.word.word;
        if (word == "row" || (word == "nestrow" && std::max(ahead.tableLevel(), 2) <= level))
            break;
        if ((defining || word == "trowd") && ahead.tableDepth() == level) {
            rowWord(word, token.word.hasParam, token.word.param);
            defining = true;
        }
    }
    m_lookahead -= std::min(ahead.position(), m_bytes.size()) - m_position;
}

TableAhead Reader::tableAhead()
{
    // The table's rows, read ahead from its first cell to the first text or paragraph mark
    // outside it, as the reader reads them: a paragraph is in the table while a row is open
    // (from \trowd to \row) or it says so (\intbl, or a cell mark), which holds to the end of
    // its group. The row definitions are read as the rows read them (placeRow): a row's cells
    // go where the definition at its first cell says, or one that comes after them (\trowd)
    // before its end.
    const std::vector<CellDefinition> definitionBefore = m_cells;
    const CellDefinition nextCellBefore = m_nextCell;
    const int rowLeftBefore = m_rowLeft, cellGapBefore = m_cellGap;
    const Qt::Alignment alignmentBefore = m_rowAlignment;
    const qsizetype definedAt = m_rowDefinedAt;
    TableAhead ahead;
    std::set<int> seen;
    int rowCells = 0; // the cell marks of the row so far
    bool rowBegun = true; // the row's first cell has begun: the table begins with it
    bool lateDefinition = false; // the row is defined (again) after its first cell
    std::vector<CellDefinition> placed = m_cells; // the definition at the row's first cell
    bool undefinedFirst = false; // the first row has no definition where it is placed
    ReadAhead tokens(*this, m_position + m_lookahead);
    // Content outside the table ends it; in the table it begins the row's first cell.
    const auto content = [&] {
        if (tokens.tableDepth() == 0)
            return false;
        if (!rowBegun)
            placed = m_cells;
        rowBegun = true;
        return true;
    };
    for (ReadAhead::Token token = tokens.next(); token.kind != ReadAhead::Kind::End; token = tokens.next()) {
        if (token.kind == ReadAhead::Kind::Content && !content())
            break;
        if (token.kind != ReadAhead::Kind::Word)
            continue;
        const QByteArray &word = token.word.word;
        if (word == "cell" || word == "nestcell") {
            content(); // a cell mark stands in a table, said so or not
            rowCells += word == "cell" ? 1 : 0;
        } else if (word == "row") {
            // A row mark after no cell and no text makes no row, and leaves the row open.
            if (rowBegun) {
                const std::vector<CellDefinition> &definition = lateDefinition ? m_cells : placed;
                undefinedFirst = undefinedFirst || (ahead.rows == 0 && definition.empty());
                addRowBoundaries(ahead, seen, definition);
                ++ahead.rows;
                ahead.widestRow = std::max(ahead.widestRow, rowCells);
            }
            rowBegun = lateDefinition = false;
            rowCells = 0;
        } else if (tokens.tableDepth() <= 1 && rowWord(word, token.word.hasParam, token.word.param) && word == "trowd") {
            lateDefinition = rowBegun;
        }
    }
    const qsizetype end = std::min(tokens.position(), m_bytes.size());
    m_lookahead -= end - m_position;
    ahead.bytes = end - (definedAt >= 0 ? std::min(definedAt, m_position) : m_position);
    m_cells = definitionBefore;
    m_nextCell = nextCellBefore;
    m_rowLeft = rowLeftBefore;
    m_cellGap = cellGapBefore;
    m_rowAlignment = alignmentBefore;
    // A first row placed without a definition is placed again at its end, by the definition
    // read by then, before any other row cuts columns: the columns then come as the rows do.
    if (undefinedFirst && !ahead.boundaries.empty())
        ahead = TableAhead{ahead.rows, {}, 0, ahead.bytes};
    return ahead;
}

void Reader::addRowBoundaries(TableAhead &ahead, std::set<int> &seen, const std::vector<CellDefinition> &cells)
{
    // As placeRow places the cells: a cell merged into the next one (\clmgf, \clmrg) ends at
    // no boundary, nor does one whose boundary lies left of where it begins.
    bool merging = false;
    int last = std::numeric_limits<int>::min();
    for (size_t i = 0; i < cells.size(); ++i) {
        merging = cells[i].mergeFirst || (merging && cells[i].merged);
        if ((merging && i + 1 < cells.size() && cells[i + 1].merged) || cells[i].right <= last)
            continue;
        last = cells[i].right;
        if (ahead.boundaries.size() < size_t(MaxColumns) && seen.insert(last).second)
            ahead.boundaries.push_back(last);
    }
}

void Reader::createTable(const TableAhead &ahead)
{
    // The table is made as large as it is read to be: Qt finds its cells anew after every change
    // of a table's shape, at a cost that grows with the table, and adds rows at a cost that grows
    // with the square of the cells added at once. The columns are the first boundaries that come,
    // as many as the table's bytes pay for; later boundaries go to the nearest of them.
    const int rows = std::max(ahead.rows, 1);
    m_columnLimit = int(std::clamp<qsizetype>(ahead.bytes / BytesPerCell / rows, MinColumns, MaxColumns));
    m_columnEdges.assign(ahead.boundaries.begin(),
                         ahead.boundaries.begin() + std::min<size_t>(ahead.boundaries.size(), m_columnLimit));
    std::sort(m_columnEdges.begin(), m_columnEdges.end());
    const int columns = m_columnEdges.empty() ? std::min(ahead.widestRow, m_columnLimit) : int(m_columnEdges.size());
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(m_cellGap / 15.0);
    m_table = m_cursor.insertTable(rows, std::max(columns, 1), format);
}

void Reader::enterCell()
{
    if (!m_table) {
        // The paragraph before the table has ended; the table follows it.
        createTable(m_outerTables.empty() ? tableAhead() : TableAhead{});
        m_row = 0;
        m_cellIndex = 0;
        m_rowColumns.clear();
        m_cellOf.clear();
        m_cellTop.clear();
        m_tableLeft = m_rowLeft;
    }
    if (m_rowColumns.empty())
        placeRow(); // the row's first cell: its definition so far says where its cells go
    // Rows beyond those read ahead are added in growing steps; the spare ones go at the end.
    if (m_table->rows() <= m_row)
        m_table->appendRows(std::max(2 * m_table->rows(), m_row + 1) - m_table->rows());
    const int column = columnOfCell(m_cellIndex);
    if (m_table->columns() <= column)
        appendColumns(column + 1 - m_table->columns());
    // A cell that holds text already (cells merged into one, cells beyond the last column) takes
    // the next cell's text as a paragraph of its own.
    const QTextTableCell cell = m_table->cellAt(m_row, column);
    m_cursor = cell.lastCursorPosition();
    m_inCell = true;
    m_pendingParagraph = cell.firstPosition() != cell.lastPosition();
}

void Reader::placeRow()
{
    // Each defined cell reaches from where the one before it ends to the column its right
    // boundary ends; the table's columns are the boundaries of all its rows.
    // Cells merged into one (\clmgf, \clmrg) are one cell: the boundaries between them are none.
    readLateRowDefinition();
    m_rowColumns = {0};
    bool merging = false;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const int start = m_rowColumns.back();
        merging = m_cells[i].mergeFirst || (merging && m_cells[i].merged);
        if (merging && i + 1 < m_cells.size() && m_cells[i + 1].merged)
            m_rowColumns.push_back(start);
        else
            m_rowColumns.push_back(std::min(columnEnding(m_cells[i].right, start), m_columnLimit));
    }
    m_tableLeft = std::min(m_tableLeft, m_rowLeft);
    if (m_table->columns() < m_rowColumns.back())
        appendColumns(m_rowColumns.back() - m_table->columns());
}

void Reader::appendColumns(int count)
{
    // The rows read so far end before the new columns.
    const int first = m_table->columns();
    m_table->appendColumns(count);
    for (int r = 0; r < m_row; ++r) {
        markNoCells(r, first, true);
        while (int(m_cellOf[r].size()) < m_table->columns())
            m_cellOf[r].push_back(newCell(r));
    }
}

// Numbers a new cell that begins in the given row.
int Reader::newCell(int row)
{
    m_cellTop.push_back(row);
    return int(m_cellTop.size()) - 1;
}

void Reader::markNoCells(int row, int from, bool noCell)
{
    for (int c = from; c < m_table->columns(); ++c) {
        QTextTableCell cell = m_table->cellAt(row, c);
        QTextCharFormat format = cell.format();
        if (cell.row() != row || cell.column() != c || format.boolProperty(NoCellProperty) == noCell)
            continue;
        if (noCell)
            format.setProperty(NoCellProperty, true);
        else
            format.clearProperty(NoCellProperty);
        cell.setFormat(format);
    }
}

int Reader::columnOfCell(int index) const
{
    // Cells beyond the row's definition follow its last one, a column each.
    const int defined = int(m_rowColumns.size()) - 1;
    const int column = index < defined ? m_rowColumns[index] : m_rowColumns.back() + index - defined;
    return std::min(column, m_columnLimit - 1);
}

int Reader::columnEnding(int right, int start)
{
    // A boundary left of where its cell begins makes no column: the cell takes one column.
    const auto at = std::lower_bound(m_columnEdges.begin(), m_columnEdges.end(), right);
    const int column = int(at - m_columnEdges.begin());
    if (column < start)
        return start + 1;
    if (at != m_columnEdges.end() && *at == right)
        return column + 1;
    const bool cuts = at != m_columnEdges.end() && column < m_table->columns(); // a column in two
    if (int(m_columnEdges.size()) >= m_columnLimit || (cuts && m_table->columns() >= m_columnLimit)) {
        // No further columns: the boundary goes to the nearest one there is.
        const bool before = at == m_columnEdges.end() || (at != m_columnEdges.begin() && right - at[-1] < *at - right);
        return std::max(before ? column : column + 1, start + 1);
    }
    m_columnEdges.insert(at, right);
    if (cuts)
        splitColumn(column);
    return column + 1;
}

void Reader::splitColumn(int column)
{
    // The new column goes after the one it is cut from: in the rows read so far, the cell
    // that covered the cut column covers the new one too. A row that has no cell in the cut
    // column has none in the new one, a column of its own as it would be had the table had
    // the column from its start.
    m_table->insertColumns(column + 1, 1);
    for (int r = 0; r < int(m_cellOf.size()); ++r) {
        std::vector<int> &cells = m_cellOf[r];
        QTextTableCell added = m_table->cellAt(r, column + 1);
        const bool noCell = m_table->cellAt(r, column).format().boolProperty(NoCellProperty);
        QTextCharFormat format = added.format();
        if (noCell)
            format.setProperty(NoCellProperty, true);
        else
            format.clearProperty(NoCellProperty);
        added.setFormat(format);
        cells.insert(cells.begin() + column + 1, noCell ? newCell(r) : cells[column]);
    }
}

void Reader::endCell(int level)
{
    m_para.tableLevel = level; // a cell mark stands in a table, said so or not
    if (tableDepth() > level) {
        flushRun();
        leaveTables(level);
    }
    if (m_inCell || tableDepth() != level || !joinsCellWithText()) {
        beginContent(); // an empty cell is one too
        flushRun();
        finishBlock();
        markEmptyBlock();
    }
    m_inCell = false;
    if (m_cellIndex < m_columnLimit - 1)
        ++m_cellIndex; // cells beyond the last column go into it
}

// True when the cell that the next cell mark ends, still empty, is merged into one that holds
// text already, to which it adds nothing.
bool Reader::joinsCellWithText() const
{
    if (!m_table || m_rowColumns.empty() || m_row >= m_table->rows())
        return false;
    const QTextTableCell cell = m_table->cellAt(m_row, columnOfCell(m_cellIndex));
    return cell.isValid() && cell.firstPosition() != cell.lastPosition();
}

void Reader::endRow(int level)
{
    flushRun();
    leaveTables(level);
    if (m_inCell && tableDepth() == level)
        endCell(level);
    if (!m_table || tableDepth() != level || m_cellIndex == 0)
        return; // a row without cells
    // A definition after the row's cells places them when it is the table's first: with no
    // columns to cut, its cells stay where they are.
    if (m_rowColumns.size() == 1 && !m_cells.empty() && m_columnEdges.empty())
        placeRow();
    // The row's definition (before or after its cells) gives the cells' backgrounds and merges,
    // and the row's left edge, which its first cell keeps.
    const int defined = std::min<int>(int(m_cells.size()), int(m_rowColumns.size()) - 1);
    for (int i = 0; i < defined; ++i) {
        const CellDefinition &cell = m_cells[i];
        if (cell.background > 0 && cell.background < int(m_colors.size()) && m_colors[cell.background].isValid()) {
            QTextTableCell at = m_table->cellAt(m_row, columnOfCell(i));
            QTextCharFormat format = at.format();
            format.setBackground(m_colors[cell.background]);
            at.setFormat(format);
        }
    }
    QTextTableCell first = m_table->cellAt(m_row, 0);
    QTextCharFormat firstFormat = first.format();
    firstFormat.setProperty(RowLeftProperty, m_rowLeft);
    first.setFormat(firstFormat);
    m_rowOpen = false;
    std::vector<int> cells;
    for (int c = 0; c < m_table->columns(); ++c)
        cells.push_back(newCell(m_row));
    mergeRowCells(cells);
    m_cellOf.push_back(std::move(cells));
    // The columns after the row's last cell have no cell of this row.
    markNoCells(m_row, std::max(m_rowColumns.back(), columnOfCell(m_cellIndex - 1) + 1), true);
    m_rowBorders = std::any_of(m_cells.begin(), m_cells.end(), [](const CellDefinition &c) { return c.borders; });
    ++m_row;
    m_cellIndex = 0;
    m_rowColumns.clear();
}

// Gives the columns of each of the row's cells merged into one (its boundaries, \clmgf and
// \clmrg) one cell number, and a cell merged into the one above (\clvmrg) that one's number.
void Reader::mergeRowCells(std::vector<int> &cells)
{
    const int defined = std::min<int>(int(m_cells.size()), int(m_rowColumns.size()) - 1);
    for (int i = 0; i < defined; ++i) {
        int last = i; // the last cell merged into this one (\clmgf, \clmrg)
        while (m_cells[i].mergeFirst && last + 1 < defined && m_cells[last + 1].merged)
            ++last;
        const int column = columnOfCell(i);
        if (column >= int(cells.size()))
            break;
        const int span = std::clamp(m_rowColumns[last + 1] - column, 1, int(cells.size()) - column);
        std::fill(cells.begin() + column, cells.begin() + column + span, cells[column]);
        if (m_cells[i].mergedBelow && joinsCellAbove(cells, column, span))
            std::fill(cells.begin() + column, cells.begin() + column + span, m_cellOf[m_row - 1][column]);
        i = last;
    }
}

// True when the row's cell at the column and the cell of the row above there begin at the
// column and span the same columns, and the one above is a cell of its row.
bool Reader::joinsCellAbove(const std::vector<int> &cells, int column, int span) const
{
    if (m_row == 0 || !cellSpans(cells, column, span) || !cellSpans(m_cellOf[m_row - 1], column, span))
        return false;
    const int above = m_cellOf[m_row - 1][column];
    return !m_table->cellAt(m_cellTop[above], column).format().boolProperty(NoCellProperty);
}

// Merges the table's cells as the rows read gave them, once its columns are final.
void Reader::mergeTableCells()
{
    struct Span
    {
        int row, column, height, width;
    };
    std::vector<Span> spans;
    std::vector<bool> done(m_cellTop.size(), false);
    const int rows = std::min<int>(int(m_cellOf.size()), m_table->rows());
    for (int r = 0; r < rows; ++r) {
        const int columns = std::min<int>(int(m_cellOf[r].size()), m_table->columns());
        for (int c = 0; c < columns; ++c) {
            const int cell = m_cellOf[r][c];
            if (done[cell])
                continue;
            done[cell] = true;
            int width = 1, height = 1;
            while (c + width < columns && m_cellOf[r][c + width] == cell)
                ++width;
            while (r + height < rows && c < int(m_cellOf[r + height].size()) && m_cellOf[r + height][c] == cell)
                ++height;
            if (width > 1 || height > 1)
                spans.push_back({r, c, height, width});
        }
    }
    // The last first: Qt moves every cell after the merged ones, which are few at the end.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        m_table->mergeCells(span->row, span->column, span->height, span->width);
}

void Reader::finishTable()
{
    // The spare rows go; the columns get the widths of the rows' boundaries.
    const int rows = std::max(m_row + (m_inCell || m_cellIndex > 0 ? 1 : 0), 1);
    if (m_table->rows() > rows)
        m_table->removeRows(rows, m_table->rows() - rows);
    mergeTableCells();
    QTextTableFormat format = m_table->format();
    // No wider than a boundary can lie from 0, so that the boundaries written read back.
    const int tableLeft = m_columnEdges.empty() ? m_tableLeft
                                                : std::max(m_tableLeft, m_columnEdges.back() - MaxBoundary);
    format.setProperty(TableLeftProperty, tableLeft);
    if (!m_columnEdges.empty() && int(m_columnEdges.size()) == m_table->columns()) {
        QList<QTextLength> widths;
        int left = tableLeft;
        for (const int right : m_columnEdges) {
            widths.append(QTextLength(QTextLength::FixedLength, std::max(right - left, 0) / 15.0));
            left = right;
        }
        format.setColumnWidthConstraints(widths);
    } else {
        // Columns that no boundary gives are written with widths of their own, which do not
        // make a narrower row again: every row gets a cell in every column.
        for (int r = 0; r < rows; ++r)
            markNoCells(r, 0, false);
    }
    format.setBorder(m_rowBorders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(m_cellGap / 15.0);
    format.setAlignment(m_rowAlignment);
    m_table->setFormat(format);
}

void Reader::leaveTable()
{
    finishTable();
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_inCell = false;
    m_pendingParagraph = false; // the paragraph after the table is there already
    m_rowDefinedAt = -1;
}

} // namespace text::rtf
