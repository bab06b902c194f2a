#include "platform/ui/GridFind.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

// Makes row `row` present in the model, fetching as needed; false when the list has no such row.
bool ensureRow(QAbstractItemModel &model, int row)
{
    while (row >= model.rowCount() && model.canFetchMore({})) {
        const int before = model.rowCount();
        model.fetchMore({});
        // A fetch that fails brings nothing: the rows held are all there is to search.
        if (model.rowCount() == before)
            return false;
    }
    return row < model.rowCount();
}

// The column of the row's first matching cell; -1 when none matches.
int matchingColumn(const QAbstractItemModel &model, const FindRequest &request, int row)
{
    const int first = request.column >= 0 ? request.column : 0;
    const int last = request.column >= 0 ? request.column : model.columnCount() - 1;
    for (int c = first; c <= last && c < model.columnCount(); ++c) {
        if (request.column < 0 && request.skippedColumns.contains(c))
            continue;
        if (CellMatches(model.data(model.index(row, c)).toString(), request))
            return c;
    }
    return -1;
}

} // namespace

bool CellMatches(const QString &cell, const FindRequest &request)
{
    if (request.text.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = request.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (request.match) {
    case FindRequest::Match::WholeField:
        return cell.compare(request.text, cs) == 0;
    case FindRequest::Match::FromBeginning:
        return cell.startsWith(request.text, cs);
    case FindRequest::Match::AnyPart:
        break;
    }
    return cell.contains(request.text, cs);
}

FoundCell FindCell(QAbstractItemModel &model, const FindRequest &request, int from)
{
    const auto found = [&](int row) { return matchingColumn(model, request, row); };
    if (request.direction == FindRequest::Direction::Up) {
        if (from < 0) {
            // From below the last row: the whole list is fetched first.
            ensureRow(model, std::numeric_limits<int>::max());
            from = model.rowCount();
        }
        for (int row = std::min(from, model.rowCount()) - 1; row >= 0; --row) {
            if (const int column = found(row); column >= 0)
                return {row, column};
        }
        return {};
    }
    for (int row = from + 1; ensureRow(model, row); ++row) {
        if (const int column = found(row); column >= 0)
            return {row, column};
    }
    if (request.direction == FindRequest::Direction::All) {
        for (int row = 0; row <= from && row < model.rowCount(); ++row) {
            if (const int column = found(row); column >= 0)
                return {row, column};
        }
    }
    return {};
}

} // namespace ui
