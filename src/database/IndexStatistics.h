#pragma once
// The engine chooses its plans by the selectivity of each index, which it computes only when an
// index is created (on the empty tables of a new library) or when asked. After books were added,
// the plans of the browse lists go wrong by orders of magnitude until the figures are computed
// again.
namespace fb {
class Database;
}

namespace database {

// Recomputes the selectivity of every index of the library's own tables.
void RecomputeIndexStatistics(fb::Database &library);

// True when the books, authors or series of the library have grown to more than twice what the
// figures of their indexes were computed on (a library filled since it was made empty counts).
// Cheap when the figures are fresh: it reads the catalogue and the key generators; only a table
// whose generator has run far ahead of its figures (rows may have been deleted) is counted.
bool IndexStatisticsStale(fb::Database &library);

// Recomputes the figures when IndexStatisticsStale says so; returns whether it did.
bool RefreshStaleIndexStatistics(fb::Database &library);

} // namespace database
