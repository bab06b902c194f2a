/*
 * Starts isql attached to the given database and waits until it has answered a query, so the file
 * is held when the constructor returns; the destructor lets isql end by closing its input.
 */
#include "support/HoldingProcess.h"

#include "support/FirebirdServer.h"

#include <stdexcept>

HoldingProcess::HoldingProcess(const QString &databasePath)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QString::fromLatin1(FirebirdServer::Isql),
                    {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), databasePath});
    // Output containing "held" shows the attach succeeded and the query ran; each wait allows up
    // to 10 s for more output.
    m_process.write("select 'held' from rdb$database;\n");
    QByteArray said;
    while (!said.contains("held") && m_process.waitForReadyRead(10000))
        said += m_process.readAll();
    if (!said.contains("held")) {
        m_process.kill();
        m_process.waitForFinished(5000);
        throw std::runtime_error("isql could not hold the database: " + said.toStdString());
    }
}

HoldingProcess::~HoldingProcess()
{
    // End of input makes isql quit and detach; if it takes over 5 s, it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
