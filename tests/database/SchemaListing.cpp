/*
 * Reads a Firebird database's schema from its RDB$ system tables and writes each object as one
 * text line, so a test can compare schemas as plain strings. Each reader runs its queries through
 * forEachRow in a read-only snapshot transaction and skips rows whose system flag is set. Column,
 * parameter and argument types go through typeText, which leaves out the database's default
 * character set. Indexes, procedures and functions span several rows per object, so their rows are
 * first gathered in a map keyed by name and written as lines once the query is done. Every listing
 * except the table columns is sorted, so its order does not depend on the engine's. wholeSchema
 * joins tables, indexes, triggers, procedures and functions; generators are not part of it.
 */
#include "SchemaListing.h"

#include "support/SqlTestHelpers.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// The columns of RDB$FIELDS that describe a type, selected as "...TYPE_COLUMNS FROM ... F".
const QString kTypeColumns
    = QStringLiteral("TRIM(F.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                     "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), F.RDB$SEGMENT_LENGTH, "
                     "TRIM(CS.RDB$CHARACTER_SET_NAME)");
// A LEFT JOIN, so a type with no character set (numbers, dates) still gives a row; its CS column
// is then NULL, which typeText reads as "no note".
const QString kCharsetJoin = QStringLiteral(
    " LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID");

// Every row comes from one snapshot, so a listing built from one query is consistent even if
// another connection writes meanwhile. The statement is closed and the transaction committed only
// after the last row has been handed to row.
void forEachRow(fb::Database &db, const QString &sql,
                const std::function<void(const fb::Statement &)> &row)
{
    fb::Transaction transaction(db, fb::Transaction::Isolation::Snapshot,
                                fb::Transaction::Access::ReadOnly);
    transaction.start();
    fb::Statement statement(db, transaction, sql);
    statement.open();
    while (statement.fetch())
        row(statement);
    statement.close();
    transaction.commit();
}

// Columns are read by position, so the indexes each caller passes must follow the SELECT list of
// its own query.
QString text(const fb::Statement &s, int i)
{
    return s.value(i).toString();
}

qint64 number(const fb::Statement &s, int i)
{
    return s.value(i).toLongLong();
}

// Read once per listing, before any forEachRow, and compared with the trimmed CS name; TRIM strips
// the padding of the system column so equal names compare equal.
QString defaultCharset(fb::Database &db)
{
    return scalar(db, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"))
        .toString();
}

// The type of the kTypeColumns that start at column first.
QString typeText(const fb::Statement &s, int first, const QString &databaseCharset)
{
    // The first type column is the field source: sources the engine made for a column start with
    // "RDB$", while a named domain keeps its name and is written as that name.
    const QString source = text(s, first);
    if (!source.startsWith(QStringLiteral("RDB$")))
        return source; // a domain of ours
    const qint64 type = number(s, first + 1);
    // COALESCE of character length and field length, so a CHAR or VARCHAR length is the one
    // declared in characters when the engine records it, not the byte length.
    const qint64 length = number(s, first + 3);
    // A NULL charset becomes empty, and empty or the default adds nothing: VARCHAR of length 40 in
    // the default set gives "VARCHAR(40)", in a set X it gives "VARCHAR(40) CHARACTER SET X".
    const QString charset = s.isNull(first + 5) ? QString() : text(s, first + 5);
    const QString charsetNote = charset.isEmpty() || charset == databaseCharset
                                    ? QString()
                                    : QStringLiteral(" CHARACTER SET ") + charset;
    switch (type) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 10:
        return QStringLiteral("FLOAT");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 16:
        return QStringLiteral("BIGINT");
    case 23:
        return QStringLiteral("BOOLEAN");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 35:
        return QStringLiteral("TIMESTAMP");
    // Only CHAR, VARCHAR and BLOB carry the charset note.
    case 14:
        return QStringLiteral("CHAR(%1)").arg(length) + charsetNote;
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(length) + charsetNote;
    // The sub type comes from column first + 2 and the segment size from first + 4, both numbers
    // of the kTypeColumns.
    case 261:
        return QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2")
                   .arg(number(s, first + 2))
                   .arg(number(s, first + 4))
               + charsetNote;
    }
    // Any other code is written as "TYPE n", so an unexpected type still shows in a comparison
    // instead of vanishing.
    return QStringLiteral("TYPE %1").arg(type);
}

// Takes the listing by value and returns it in plain string order.
Listing sorted(Listing listing)
{
    std::sort(listing.begin(), listing.end());
    return listing;
}

// The engine's code for when a trigger fires, as the statement that made it says it.
QString triggerKind(qint64 type)
{
    // Only these four codes are named; any other shows as "TYPE n".
    switch (type) {
    case 1:
        return QStringLiteral("BEFORE INSERT");
    case 6:
        return QStringLiteral("AFTER DELETE");
    case 18:
        return QStringLiteral("AFTER INSERT OR UPDATE");
    case 114:
        return QStringLiteral("AFTER INSERT OR UPDATE OR DELETE");
    default:
        return QStringLiteral("TYPE %1").arg(type);
    }
}

} // namespace

// Every line ends with '\n', the last one too; an empty listing gives an empty string.
std::string joined(const Listing &listing)
{
    std::string text;
    for (const std::string &line : listing)
        text += line + '\n';
    return text;
}

std::map<std::string, Listing> tableColumns(fb::Database &db)
{
    // Read before the query starts, so the row callback queries nothing while the statement is
    // open.
    const QString charset = defaultCharset(db);
    std::map<std::string, Listing> tables;
    // Rows are ordered by table, then field position, and push_back follows fetch order, so each
    // table's columns keep their stored order; the std::map orders the tables by name.
    forEachRow(db,
               QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), "
                              "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), ")
                   + kTypeColumns
                   + QStringLiteral(" FROM RDB$RELATIONS R"
                                    " JOIN RDB$RELATION_FIELDS RF"
                                    " ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME"
                                    " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE")
                   + kCharsetJoin
                   + QStringLiteral(" WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"
                                    " ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"),
               [&](const fb::Statement &s) {
                   // Columns 0 to 2 are table, column name and null flag, so the type columns
                   // start at 3.
                   QString column = text(s, 1) + u' ' + typeText(s, 3, charset);
                   // COALESCE takes the column's own flag first, then its domain's, so a NOT NULL
                   // domain marks the column too.
                   if (number(s, 2) != 0)
                       column += QStringLiteral(" NOT NULL");
                   tables[text(s, 0).toStdString()].push_back(column.toStdString());
               });
    return tables;
}

Listing indexes(fb::Database &db)
{
    // head and flags are set from the first row of an index only; later rows add columns.
    struct Index
    {
        QString head;
        QStringList columns;
        QString flags;
    };
    std::map<QString, Index> byName;
    // One row per index segment, ordered by index name and segment position, so the columns are
    // listed in key order.
    forEachRow(
        db,
        QStringLiteral(
            "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), "
            "COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
            "TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME)"
            " FROM RDB$INDICES I"
            " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
            " LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
            " WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"
            " ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"),
        [&](const fb::Statement &s) {
            Index &index = byName[text(s, 0)];
            // No columns yet means this is the first row seen for this index.
            if (index.columns.isEmpty()) {
                const QString table = text(s, 1);
                // A plain index has no constraint, so the LEFT JOIN leaves column 4 NULL.
                const bool primaryKey = !s.isNull(4) && text(s, 4) == QStringLiteral("PRIMARY KEY");
                if (!primaryKey) {
                    index.head = text(s, 0) + QStringLiteral(" ON ") + table;
                    if (number(s, 2) != 0)
                        index.flags += QStringLiteral(" UNIQUE");
                } else if (text(s, 5).startsWith(QStringLiteral("INTEG_"))) {
                    index.head = QStringLiteral("PRIMARY KEY ON ") + table;
                } else {
                    index.head = QStringLiteral("PRIMARY KEY %1 ON %2").arg(text(s, 5), table);
                }
                if (number(s, 3) != 0)
                    index.flags += QStringLiteral(" DESCENDING");
            }
            index.columns << text(s, 6);
        });
    // The map is in index-name order, but the lines start with head text, so they are sorted
    // again.
    Listing listing;
    for (const auto &[name, index] : byName)
        listing.push_back(
            QStringLiteral("%1 (%2)%3")
                .arg(index.head, index.columns.join(QStringLiteral(", ")), index.flags)
                .toStdString());
    return sorted(listing);
}

Listing generators(fb::Database &db)
{
    // The names are gathered first and each value is read by its own call after the query has
    // closed.
    QStringList names;
    forEachRow(db,
               QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS"
                              " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const fb::Statement &s) { names << text(s, 0); });
    Listing listing;
    for (const QString &name : std::as_const(names))
        listing.push_back(
            QStringLiteral("%1 %2").arg(name).arg(generatorValue(db, name)).toStdString());
    return sorted(listing);
}

Listing triggers(fb::Database &db)
{
    Listing listing;
    // Trigger code 1 with sequence 0, active, on BOOK named T1 gives "T1 BEFORE INSERT ON BOOK
    // POSITION 0 ACTIVE".
    forEachRow(db,
               QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), "
                              "RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                              "COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS"
                              " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const fb::Statement &s) {
                   const QString kind = triggerKind(number(s, 2));
                   listing.push_back(QStringLiteral("%1 %2 ON %3 POSITION %4 %5")
                                         .arg(text(s, 0), kind, text(s, 1))
                                         .arg(number(s, 3))
                                         .arg(number(s, 4) ? QStringLiteral("INACTIVE")
                                                           : QStringLiteral("ACTIVE"))
                                         .toStdString());
               });
    return sorted(listing);
}

Listing procedures(fb::Database &db)
{
    const QString charset = defaultCharset(db);
    struct Procedure
    {
        QStringList in, out;
        bool selectable = false;
    };
    std::map<QString, Procedure> byName;
    // A first pass over the procedures, so one with no parameters still gets a line; type 1 means
    // selectable, any other value executable.
    forEachRow(
        db,
        QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_TYPE FROM RDB$PROCEDURES"
                       " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        [&](const fb::Statement &s) { byName[text(s, 0)].selectable = number(s, 1) == 1; });
    // Ordered by parameter type, then number, so each procedure's inputs (type 0) and outputs keep
    // their declared order.
    forEachRow(db,
               QStringLiteral("SELECT TRIM(P.RDB$PROCEDURE_NAME), TRIM(P.RDB$PARAMETER_NAME), "
                              "P.RDB$PARAMETER_TYPE, ")
                   + kTypeColumns
                   + QStringLiteral(" FROM RDB$PROCEDURE_PARAMETERS P"
                                    " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE")
                   + kCharsetJoin
                   + QStringLiteral(" WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"
                                    " ORDER BY P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_TYPE,"
                                    " P.RDB$PARAMETER_NUMBER"),
               [&](const fb::Statement &s) {
                   Procedure &p = byName[text(s, 0)];
                   (number(s, 2) == 0 ? p.in : p.out)
                       << text(s, 1) + u' ' + typeText(s, 3, charset);
               });
    Listing listing;
    for (const auto &[name, p] : byName) {
        // Input A INTEGER and output B VARCHAR(10) on a selectable P give "P(A INTEGER) RETURNS (B
        // VARCHAR(10)) SELECTABLE"; with no outputs RETURNS is left out.
        QString line = name + u'(' + p.in.join(QStringLiteral(", ")) + u')';
        if (!p.out.isEmpty())
            line += QStringLiteral(" RETURNS (") + p.out.join(QStringLiteral(", ")) + u')';
        line += p.selectable ? QStringLiteral(" SELECTABLE") : QStringLiteral(" EXECUTABLE");
        listing.push_back(line.toStdString());
    }
    return sorted(listing);
}

Listing functions(fb::Database &db)
{
    const QString charset = defaultCharset(db);
    struct Function
    {
        QStringList args;
        QString returns;
        bool external = false;
    };
    std::map<QString, Function> byName;
    // A module or engine name marks a function as external; with neither, it is written as PSQL.
    forEachRow(db,
               QStringLiteral("SELECT TRIM(RDB$FUNCTION_NAME), RDB$MODULE_NAME, RDB$ENGINE_NAME"
                              " FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const fb::Statement &s) {
                   byName[text(s, 0)].external = !s.isNull(1) || !s.isNull(2);
               });
    forEachRow(db,
               QStringLiteral("SELECT TRIM(A.RDB$FUNCTION_NAME), TRIM(A.RDB$ARGUMENT_NAME), "
                              "A.RDB$ARGUMENT_POSITION, ")
                   + kTypeColumns
                   + QStringLiteral(" FROM RDB$FUNCTION_ARGUMENTS A"
                                    " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE")
                   + kCharsetJoin
                   + QStringLiteral(" WHERE COALESCE(A.RDB$SYSTEM_FLAG, 0) = 0"
                                    " ORDER BY A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_POSITION"),
               [&](const fb::Statement &s) {
                   Function &f = byName[text(s, 0)];
                   const QString type = typeText(s, 3, charset);
                   // Argument position 0 holds the return type; the other positions are the
                   // arguments in order.
                   if (number(s, 2) == 0)
                       f.returns = type;
                   else
                       f.args << text(s, 1) + u' ' + type;
               });
    Listing listing;
    for (const auto &[name, f] : byName)
        listing.push_back((name + u'(' + f.args.join(QStringLiteral(", "))
                           + QStringLiteral(") RETURNS ") + f.returns
                           + (f.external ? QStringLiteral(" EXTERNAL") : QStringLiteral(" PSQL")))
                              .toStdString());
    return sorted(listing);
}

// Each table is written as "NAME: " and its columns one per line, then a blank line; each other
// listing is followed by a blank line too. Generators are left out, so a generator whose value
// moves with inserted rows does not change the result.
std::string wholeSchema(fb::Database &db)
{
    std::string schema;
    for (const auto &[table, columns] : tableColumns(db))
        schema += table + ": " + joined(columns) + "\n";
    for (const Listing &objects : {indexes(db), triggers(db), procedures(db), functions(db)})
        schema += joined(objects) + "\n";
    return schema;
}
