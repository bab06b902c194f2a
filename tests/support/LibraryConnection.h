#pragma once
// The tests' own connections to the library that the program has open (App->DataBaseFile).
#include "core/UApp.h"
#include "platform/fb/Database.h"

// The program's library with the dialect and charset the program uses.
inline fb::ConnectParams libraryParams()
{
    fb::ConnectParams params;
    params.database = App->DataBaseFile;
    return params;
}

// A connection of the test's own to the program's library, attached when made.
struct LibraryConnection : fb::Database
{
    LibraryConnection() { attach(libraryParams()); }
};
