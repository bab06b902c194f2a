/*
 * Binds a QTableView to a DataSetModel in both directions: a current-row change in the selection
 * model is pushed to the model with setCurrentRow, and the model's currentRowChanged pulls the
 * grid along through followDataSet. Selection changes are kept as key-field bookmarks in
 * m_selected, one column is fitted to the viewport's width whenever widths change, and typed text
 * drives a search through FindCell that a floating label shows. Two flags guard against re-entry:
 * m_fitting while fitColumn resizes sections itself, and m_searchMoving while the search moves the
 * current cell.
 */
#include "platform/ui/DataGrid.h"

#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/GridFind.h"
#include "platform/ui/SortMarkHeader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <optional>

namespace ui {
namespace {

// The narrow column left of the rows that points at the current row, as database grids do.
class RowIndicator : public QHeaderView
{
public:
    explicit RowIndicator(QTableView *grid)
        : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        // Fixed and not clickable, so rows can be neither resized nor selected from this column.
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override { return {14, defaultSectionSize()}; }

protected:
    // Every section is drawn as a blank header; only the current row gets a right-pointing
    // triangle, 5 pixels wide and 8 high, around the section's centre, in the palette's
    // button-text colour.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        option.text.clear();
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        if (m_grid->currentIndex().row() != logicalIndex)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect).center();
        QPainterPath arrow;
        arrow.moveTo(c.x() - 2.5, c.y() - 4);
        arrow.lineTo(c.x() + 2.5, c.y());
        arrow.lineTo(c.x() - 2.5, c.y() + 4);
        arrow.closeSubpath();
        painter->fillPath(arrow, palette().color(QPalette::ButtonText));
        painter->restore();
    }

private:
    QTableView *m_grid;
};

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_header(new SortMarkHeader(this)), m_delegate(new CellDelegate(this)),
      m_searchLabel(new QLabel(this))
{
    setHorizontalHeader(m_header);
    setVerticalHeader(new RowIndicator(this));
    // Rows are six pixels taller than a line of the grid's font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(m_delegate);
    // Read-only, and whole rows are selected, one at a time until setMultiRowSelect turns on
    // several.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    m_header->setHighlightSections(false);
    // Resizes made by fitColumn itself are ignored through m_fitting. A resize of the fitted
    // column from outside, such as a user's drag, becomes the width it widens back to; a resize of
    // any other column fits the fitted one again.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_fitting)
            return;
        if (column == m_fitColumn)
            m_fitWanted = size;
        else
            fitColumn();
    });
    // A column added or removed changes the room the fitted column has.
    connect(m_header, &QHeaderView::sectionCountChanged, this, &DataGrid::fitColumn);
    // The text typed so far stands at the foot of the grid, like a tooltip.
    m_searchLabel->setObjectName("SearchText");
    m_searchLabel->setProperty("untranslated", true);
    // The label lets clicks through to the cells under it.
    m_searchLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_searchLabel->setFrameShape(QFrame::Box);
    m_searchLabel->setMargin(2);
    m_searchLabel->setAutoFillBackground(true);
    m_searchLabel->setBackgroundRole(QPalette::ToolTipBase);
    m_searchLabel->setForegroundRole(QPalette::ToolTipText);
    m_searchLabel->hide();
}

data::DataSet *DataGrid::dataSet() const
{
    return m_model ? m_model->dataSet() : nullptr;
}

void DataGrid::setDataSetModel(data::DataSetModel *model)
{
    // Connections to the previous model go first, so its signals no longer reach the grid; the
    // bookmarks and the search belonged to its rows.
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_selected.clear();
    endSearch();
    m_model = model;
    // setModel gives the grid a new selection model, so the connections to selectionModel() below
    // are made after it.
    setModel(model);
    if (!model)
        return;
    m_modelConnections << connect(model, &data::DataSetModel::currentRowChanged, this,
                                  &DataGrid::followDataSet);
    // After a reset the old bookmarks no longer match what is shown. recNo counts from 1 and the
    // grid's rows from 0, hence the minus one.
    m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_selected.clear();
        endSearch();
        if (data::DataSet *rows = dataSet(); rows && rows->isOpen())
            followDataSet(rows->recNo() - 1);
    });
    m_modelConnections << connect(model, &data::DataSetModel::failed, this, &DataGrid::failed);
    // The row indicator is repainted so the arrow follows the current row.
    m_modelConnections << connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                  [this](const QModelIndex &current) {
                                      verticalHeader()->viewport()->update();
                                      if (current.isValid())
                                          m_model->setCurrentRow(current.row());
                                  });
    m_modelConnections << connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                  &DataGrid::takeSelection);
    // A dataset that is already open puts the grid on its current record at once.
    if (data::DataSet *rows = dataSet(); rows && rows->isOpen())
        followDataSet(rows->recNo() - 1);
}

void DataGrid::setMultiRowSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::clearSelectedRows()
{
    if (selectionModel())
        selectionModel()->clearSelection();
    m_selected.clear();
}

void DataGrid::followDataSet(int row)
{
    // Rows outside the model and the row the grid already stands on are ignored, so a signal for
    // the row the grid shows changes nothing.
    if (!m_model || row < 0 || row >= m_model->rowCount() || currentIndex().row() == row)
        return;
    // The current column is kept; with no current cell the column is 0.
    const QModelIndex target = m_model->index(row, qMax(0, currentIndex().column()));
    // A move made by the program carries a lone selected row along, as a click would; a
    // selection of several rows stays as the user made it (commands walk it row by row).
    const bool carry = selectionModel()->selectedRows().size() <= 1;
    // With NoUpdate only the current cell moves and the selection is left untouched.
    selectionModel()->setCurrentIndex(target, carry ? QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows
                                                    : QItemSelectionModel::NoUpdate);
    scrollTo(target);
}

// The bookmark is the row's key-field values in keyFields order; it stays empty for a row out of
// range, without a dataset, or when there are no key fields.
data::DataSet::Bookmark DataGrid::bookmarkOf(int row) const
{
    data::DataSet *rows = dataSet();
    data::DataSet::Bookmark bookmark;
    if (!rows || row < 0 || row >= rows->recordCount())
        return bookmark;
    for (const QString &field : rows->keyFields())
        bookmark.append(rows->value(row, field));
    return bookmark;
}

void DataGrid::takeSelection(const QItemSelection &selected, const QItemSelection &deselected)
{
    try {
        // On a deselection the bookmarks of the rows still selected are gathered, and every kept
        // bookmark not among them is dropped; the survivors keep their order.
        if (!deselected.isEmpty()) {
            QList<data::DataSet::Bookmark> still;
            for (const QModelIndex &index : selectionModel()->selectedRows())
                still.append(bookmarkOf(index.row()));
            m_selected.removeIf([&](const data::DataSet::Bookmark &b) { return !still.contains(b); });
        }
        // New rows are appended in range order, skipping empty bookmarks and ones already kept, so
        // the list stays in the order the rows were first selected.
        for (const QItemSelectionRange &range : selected)
            for (int row = range.top(); row <= range.bottom(); ++row) {
                const data::DataSet::Bookmark bookmark = bookmarkOf(row);
                if (!bookmark.isEmpty() && !m_selected.contains(bookmark))
                    m_selected.append(bookmark);
            }
    } catch (const fb::Error &e) {
        // Reading key values can throw an fb::Error; it is reported through failed instead of
        // escaping the slot.
        emit failed(e.message());
    }
}

DataGrid::Position DataGrid::position() const
{
    Position position;
    data::DataSet *rows = dataSet();
    // No position is given without an open dataset, a current record or key fields to make a
    // bookmark from.
    if (!rows || !rows->isOpen() || rows->recNo() == 0 || rows->keyFields().isEmpty())
        return position;
    position.current = rows->bookmark();
    // rowAt(0) is the top visible row, or -1 for an empty view, which counts as 0. With record 25
    // current and row 20 at the top, the position is 4 rows from the top.
    position.rowsFromTop = qMax(0, rows->recNo() - 1 - qMax(0, rowAt(0)));
    return position;
}

void DataGrid::restorePosition(const Position &position)
{
    data::DataSet *rows = dataSet();
    if (!rows || !rows->isOpen() || position.current.isEmpty())
        return;
    try {
        // A bookmark that no longer finds its row leaves the grid and its scrolling where they
        // are.
        if (!rows->gotoBookmark(position.current))
            return;
    } catch (const fb::Error &e) {
        emit failed(e.message());
        return;
    }
    // With record 40 current and 4 rows from the top, the scroll bar is set to 35; a record near
    // the top clamps at 0.
    verticalScrollBar()->setValue(qMax(0, rows->recNo() - 1 - position.rowsFromTop));
}

void DataGrid::keepPlaceThrough(const std::function<void()> &work)
{
    const auto rowsFromTop = [this]() -> std::optional<int> {
        const data::DataSet *rows = dataSet();
        if (!rows || !rows->isOpen() || rows->recNo() == 0)
            return std::nullopt;
        return rows->recNo() - 1 - qMax(0, rowAt(0));
    };
    // The offset is taken before the work. The view is scrolled again only when there is a current
    // record both before and after; otherwise the scrolling is left as the work made it.
    const std::optional<int> before = rowsFromTop();
    work();
    if (before && rowsFromTop())
        verticalScrollBar()->setValue(qMax(0, dataSet()->recNo() - 1 - *before));
}

void DataGrid::setFitColumn(int column, int minimum, ColumnFit fit)
{
    m_fitColumn = column;
    m_fitMinimum = minimum;
    m_fit = fit;
    // A zero wanted width makes fitColumn take the column's present width as the width to give way
    // back to.
    m_fitWanted = 0;
    fitColumn();
}

int DataGrid::givenColumnWidth(int column) const
{
    // Only a column that gives way, and that has had a width recorded, answers with the wanted
    // width rather than its width now.
    if (column == m_fitColumn && m_fit == ColumnFit::GiveWay && m_fitWanted > 0)
        return m_fitWanted;
    return columnWidth(column);
}

void DataGrid::keyboardSearch(const QString &search)
{
    QString typed;
    // Only printable characters count, so keys whose text is a control character leave the search
    // untouched.
    for (const QChar c : search) {
        if (c.isPrint())
            typed += c;
    }
    const QString text = m_searchText + typed;
    // A search never starts at a blank.
    if (!m_model || typed.isEmpty() || text.front().isSpace())
        return;
    const int column = searchColumn();
    if (column < 0)
        return;
    FindRequest request;
    request.text = text;
    request.column = column;
    request.match = FindRequest::Match::FromBeginning;
    request.direction = FindRequest::Direction::Down;
    // The whole text is searched again, not just the new key, so typing "ab" after "a" can land on
    // a later row.
    const FoundCell found = FindCell(*m_model, request, -1);
    // On no match m_searchText is left as it was, so the refused key is simply dropped.
    if (found.row < 0) {
        QApplication::beep();
        return;
    }
    m_searchText = text;
    const QModelIndex cell = m_model->index(found.row, column);
    // The flag stops currentChanged from ending the search this move just carried on.
    m_searchMoving = true;
    setCurrentIndex(cell);
    m_searchMoving = false;
    scrollTo(cell);
    showSearchText();
}

bool DataGrid::showsText(int column) const
{
    if (!model() || column < 0 || column >= model()->columnCount() || isColumnHidden(column))
        return false;
    // The styler is asked about one cell of the column, in the current row or row 0 without one,
    // and its textHidden decides for the whole column.
    return !m_delegate->look(model()->index(qMax(0, currentIndex().row()), column)).textHidden;
}

int DataGrid::searchColumn() const
{
    // The current column wins; otherwise columns are tried in on-screen order through
    // logicalIndex, so a moved column is judged where it stands.
    if (showsText(currentIndex().column()))
        return currentIndex().column();
    for (int place = 0; place < m_header->count(); ++place) {
        if (const int column = m_header->logicalIndex(place); showsText(column))
            return column;
    }
    return -1;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // Esc, Backspace and Space are taken over only while a search is going on; every other key,
    // and these without a search, go to QTableView, which passes typed text on to keyboardSearch.
    if (!m_searchText.isEmpty()) {
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        switch (event->key()) {
        case Qt::Key_Escape:
            endSearch();
            event->accept();
            return;
        case Qt::Key_Backspace:
            // Taking back a key only shortens the text; the grid stays on the row already found.
            m_searchText.chop(1);
            if (m_searchText.isEmpty())
                endSearch();
            else
                showSearchText();
            event->accept();
            return;
        case Qt::Key_Space:
            // Within a search a blank is part of the text, not a selection of the row.
            if (plain) {
                keyboardSearch(event->text());
                event->accept();
                return;
            }
            // A space with Ctrl, Alt or Meta is left to the table view.
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Any move of the current cell not made by the search ends it.
    if (!m_searchMoving)
        endSearch();
}

void DataGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    endSearch();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumn();
    // The label is placed again, since the viewport's foot has moved.
    if (!m_searchText.isEmpty())
        showSearchText();
}

void DataGrid::fitColumn()
{
    // A resize made here fires sectionResized back into this method; m_fitting, still set when the
    // stretch is turned back on, cuts that off.
    if (m_fitting || m_fitColumn < 0 || m_fitColumn >= m_header->count())
        return;
    m_fitting = true;
    // The first fit records the column's present width as its wanted width.
    if (m_fitWanted <= 0)
        m_fitWanted = m_header->sectionSize(m_fitColumn);
    // A stretched last column is measured at its own width, so that the fitted column can take
    // back the room the stretch had.
    const bool stretched = m_header->stretchLastSection();
    if (stretched)
        m_header->setStretchLastSection(false);
    int others = 0;
    for (int column = 0; column < m_header->count(); ++column)
        if (column != m_fitColumn && !m_header->isSectionHidden(column))
            others += m_header->sectionSize(column);
    // For example, a viewport 800 wide with 650 taken by the other shown columns leaves 150: Fill
    // gives 150, and GiveWay with a wanted 200 gives 150. At 1000 wide Fill gives 350 and GiveWay
    // 200. A minimum of 100 outweighs a room of 60.
    const int room = viewport()->width() - others;
    m_header->resizeSection(m_fitColumn,
                            qMax(m_fitMinimum, m_fit == ColumnFit::Fill ? room : qMin(m_fitWanted, room)));
    if (stretched)
        m_header->setStretchLastSection(true);
    m_fitting = false;
}

void DataGrid::showSearchText()
{
    m_searchLabel->setText(m_searchText);
    // The label is sized to its text and set at the viewport's bottom-left; both are children of
    // the grid, so the viewport's geometry is in the label's coordinates, and raise keeps it above
    // the viewport.
    m_searchLabel->adjustSize();
    const QRect area = viewport()->geometry();
    m_searchLabel->move(area.left(), area.bottom() + 1 - m_searchLabel->height());
    m_searchLabel->show();
    m_searchLabel->raise();
}

void DataGrid::endSearch()
{
    // The text is cleared so keyPressEvent stops taking over keys.
    m_searchText.clear();
    m_searchLabel->hide();
}

} // namespace ui
