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

} // namespace database
