/*
 * Keeps three stores in step: the keys, the cells of each row, and a hash from key to row. Rows
 * are added only by set and columns only by addColumn. Each existing row grows by one cell when a
 * column is added, so every row has as many cells as there are languages.
 */
#include "core/TranslationTable.h"

void TranslationTable::addColumn(const QString &language)
{
    Languages.append(language);
    for (auto &row : Cells)
        row.emplace_back();
}

void TranslationTable::set(const QString &key, const QString &language, const QString &translation)
{
    const int column = columnIndex(language);
    // A language that was never added is ignored and adds no row.
    if (column < 0)
        return;
    // Keys are cut to CellLength characters before lookup, so two keys sharing their first 254
    // characters end up in one row.
    const QString storedKey = key.left(CellLength);
    int row = rowOfKey(storedKey);
    if (row < 0) {
        row = int(Keys.size());
        Keys.push_back(storedKey);
        Cells.emplace_back(Languages.size());
        RowByKey.insert(storedKey, row);
    }
    Cells[row][column] = translation.left(CellLength);
}

int TranslationTable::rowOfKey(const QString &key) const
{
    return RowByKey.value(key, -1);
}

int TranslationTable::rowShownAs(const QString &text, const QString &column) const
{
    // The Original column holds the keys, so the hash finds the row. Other columns are scanned
    // from row 0, and the first row whose shown text matches wins; a missing cell matches through
    // its key.
    if (column == Original)
        return rowOfKey(text);
    for (int row = 0; row < rowCount(); ++row)
        if (shown(row, column) == text)
            return row;
    return -1;
}

QString TranslationTable::shown(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // "Original" is never in Languages, so it gets -1 and shows the key.
    if (c < 0 || Cells[row][c].isEmpty())
        return Keys[row];
    return Cells[row][c];
}

int TranslationTable::columnIndex(const QString &column) const
{
    return Languages.indexOf(column);
}
