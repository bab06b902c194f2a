/*
 * Builds a fresh test database. The constructor checks the temporary folder, fills in the params,
 * creates the file and attaches m_db. scalar runs a query in its own transaction.
 */
#include "support/TempDatabase.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <stdexcept>

TempDatabase::TempDatabase(int dialect, fb::Charset charset, const QString &fileName)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder: " + m_dir.errorString().toStdString());
    m_params.database = m_dir.filePath(fileName);
    m_params.dialect = dialect;
    m_params.charset = charset;
    // The file must exist before attach can open it.
    fb::Database::create(m_params);
    m_db.attach(m_params);
}

QVariant TempDatabase::scalar(const QString &sql)
{
    fb::Transaction transaction(m_db);
    transaction.start();
    fb::Statement query(m_db, transaction, sql);
    query.open();
    return query.fetch() ? query.value(0) : QVariant();
}
