#pragma once
// Where a database is and how to speak to it.
#include "platform/fb/Charset.h"

#include <QString>

namespace fb {

struct ConnectParams
{
    // A local path (opened by the embedded engine, no server needed), or a server connection
    // string "host:path" or "host/port:path".
    QString database;
    QString user = QStringLiteral("SYSDBA");
    // Sent only to a server; never logged or shown.
    QString password;
    QString role;
    int dialect = 3;
    Charset charset = Charset::None1251;
    // For a new database: the pages the engine keeps in memory for it whenever it is open, kept in
    // its header; 0 leaves the engine's default. An existing database keeps its own.
    int pageBuffers = 0;

    // True for "host:path" and "host/port:path": a ":" with no "/" before it other than the one
    // that introduces the port.
    bool isServer() const;
};

} // namespace fb
