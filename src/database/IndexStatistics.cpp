#include "database/IndexStatistics.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QStringList>

namespace database {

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

} // namespace database
