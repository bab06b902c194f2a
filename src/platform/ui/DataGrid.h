#pragma once
// A read-only grid over a DataSetModel: its current row is the dataset's current row both ways,
// rows are fetched as the user scrolls to them, the column header carries ordered sort marks,
// cells are drawn through a CellDelegate, selected rows are kept as record bookmarks in the
// order the user selected them, and typing in the grid searches the current column.
#include "platform/data/DataSet.h"

#include <QList>
#include <QTableView>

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

    data::DataSetModel *m_model = nullptr;
    SortMarkHeader *m_header;
    CellDelegate *m_delegate;
    QList<data::DataSet::Bookmark> m_selected;
    QList<QMetaObject::Connection> m_modelConnections;
    QString m_searchText;
    QLabel *m_searchLabel;
    // Set while the search itself moves the current cell, which then does not end the search.
    bool m_searchMoving = false;
};

} // namespace ui
