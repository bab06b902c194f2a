/*
 * Presents a DataSet to Qt item views as a QAbstractTableModel. The constructor turns each dataset
 * signal into the matching model notification, and m_rowCount tracks the rows announced so far,
 * while data() reads values through field indexes that reset() looks up again whenever the dataset
 * opens or closes. Views fetch further rows through canFetchMore() and fetchMore(), and in-place
 * edits go through DataSet::writeField(). The current row is followed in both directions through
 * setCurrentRow() and currentRowChanged(), and dataset errors are reported through failed()
 * instead of reaching the view as exceptions.
 */
#include "platform/data/DataSetModel.h"

#include "platform/fb/Error.h"

#include <QDateTime>
#include <QLocale>

namespace data {

DataSetModel::DataSetModel(DataSet *dataSet, const QList<Column> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet), m_columns(columns)
{
    connect(dataSet, &DataSet::opened, this, &DataSetModel::reset);
    connect(dataSet, &DataSet::closed, this, &DataSetModel::reset);
    connect(dataSet, &DataSet::rowsFetched, this, [this](int first, int last) {
        // Only a batch that starts right after the announced rows can be told to views as an
        // insert: with 100 rows announced, rows 100..199 are inserted, but a batch starting at 150
        // resets the model.
        if (first != m_rowCount)
            return reset();
        beginInsertRows(QModelIndex(), first, last);
        m_rowCount = last + 1;
        endInsertRows();
    });
    connect(dataSet, &DataSet::rowInserted, this, [this](int row) {
        beginInsertRows(QModelIndex(), row, row);
        ++m_rowCount;
        endInsertRows();
    });
    connect(dataSet, &DataSet::rowRemoved, this, [this](int row) {
        beginRemoveRows(QModelIndex(), row, row);
        --m_rowCount;
        endRemoveRows();
    });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        // Indices outside the announced rows, such as -1 when there is no current row, are
        // ignored; otherwise every column of the row is repainted.
        if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(dataSet, &DataSet::currentRowChanged, this,
            [this] { emit currentRowChanged(m_dataSet->recNo() - 1); });
    reset();
}

void DataSetModel::reset()
{
    beginResetModel();
    // The count comes from the buffer because the batch fetched at open is not announced through
    // rowsFetched.
    m_rowCount = m_dataSet && m_dataSet->isOpen() ? m_dataSet->recordCount() : 0;
    m_fieldIndexes.clear();
    for (const Column &column : std::as_const(m_columns))
        m_fieldIndexes.append(m_dataSet ? m_dataSet->fieldIndex(column.field) : -1);
    endResetModel();
}

QString DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

int DataSetModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndexes.size() ? m_fieldIndexes[column] : -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != ValueRole && role != Qt::EditRole)
        return QVariant();
    const int field = fieldIndex(index.column());
    // Checking both counts keeps reads inside rows that views know of and that the buffer still
    // holds, since the two can differ until a signal arrives.
    if (!index.isValid() || field < 0 || !m_dataSet || index.row() >= m_rowCount
        || index.row() >= m_dataSet->recordCount())
        return QVariant();
    try {
        const QVariant value = m_dataSet->value(index.row(), field);
        if (role == ValueRole)
            return value;
        // EditRole gives the raw value, so editors start from the typed value rather than the
        // display text.
        return role == Qt::EditRole ? value : QVariant(displayText(value));
    } catch (const fb::Error &) {
        // A BLOB that can no longer be read (its transaction ended) shows as empty; painting
        // is no place to report it.
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section].title)
                                                          : QVariant();
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                 int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole)
        || section < 0 || section >= m_columns.size())
        return false;
    m_columns[section].title = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A column without a matching field stays read-only even in an editable model.
    if (m_editable && index.isValid() && fieldIndex(index.column()) >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid() || !m_dataSet || fieldIndex(index.column()) < 0)
        return false;
    // An unchanged value is accepted without posting, so committing an editor without a change
    // writes nothing to the database.
    if (data(index, ValueRole) == value)
        return true;
    const QString error = m_dataSet->writeField(index.row(), fieldAt(index.column()), value);
    if (!error.isEmpty())
        emit failed(error);
    return error.isEmpty();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->isOpen() && !m_dataSet->isAllFetched();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    try {
        m_dataSet->fetchMore();
    } catch (const fb::Error &e) {
        emit failed(e.message());
    }
}

void DataSetModel::setCurrentRow(int row)
{
    // Selecting the row that is already current triggers no move, so no post of an edited row
    // happens.
    if (!m_dataSet || !m_dataSet->isOpen() || row < 0 || row == m_dataSet->recNo() - 1)
        return;
    try {
        m_dataSet->setRecNo(row + 1);
    } catch (const fb::Error &e) {
        emit failed(e.message());
    }
}

QString DataSetModel::displayText(const QVariant &value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::QByteArray:
        // NULL and binary data show as empty text.
        return QString();
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A timestamp at exactly midnight shows as its date alone.
        return moment.time() == QTime(0, 0) ? locale.toString(moment.date(), QLocale::ShortFormat)
                                            : locale.toString(moment, QLocale::ShortFormat);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits are what a double holds exactly; the rest is noise.
        return locale.toString(value.toDouble(), 'g', 15);
    case QMetaType::LongLong:
    case QMetaType::Int:
        // Int and LongLong share one path; group separators are omitted, so 12345 shows as
        // "12345".
        return locale.toString(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace data
