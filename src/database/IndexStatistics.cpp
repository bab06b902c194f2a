#include "database/IndexStatistics.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QStringList>

#include <cmath>

namespace database {
namespace {

// A table whose keys come from a generator, with the index on that key. The link tables grow
// with the books, so these three tell how far the library has grown.
struct KeyedTable
{
    const char *table;
    const char *keyIndex;
    const char *generator;
};

constexpr KeyedTable GrowingTables[] = {
    {"BOOK", "PK_BOOK", "GEN_BOOK_ID"},
    {"AUTOR", "PK_AUTOR", "GEN_AUTOR_ID"},
    {"SEQUENCES", "PK_SEQUENCES", "GEN_SEQUENCES_ID"},
};

// The rows the table had when its key index was last measured: the key is unique, so its
// selectivity is one over the row count then (0 for an empty table).
qint64 measuredRows(fb::Statement &selectivity, const KeyedTable &table)
{
    selectivity.setString(QStringLiteral("name"), QString::fromLatin1(table.keyIndex));
    selectivity.open();
    const double figure = selectivity.fetch() ? selectivity.value(0).toDouble() : 0.0;
    selectivity.close();
    return figure > 0 ? qint64(std::llround(1.0 / figure)) : 0;
}

qint64 scalarOf(fb::Database &library, fb::Transaction &read, const QString &sql)
{
    fb::Statement query(library, read, sql);
    query.open();
    const qint64 value = query.fetch() ? query.value(0).toLongLong() : 0;
    query.close();
    return value;
}

} // namespace

void RecomputeIndexStatistics(fb::Database &library)
{
    QStringList indexes;
    {
        fb::Transaction read(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
        read.start();
        fb::Statement list(library, read,
                           "select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0");
        list.open();
        while (list.fetch())
            indexes << list.value(0).toString();
        list.close();
        read.commit();
    }
    // One transaction for all: a commit each would write the header and the transaction pages
    // again for every index. The names come from the engine's own catalogue; quoting keeps them
    // names whatever they hold.
    fb::Transaction work(library);
    work.start();
    for (QString name : indexes) {
        fb::Statement recompute(library, work, "SET STATISTICS INDEX \"" + name.replace('"', "\"\"") + "\"");
        recompute.execute();
    }
    work.commit();
}

bool IndexStatisticsStale(fb::Database &library)
{
    fb::Transaction read(library, fb::Transaction::Isolation::ReadCommitted, fb::Transaction::Access::ReadOnly);
    read.start();
    fb::Statement selectivity(library, read,
                              "select rdb$statistics from rdb$indices where rdb$index_name = :name");
    bool stale = false;
    for (const KeyedTable &table : GrowingTables) {
        const qint64 measured = measuredRows(selectivity, table);
        // The names are the schema's own, fixed above.
        const qint64 drawn =
            scalarOf(library, read, QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(QLatin1String(table.generator)));
        if (drawn > 2 * measured
            && scalarOf(library, read, QStringLiteral("select count(*) from %1").arg(QLatin1String(table.table)))
                   > 2 * measured) {
            stale = true;
            break;
        }
    }
    read.commit();
    return stale;
}

bool RefreshStaleIndexStatistics(fb::Database &library)
{
    if (!IndexStatisticsStale(library))
        return false;
    RecomputeIndexStatistics(library);
    return true;
}

} // namespace database
