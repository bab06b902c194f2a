#pragma once
// Work that is committed as soon as it is done, and undone and reported when it fails.
#include "platform/fb/Transaction.h"

#include <utility>

namespace data {

// Runs work in the transaction, then commits. The retaining forms keep the transaction and the
// result sets open in it, which other datasets sharing the transaction are still reading; a
// caller that started the transaction for this work alone ends it with the plain forms. When the
// work or the commit fails, everything since the last commit is rolled back and the error goes
// on to the caller.
template <typename Work>
void commitAfter(fb::Transaction &transaction, bool retaining, Work &&work)
{
    try {
        std::forward<Work>(work)();
        retaining ? transaction.commitRetaining() : transaction.commit();
    } catch (...) {
        try {
            retaining ? transaction.rollbackRetaining() : transaction.rollback();
        } catch (...) {
            // The first failure is the one worth reporting; a rollback that fails as well
            // usually means the connection is gone, which that failure already says.
        }
        throw;
    }
}

} // namespace data
