#include "platform/fb/Error.h"

#include <firebird/Interface.h>
#include <iberror.h>

#include <cerrno>

namespace fb {

Error::Error(const QString &message, int sqlCode, QList<qint64> gdsCodes, int osError)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode),
      m_gdsCodes(std::move(gdsCodes)), m_osError(osError)
{
}

Error Error::withPrefix(const QString &prefix) const
{
    return Error(prefix + m_message, m_sqlCode, m_gdsCodes, m_osError);
}

bool isConnectionLost(const Error &error)
{
    switch (error.gdsCode()) {
    case isc_shutdown:
    case isc_shutinprog:
    case isc_att_shutdown:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_server_shutdown:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

bool isLockConflict(const Error &error)
{
    return error.hasGdsCode(isc_lock_conflict) || error.hasGdsCode(isc_update_conflict)
        || error.hasGdsCode(isc_deadlock);
}

bool isConnectionLost(const std::exception &error)
{
    const auto *engine = dynamic_cast<const Error *>(&error);
    return engine && isConnectionLost(*engine);
}

namespace {

// An I/O error names its file; the system's error number says what is wrong with it. Without one
// the engine read the file and found it shorter than the database it begins.
ConnectFailure fileFailureOf(const Error &error)
{
    switch (error.osError()) {
    case ENOENT:
    case ENOTDIR:
        return ConnectFailure::FileNotFound;
    case 0:
        return error.hasGdsCode(isc_io_open_err) ? ConnectFailure::FileNotFound : ConnectFailure::Damaged;
    default:
        return ConnectFailure::Unreadable;
    }
}

} // namespace

ConnectFailure connectFailureOf(const Error &error)
{
    if (error.hasGdsCode(isc_already_opened))
        return ConnectFailure::InUse;
    // The engine opens a file it may not write only for a read-only database; for any other it
    // refuses the "read-write" access to the database (other refusals of isc_no_priv name a
    // table or a procedure).
    const QString firstLine = error.message().section(u'\n', 0, 0);
    if (error.gdsCode() == isc_no_priv
        && firstLine.contains(QLatin1String("read-write access to database")))
        return ConnectFailure::ReadOnly;
    switch (error.gdsCode()) {
    case isc_login:
        return ConnectFailure::Login;
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_server_shutdown:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_unavailable:
        return ConnectFailure::Unreachable;
    case isc_io_error:
        return fileFailureOf(error);
    case isc_bad_db_format:
        return ConnectFailure::NotADatabase;
    default:
        return ConnectFailure::Other;
    }
}

} // namespace fb
