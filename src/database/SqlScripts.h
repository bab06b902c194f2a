#pragma once
// The SQL scripts compiled into the program: the schema of a library, its genre catalogue and
// the schema of the portal.
#include <QString>

namespace database {

// The text of the script ":/sql/<fileName>". Throws std::runtime_error when the program holds
// no such script.
QString sqlScript(const QString &fileName);

} // namespace database
