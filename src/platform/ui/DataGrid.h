#pragma once
// A read-only grid over a DataSetModel: its current row is the dataset's current row both ways,
// rows are fetched as the user scrolls to them, the column header carries ordered sort marks,
// cells are drawn through a CellDelegate, and selected rows are kept as record bookmarks in the
// order the user selected them.
#include "platform/data/DataSet.h"

#include <QList>
#include <QTableView>

#include <functional>

class QLabel;

namespace data {
class DataSetModel;
}

namespace ui {

class CellDelegate;
class SortMarkHeader;

class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);

    // The grid does not own the model.
    void setDataSetModel(data::DataSetModel *model);
    data::DataSetModel *dataSetModel() const { return m_model; }
    // Null without a model.
    data::DataSet *dataSet() const;

    SortMarkHeader *sortHeader() const { return m_header; }
    CellDelegate *cellDelegate() const { return m_delegate; }

    // Several rows may be selected (Ctrl and Shift with the mouse or keys); otherwise one.
    void setMultiRowSelect(bool on);
    // The bookmarks of the selected rows, in the order they were selected.
    QList<data::DataSet::Bookmark> selectedBookmarks() const { return m_selected; }
    void clearSelectedRows();

    // Where the grid stands: the current row and how many rows it is below the top of the view.
    struct Position
    {
        data::DataSet::Bookmark current;
        int rowsFromTop = 0;
    };
    Position position() const;
    // Goes back to the row, when it is still there, at the same place in the view.
    void restorePosition(const Position &position);
    // Runs work that reads the grid's dataset again and puts it on a row; the grid then shows that
    // row as many rows below the top of the view as the current row was before.
    void keepPlaceThrough(const std::function<void()> &work);

    // How a column meets the width of the view.
    enum class ColumnFit {
        // It takes the width the other shown columns leave.
        Fill,
        // It narrows when the shown columns are wider than the view, so that the columns right
        // of it stay whole beside the scroll bar, and widens again, when room comes back, up to
        // the width it was last given (by the program or by the user dragging it). Room beyond
        // that goes to the last column when the header stretches it.
        GiveWay,
    };
    // Fits the column, never narrower than the minimum, whenever the view's width changes or
    // another column is resized. -1 (the default) lets every column keep its width.
    void setFitColumn(int column, int minimum, ColumnFit fit);
    // The width the column was given: for a column that gives way, the width it widens back to;
    // for any other, its width now.
    int givenColumnWidth(int column) const;

    // Incremental search, run by typing in the grid: the text typed so far moves the grid to the
    // first row of the list whose cell in the current column starts with it (case aside),
    // fetching rows as needed, and is shown at the foot of the grid. A key that would leave no
    // row found is refused with a beep. In a column that shows icons in place of text the
    // first column on the screen that shows text is searched. Backspace takes back the last
    // key; Esc, any other move of the current cell, a new list or leaving the grid ends the search.
    void keyboardSearch(const QString &search) override;
    // The text typed so far; empty when no search is going on.
    QString searchText() const { return m_searchText; }
    // Whether the column is on the screen with text in its cells: neither hidden nor a column
    // of icons.
    bool showsText(int column) const;

signals:
    // Moving the dataset or fetching rows failed.
    void failed(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The column typing searches; -1 when no column shows text.
    int searchColumn() const;
    void showSearchText();
    void endSearch();
    void followDataSet(int row);
    void takeSelection(const QItemSelection &selected, const QItemSelection &deselected);
    data::DataSet::Bookmark bookmarkOf(int row) const;
    void fitColumn();

    data::DataSetModel *m_model = nullptr;
    SortMarkHeader *m_header;
    CellDelegate *m_delegate;
    QList<data::DataSet::Bookmark> m_selected;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_fitColumn = -1;
    int m_fitMinimum = 0;
    ColumnFit m_fit = ColumnFit::Fill;
    // The width the fitted column was last given from outside.
    int m_fitWanted = 0;
    bool m_fitting = false;
    QString m_searchText;
    QLabel *m_searchLabel;
    // Set while the search itself moves the current cell, which then does not end the search.
    bool m_searchMoving = false;
};

} // namespace ui
