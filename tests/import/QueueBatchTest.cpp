// Queuing found files in bulk: one commit for a whole search instead of one per file.
#include "ScannerFixture.h"

#include "import/FolderScan.h"

#include <gtest/gtest.h>

namespace {

class QueueBatchTest : public ScannerFixture
{
protected:
    int committedRows() { return scalar(portal(), "SELECT COUNT(*) FROM FOUNDED").toInt(); }
};

TEST_F(QueueBatchTest, TheRowsOfASearchAreCommittedTogetherAndLaterPostsAtOnceAgain)
{
    writeBook("a.fb2", "Alpha");
    writeBook("b.fb2", "Beta");
    QList<int> committedWhileQueuing;
    {
        TQueueBatch batch(data());
        TFolderScan scan(data());
        scan.OnQueued = [&](const QString &) { committedWhileQueuing << committedRows(); };
        scan.Search(books.path(), true, true);
        EXPECT_EQ(committedWhileQueuing, QList<int>({0, 0}));
        batch.Commit();
        EXPECT_EQ(committedRows(), 2);
    }

    // Unticking a row in the found-files window is committed at once, as before the batch.
    data::DataSet &found = data().Tfound;
    found.first();
    found.edit();
    found.setField("CONVERT", 0);
    found.post();
    EXPECT_EQ(scalar(portal(), "SELECT SUM(CONVERT) FROM FOUNDED").toInt(), 1);
}

TEST_F(QueueBatchTest, ABatchLeftWithoutItsCommitStillKeepsTheRowsPosted)
{
    writeBook("a.fb2", "Alpha");
    {
        TQueueBatch batch(data());
        TFolderScan(data()).Search(books.path(), true, true);
        // As when the search ends with an error: the batch goes without Commit.
    }
    EXPECT_EQ(committedRows(), 1);
    EXPECT_TRUE(data().Tfound.autoCommit());
}

} // namespace
