#pragma once
// New libraries for the tests. Every NewLibrary is a copy, in a folder of its own, of one
// library made by createLibrary, so that each test starts from a library exactly as created
// without paying for the creation again.
#include "platform/fb/Database.h"

#include <QTemporaryDir>

// The library that createLibrary made for this build of the test binary; nothing may change it.
QString templateLibraryPath();

class NewLibrary
{
public:
    NewLibrary();

    fb::Database &db() { return m_db; }
    QString path() const { return m_params.database; }

private:
    QTemporaryDir m_dir; // declared first: the database detaches before its folder goes
    fb::ConnectParams m_params;
    fb::Database m_db;
};
