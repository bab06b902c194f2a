/*
 * Keeps the import figures. CountResult moves one file from waiting to its result code as a run
 * reports it. CountReady and Recount take the figures afresh from the portal's FOUNDED and ERRORS
 * tables.
 */
#include "import/ScannerCounters.h"

#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

namespace {

bool isCountedCode(int code)
{
    // irReady is left out because waiting files are counted by FoundCount, so code 6 and any value
    // outside 0 to 7 changes no slot.
    return code >= irAdded && code <= irUpdated && code != irReady;
}

} // namespace

void TScannerCounters::CountResult(int code)
{
    if (FoundCount > 0)
        --FoundCount;
    if (isCountedCode(code))
        ++Results[code];
}

void TScannerCounters::CountReady(fb::Database &portal, fb::Transaction &transaction)
{
    data::Query ready(portal, transaction);
    ready.setAutoCommit(false);
    ready.setSql({"SELECT COUNT(*) AS CNT FROM FOUNDED WHERE FB2 = 6"});
    ready.execute();
    FoundCount = ready.field("CNT").toInt();
}

void TScannerCounters::Recount(fb::Database &portal, fb::Transaction &transaction)
{
    CountReady(portal, transaction);
    data::DataSet logged(portal, transaction);
    logged.setSql({"SELECT FB2, COUNT(*) AS CNT FROM ERRORS GROUP BY FB2"});
    logged.setFetchAllOnOpen(true);
    logged.open();
    Results.fill(0);
    for (int row = 0; row < logged.recordCount(); ++row) {
        const QVariant code = logged.value(row, "FB2");
        if (code.isValid() && isCountedCode(code.toInt()))
            Results[code.toInt()] = logged.value(row, "CNT").toInt();
    }
    logged.close();
}
