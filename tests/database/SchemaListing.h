#pragma once
// A database's own description of its schema, read from the system tables and written as short
// lines that a test compares with the schema it expects. Types are written as in DDL; a text
// column's character set is written only when it is not the database's default.
#include "platform/fb/Database.h"

#include <map>
#include <string>
#include <vector>

using Listing = std::vector<std::string>;

// One line per entry: compared so, a failure shows the lines that differ.
std::string joined(const Listing &listing);

// Table name to its columns in stored order: "NAME TYPE" with " NOT NULL" when the column or its
// domain forbids NULL; a column of a domain of ours shows the domain's name as its type.
std::map<std::string, Listing> tableColumns(fb::Database &db);
// Sorted: "NAME ON TABLE (COLUMNS)" with " UNIQUE" or " DESCENDING"; the index of a primary key
// is "PRIMARY KEY NAME ON TABLE (COLUMNS)", with NAME left out when the engine named it.
Listing indexes(fb::Database &db);
// Sorted: "NAME VALUE".
Listing generators(fb::Database &db);
// Sorted: "NAME BEFORE INSERT ON TABLE POSITION n ACTIVE" (or INACTIVE); other kinds by number.
Listing triggers(fb::Database &db);
// Sorted: "NAME(PARAM TYPE, ...) RETURNS (PARAM TYPE, ...) SELECTABLE" (or EXECUTABLE).
Listing procedures(fb::Database &db);
// Sorted: "NAME(ARG TYPE, ...) RETURNS TYPE PSQL" (or EXTERNAL).
Listing functions(fb::Database &db);
// The tables, indexes, triggers, procedures and functions, for a test that expects a schema to
// stay as it was.
std::string wholeSchema(fb::Database &db);
