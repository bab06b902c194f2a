/*
 * Keeps the portal's library list in DM.UpdPortal. Open connects the portal and positions the
 * list, and must come before any change; Close ends the connection. Each change either goes
 * through writeRow or has its own try block, so an engine error comes back as a PortalChange
 * instead of escaping. Connect records the current row's location as the library in use.
 */
#include "database/PortalLibraries.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"
#include "platform/fb/ConnectParams.h"
#include "platform/fb/Error.h"

#include <QDate>
#include <QDateTime>

#include <functional>

namespace {

// Makes the change and posts it; a failure is undone and becomes the change's error.
PortalChange writeRow(data::DataSet &list, const std::function<void(data::DataSet &)> &change)
{
    try {
        change(list);
        list.post();
        return {true, {}};
    } catch (const fb::Error &e) {
        // Cancel only while the list is still in edit or insert, which drops the half-made row. A
        // failure that came before append or edit leaves it in Browse with nothing to undo.
        if (list.state() != data::DataSet::State::Browse)
            list.cancel();
        return {false, e.message()};
    }
}

} // namespace

TPortalLibraries::TPortalLibraries(TDMLibrary &dm)
    : DM(dm)
{
}

data::DataSet &TPortalLibraries::List() const
{
    return DM.UpdPortal;
}

void TPortalLibraries::Open(bool AtLast)
{
    DM.ConnectPortal();
    data::DataSet &list = List();
    list.open();
    if (AtLast) {
        list.last();
        return;
    }
    // The library in use is always in the list, and the list starts on it.
    const QString open = App->DataBaseFile;
    // An empty DataBaseFile means no library is in use, so nothing is added. When locate finds the
    // row, the list stays there.
    if (open.isEmpty() || list.locate(QStringLiteral("BASE_PATH"), open))
        return;
    // The added row becomes the current one. A failure is rethrown as fb::Error so the caller sees
    // it like a failed connection.
    const PortalChange added = Add(open, App->Translate("The open library"));
    if (!added.Done)
        throw fb::Error(added.Error);
}

void TPortalLibraries::Close()
{
    DM.DisconnectPortal();
}

bool TPortalLibraries::HasCurrentRow() const
{
    return List().isOpen() && !List().isEmpty();
}

PortalChange TPortalLibraries::PostPendingEdit()
{
    data::DataSet &list = List();
    // Browse and Inactive mean nothing is pending. The empty result has Done false and an empty
    // Error, which Connect does not treat as a failure.
    if (list.state() == data::DataSet::State::Browse || list.state() == data::DataSet::State::Inactive)
        return {};
    try {
        list.post();
        return {true, {}};
    } catch (const fb::Error &e) {
        return {false, e.message()};
    }
}

PortalChange TPortalLibraries::Connect()
{
    const PortalChange pending = PostPendingEdit();
    // The result carries the pending edit's error, or an empty Error when the list is empty or
    // closed.
    if (!pending.Error.isEmpty() || !HasCurrentRow())
        return {false, pending.Error};
    App->DataBaseFile = CurrentLocation();
    // Saved at once, so the next start opens the same library.
    App->SaveSettings();
    return {true, {}};
}

PortalChange TPortalLibraries::Add(const QString &ConnectionString, const QString &Note)
{
    return writeRow(List(), [&ConnectionString, &Note](data::DataSet &list) {
        list.append();
        // Only the day is kept; the time is midnight.
        list.setField("DATE_CREATE", QDateTime(QDate::currentDate(), QTime(0, 0)));
        list.setField("NOTE", Note.isEmpty() ? App->Translate("New Library") : Note);
        list.setField("BASE_PATH", ConnectionString);
    });
}

PortalChange TPortalLibraries::Remove()
{
    if (!HasCurrentRow())
        return {};
    try {
        List().remove();
        // Moving to the last row gives the list a defined current row after the delete.
        List().last();
        return {true, {}};
    } catch (const fb::Error &e) {
        return {false, e.message()};
    }
}

PortalChange TPortalLibraries::SetLocation(const QString &ConnectionString)
{
    if (!HasCurrentRow())
        return {};
    return writeRow(List(), [&ConnectionString](data::DataSet &list) {
        list.edit();
        list.setField("BASE_PATH", ConnectionString);
    });
}

QString TPortalLibraries::CurrentLocation() const
{
    return HasCurrentRow() ? List().field("BASE_PATH").toString() : QString();
}

LibraryLocation TPortalLibraries::SplitLocation(const QString &Location)
{
    fb::ConnectParams where;
    where.database = Location;
    if (!where.isServer())
        return {QString(), Location};
    const qsizetype colon = Location.indexOf(QLatin1Char(':'));
    // Split at the first colon: "host:/data/lib.fdb" gives "host" and "/data/lib.fdb".
    return {Location.left(colon), Location.mid(colon + 1)};
}
