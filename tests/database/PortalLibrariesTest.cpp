// The library list's logic without its window: opening, adding, editing in place, removing and
// choosing libraries, failures undone, and locations split for the server-and-path dialog.
#include "support/AppFixture.h"
#include "support/SqlTestHelpers.h"

#include "database/PortalLibraries.h"
#include "database/UDMLibrary.h"
#include "platform/data/DataSet.h"
#include "platform/text/IniFile.h"

#include <gtest/gtest.h>

namespace {

class PortalLibrariesTest : public AppFixture
{
protected:
    // The second connection is detached before the data module that owns the portal connection is
    // deleted.
    ~PortalLibrariesTest() override
    {
        other.detach();
        delete DMLibrary;
        DMLibrary = nullptr;
    }

    // A second connection to the portal, to see what the list committed.
    Lines rows()
    {
        // The connection is made once, on first use, with the data module's portal path, dialect 1
        // and UTF-8; as a separate connection it sees only what was committed.
        if (!other.isConnected()) {
            fb::ConnectParams params;
            params.database = TDMLibrary::PortalPath();
            params.dialect = 1;
            params.charset = fb::Charset::Utf8;
            other.attach(params);
        }
        return lines(other, "SELECT ID, NOTE, BASE_PATH FROM TBL_PORTAL ORDER BY ID");
    }

    TDMLibrary &makeDataModule()
    {
        makeApp();
        DMLibrary = new TDMLibrary;
        return *DMLibrary;
    }

    fb::Database other;
    // The initializer runs makeDataModule, which makes App and DMLibrary, so the list is built on
    // a data module that already exists.
    TPortalLibraries libraries{makeDataModule()};
};

TEST_F(PortalLibrariesTest, AddEditRemoveAndChooseWithoutAWindow)
{
    libraries.Open(false);
    // A new portal holds one shipped entry; its text is kept as first for the later comparisons.
    ASSERT_EQ(rows().size(), 1u);
    const std::string first = rows()[0];

    EXPECT_TRUE(libraries.Add("srv:/data/a.fdb").Done);
    EXPECT_TRUE(libraries.Add("/data/b.fdb").Done);
    // After Add, the row just added is the current one.
    EXPECT_EQ(libraries.CurrentLocation(), "/data/b.fdb");
    // An edit made in place in the grid.
    EXPECT_TRUE(libraries.List().writeField(1, "NOTE", QStringLiteral(u"Книги")).isEmpty());
    // The new path lands on ID 2, the row writeField wrote, so that write also made it current.
    EXPECT_TRUE(libraries.SetLocation("/data/a2.fdb").Done);
    // Each row added through Add gets the note New Library.
    EXPECT_EQ(rows(), (Lines{first, "2|Книги|/data/a2.fdb", "3|New Library|/data/b.fdb"}));

    // setRecNo counts from 1, so 2 selects ID 2, the row that is removed next.
    libraries.List().setRecNo(2);
    EXPECT_TRUE(libraries.Remove().Done);
    EXPECT_EQ(rows(), (Lines{first, "3|New Library|/data/b.fdb"}));
    // Once ID 2 is gone, the current row is ID 3.
    EXPECT_EQ(libraries.CurrentLocation(), "/data/b.fdb");

    // A pending edit is posted before the choice.
    libraries.List().edit();
    // The field is set but not posted; Connect posts it, so the path reaches App, the ini file and
    // the table alike.
    libraries.List().setField("BASE_PATH", "/data/chosen.fdb");
    EXPECT_TRUE(libraries.Connect().Done);
    EXPECT_EQ(App->DataBaseFile, "/data/chosen.fdb");
    EXPECT_EQ(text::IniFile(App->IniFileName).readString("Common", "DataBaseFile", ""), "/data/chosen.fdb");
    EXPECT_EQ(rows().back(), "3|New Library|/data/chosen.fdb");

    libraries.Close();
    // Close ends both the portal connection and the list.
    EXPECT_FALSE(DMLibrary->DatabasePortal.isConnected());
    EXPECT_FALSE(libraries.List().isOpen());
}

TEST_F(PortalLibrariesTest, AFailedChangeIsUndoneAndNamed)
{
    libraries.Open(true);
    const Lines before = rows();
    // 2000 characters exceed both NOTE, VARCHAR(100), and BASE_PATH, VARCHAR(1024).
    const QString tooLong(2000, u'x');

    const QString cellError = libraries.List().writeField(0, "NOTE", tooLong);
    // writeField's error text is wrapped in a PortalChange, so that all three failures are checked
    // alike.
    const PortalChange cell{cellError.isEmpty(), cellError};
    const PortalChange location = libraries.SetLocation(tooLong);
    const PortalChange added = libraries.Add(tooLong);

    for (const PortalChange &change : {cell, location, added}) {
        EXPECT_FALSE(change.Done);
        EXPECT_FALSE(change.Error.isEmpty());
    }
    // After the failures, the list is back in Browse with its one row, and the table is as before.
    EXPECT_EQ(libraries.List().state(), data::DataSet::State::Browse);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(libraries.List().recordCount(), 1);
}

TEST_F(PortalLibrariesTest, AnEmptyListChoosesAndRemovesNothing)
{
    libraries.Open(false);
    // Removing the single shipped entry leaves an empty list.
    ASSERT_TRUE(libraries.Remove().Done);
    const QString before = App->DataBaseFile;

    EXPECT_FALSE(libraries.HasCurrentRow());
    EXPECT_FALSE(libraries.Remove().Done);
    EXPECT_FALSE(libraries.SetLocation("/x.fdb").Done);
    const PortalChange chosen = libraries.Connect();
    EXPECT_FALSE(chosen.Done);
    // With nothing to choose, Connect reports not done but names no error, and App keeps its
    // library.
    EXPECT_TRUE(chosen.Error.isEmpty());
    EXPECT_EQ(App->DataBaseFile, before);
    EXPECT_TRUE(rows().empty());
}

TEST(PortalLibraries, SplitLocationSeparatesTheServerOnlyForServerPaths)
{
    const struct
    {
        const char *location;
        const char *server;
        const char *path;
    } cases[] = {
        {"srv:/data/lib.fdb", "srv", "/data/lib.fdb"},
        {"host/3050:/db/x.fdb", "host/3050", "/db/x.fdb"},
        {"/lib/my.fdb", "", "/lib/my.fdb"},
        {"/lib/odd:name.fdb", "", "/lib/odd:name.fdb"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        // In these cases a location that starts with / is all path, even with a colon inside it;
        // otherwise the text before the colon is the server, slashes included.
        const LibraryLocation parts = TPortalLibraries::SplitLocation(c.location);
        EXPECT_EQ(parts.Server, c.server) << c.location;
        EXPECT_EQ(parts.Path, c.path) << c.location;
    }
}

} // namespace
