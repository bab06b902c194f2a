/*
 * Builds the translated one-line message for a library that failed to open. LibraryOpenFailure
 * puts the quoted name first and asks reasonOf for the cause. reasonOf handles three kinds of
 * error: a NotALibrary error, a database engine error mapped to a fixed reason, and any other
 * exception.
 */
#include "database/OpenFailure.h"

#include "core/UApp.h"
#include "database/LibraryIdentity.h"
#include "platform/fb/ConnectParams.h"
#include "platform/fb/Error.h"

#include <cstring>

namespace database {

namespace {

QString reasonOf(const QString &databaseName, const std::exception &error)
{
    // This is checked before the engine-error cast, so a NotALibrary always gets its fixed reason,
    // whatever its own text says.
    if (dynamic_cast<const NotALibrary *>(&error))
        return App->Translate("the file is a database, but not a library");
    const auto *dbError = dynamic_cast<const fb::Error *>(&error);
    const QString text = dbError ? dbError->message() : QString::fromLocal8Bit(error.what());
    // A non-engine error keeps only its first line: "A\nB" gives "A", and a text without a newline
    // stays whole.
    if (!dbError)
        return text.section(u'\n', 0, 0);
    // These parameters are filled only so that isServer can tell a "host:path" location from a
    // local one when the file is missing.
    fb::ConnectParams params;
    params.database = databaseName;
    switch (fb::connectFailureOf(*dbError)) {
    case fb::ConnectFailure::Login:
        return App->Translate("wrong user name or password for the server: correct Server user and Server password in Settings");
    case fb::ConnectFailure::Unreachable:
        return App->Translate("the database server is not running or cannot be reached");
    case fb::ConnectFailure::FileNotFound:
        return params.isServer() ? App->Translate("the library file was not found on the server")
                                 : App->Translate("the library file was not found");
    case fb::ConnectFailure::Unreadable:
        // The engine's system error number goes through strerror, so the reason ends with the
        // system's own wording.
        return App->Translate("the library file cannot be read:") + u' '
               + QString::fromLocal8Bit(std::strerror(dbError->osError()));
    case fb::ConnectFailure::Damaged:
        return App->Translate("the library file is damaged: it is cut short");
    case fb::ConnectFailure::NotADatabase:
        return App->Translate("the file is not a library or is damaged");
    case fb::ConnectFailure::ReadOnly:
        return App->Translate("the library file is read-only");
    case fb::ConnectFailure::InUse:
        return App->Translate("another Shelvista window on this computer has it open; close that window first");
    // An error that maps to nothing known falls through to the first line of the engine's own
    // message.
    case fb::ConnectFailure::Other:
        break;
    }
    return text.section(u'\n', 0, 0);
}

} // namespace

QString LibraryOpenFailure(const QString &databaseName, const std::exception &error)
{
    return App->Translate("The library could not be opened:") + QStringLiteral(" \"") + databaseName
           + QStringLiteral("\" - ") + reasonOf(databaseName, error);
}

} // namespace database
