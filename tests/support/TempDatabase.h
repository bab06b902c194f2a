#pragma once
// A fresh database made by the embedded engine in a temporary folder, connected, and removed
// with the folder when the fixture goes.
#include "platform/fb/Database.h"

#include <QTemporaryDir>
#include <QVariant>

class TempDatabase
{
public:
    explicit TempDatabase(int dialect = 3, fb::Charset charset = fb::Charset::None1251,
                          const QString &fileName = QStringLiteral("test.fdb"));

    fb::Database &db() { return m_db; }
    // The params it was made and attached with, to open a second connection.
    const fb::ConnectParams &params() const { return m_params; }
    QString path() const { return m_params.database; }
    QString dirPath() const { return m_dir.path(); }
    // The first column of the first row of a query run in a transaction of its own; an invalid
    // QVariant when there is no row.
    QVariant scalar(const QString &sql);

private:
    QTemporaryDir m_dir; // declared first: the database detaches before its folder goes
    fb::ConnectParams m_params;
    fb::Database m_db;
};
