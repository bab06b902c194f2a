#pragma once
// The import tool's running figures and its stop switch, in one place that the folder scan, the
// import run and the three import windows all reach.
#include "import/ImportResult.h"

#include <array>

namespace fb {
class Database;
class Transaction;
}

struct TScannerCounters {
    // Files waiting in the queue: the "Ready for process" count.
    int FoundCount = 0;
    // Files queued since the program started; never reset.
    int FoundTotal = 0;
    // Imported files by result code; the slot of irReady stays unused (that is FoundCount).
    std::array<int, irUpdated + 1> Results{};
    // Set by the Stop button; a scan or a run clears it when it starts and ends once it sees it.
    bool StopRequested = false;
    // A scan or a run is going on. Both let queued events through so that Stop can be pressed;
    // the windows keep their other commands, and closing, off meanwhile.
    bool Running = false;

    int count(ImportResult code) const { return Results[code]; }
    // One imported file: one fewer waiting (never below 0) and one more of its code; a code
    // outside the result codes changes no count.
    void CountResult(int code);
    // FoundCount afresh: the FOUNDED rows still ready.
    void CountReady(fb::Database &portal, fb::Transaction &transaction);
    // Takes every count afresh from the queue (FOUNDED rows still ready) and the log (ERRORS
    // rows by code) in the portal.
    void Recount(fb::Database &portal, fb::Transaction &transaction);
};
