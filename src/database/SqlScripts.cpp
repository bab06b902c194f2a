#include "database/SqlScripts.h"

#include <QFile>

#include <mutex>
#include <stdexcept>

// The scripts live in a static library: a program links the resource's object file only when
// something names it, which Q_INIT_RESOURCE does. It must stand outside any namespace.
static void registerSqlResources()
{
    Q_INIT_RESOURCE(sql);
}

namespace database {

QString sqlScript(const QString &fileName)
{
    static std::once_flag registered;
    std::call_once(registered, registerSqlResources);
    QFile file(QStringLiteral(":/sql/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The program holds no SQL script \"" + fileName.toStdString()
                                 + "\"");
    return QString::fromUtf8(file.readAll());
}

} // namespace database
