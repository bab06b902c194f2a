#pragma once
// A DataSet as a table for item views: its fetched rows, a chosen set of its fields as columns,
// and more rows fetched only when the view scrolls to them.
#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

namespace data {

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // The field's value as the dataset gives it, for delegates that draw it themselves.
        ValueRole = Qt::UserRole + 1,
    };
    struct Column
    {
        QString field;
        QString title;
    };

    DataSetModel(DataSet *dataSet, const QList<Column> &columns, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    QString fieldAt(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Qt::DisplayRole gives displayText() of the value, ValueRole the value itself.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Sets a column's title (Qt::DisplayRole or Qt::EditRole), as a change of language does.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;

    // Cells of an editable model are edited in place: a committed cell is posted to the dataset at
    // once through its update statement. A failure is reported by failed() and the row is left
    // as it was.
    void setEditable(bool editable) { m_editable = editable; }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void fetchMore(const QModelIndex &parent) override;

    // A value as plain text: dates in the locale's short form (a timestamp at midnight as its
    // date alone), numbers without group separators and without binary noise ("0.3", not
    // "0.30000000000000004"); nothing for NULL or binary data.
    static QString displayText(const QVariant &value);

public slots:
    // Makes the view's row the dataset's current row.
    void setCurrentRow(int row);

signals:
    // The dataset's current row moved (0-based; -1 when there is none), for the view to follow.
    void currentRowChanged(int row);
    // Fetching more rows or moving the dataset failed; the view shows what it has.
    void failed(const QString &message);

private:
    void reset();
    int fieldIndex(int column) const;

    QPointer<DataSet> m_dataSet;
    QList<Column> m_columns;
    // The dataset's index of each column's field, found again at each open; -1 when absent.
    QList<int> m_fieldIndexes;
    // The rows announced to views so far; the dataset's buffer changes a moment before its
    // signal reaches this model.
    int m_rowCount = 0;
    bool m_editable = false;
};

} // namespace data
