#pragma once
// The library list kept in the portal database, without its window: opening and letting go of
// the list, adding, removing and choosing a library, and the edits made in place. The library
// list window only calls it.
#include <QString>

class TDMLibrary;
namespace data {
class DataSet;
}

// What became of one change of the list.
struct PortalChange
{
    // The change was made (and posted).
    bool Done = false;
    // Why it failed, for the user; empty when nothing failed. A failed change is undone.
    QString Error;
};

// A library's location split for the server-and-path dialog.
struct LibraryLocation
{
    // Empty for a local path.
    QString Server;
    QString Path;
};

class TPortalLibraries
{
public:
    // Works on the data module's portal list (UpdPortal) and connection.
    explicit TPortalLibraries(TDMLibrary &dm);

    data::DataSet &List() const;

    // Connects the portal and opens the list, on its last row when AtLast (after a new library
    // was made), else on the row of the library in use (DataBaseFile), which is added to the
    // list, noted "The open library", when the list does not hold it. Throws when the portal
    // cannot be connected, read or written.
    void Open(bool AtLast);
    // Lets go of the portal: the list closes and the connection ends.
    void Close();

    // Posts an edit that reached the list but was not posted yet (a cell editor that lost its
    // focus). Done is false when there was none.
    PortalChange PostPendingEdit();
    // Chooses the current row's library for now and for the next start (App->DataBaseFile,
    // saved to the settings), after posting a pending edit. Done is false for an empty list or
    // when the pending edit fails.
    PortalChange Connect();
    // A new row created today with the location, which becomes the current row; its note is the
    // given one, or "New Library" when none is given.
    PortalChange Add(const QString &ConnectionString, const QString &Note = QString());
    // Deletes the current row; the last row becomes the current one. Nothing for an empty list.
    PortalChange Remove();
    // Gives the current row a new location. Nothing for an empty list.
    PortalChange SetLocation(const QString &ConnectionString);

    // False for an empty or closed list.
    bool HasCurrentRow() const;
    // The current row's location; empty for an empty or closed list.
    QString CurrentLocation() const;
    // "server:path" gives its two parts; a local path has no server (an edit still holding one
    // would turn it into a server path).
    static LibraryLocation SplitLocation(const QString &Location);

private:
    TDMLibrary &DM;
};
