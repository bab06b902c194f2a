/*
 * Runs a private Firebird server for tests. The constructor picks a free loopback port, writes a
 * configuration folder under a temporary root, makes the security database with isql, and then
 * starts the server binary, waiting until the port accepts connections. writeConfiguration has to
 * run before makeSecurityDatabase and start, because both find their settings and the security
 * database through the root that rootEnvironment names. kill and start can be called again and
 * again to stop and restart the same server on the same port and data folder, and filePath,
 * connectionString and params all point into that one data folder.
 */
#include "support/FirebirdServer.h"

#include "support/NewLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

const QString DistributionRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString ServerBinary = QStringLiteral("/usr/sbin/firebird");

// Every setup failure becomes an exception with this prefix, which ends the test that built the
// server.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(("Firebird test server: " + what).toStdString());
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port of 127.0.0.1 that nobody listens on now.
int freePort()
{
    // Binding port 0 makes the kernel choose an unused port; getsockname then reads which one it
    // was, and the socket is closed so that the server can bind it.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                    && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (s >= 0)
        ::close(s);
    if (!ok)
        fail(QStringLiteral("no free port"));
    return ntohs(address.sin_port);
}

// A completed TCP connect counts as the server answering; the socket is closed at once without
// sending anything.
bool answers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

} // namespace

FirebirdServer::FirebirdServer()
{
    if (!m_root.isValid())
        fail(QStringLiteral("no temporary folder"));
    // The port is needed before writeConfiguration, which writes it into firebird.conf as
    // RemoteServicePort.
    m_port = freePort();
    writeConfiguration();
    // This must come before the server starts, because firebird.conf names security3.fdb as the
    // security database and SYSDBA's password is kept there.
    makeSecurityDatabase();

    QProcessEnvironment environment = rootEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_TMP"), m_root.filePath(QStringLiteral("tmp")));
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(ServerBinary);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test process that dies takes its server with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    start();
}

FirebirdServer::~FirebirdServer()
{
    kill();
}

void FirebirdServer::writeConfiguration()
{
    QDir root(m_root.path());
    // data holds the tests' databases; lock and tmp are the folders that FIREBIRD_LOCK and
    // FIREBIRD_TMP point at.
    for (const char *folder : {"data", "lock", "tmp"})
        root.mkpath(QString::fromLatin1(folder));
    for (const char *link : {"plugins", "firebird.msg", "plugins.conf"})
        QFile::link(DistributionRoot + u'/' + QString::fromLatin1(link), root.filePath(QString::fromLatin1(link)));
    // The engine refuses a character set module it reaches through a symbolic link ("CHARACTER
    // SET WIN1251 is not installed"): the module and its configuration are copied.
    root.mkpath(QStringLiteral("intl"));
    for (const char *file : {"intl/libfbintl.so", "intl/fbintl.conf"})
        if (!QFile::copy(DistributionRoot + u'/' + QString::fromLatin1(file), root.filePath(QString::fromLatin1(file))))
            fail(QStringLiteral("cannot copy ") + QString::fromLatin1(file));
    QFile conf(root.filePath(QStringLiteral("firebird.conf")));
    QFile databases(root.filePath(QStringLiteral("databases.conf")));
    if (!conf.open(QIODevice::WriteOnly) || !databases.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write the configuration"));
    // RemoteBindAddress keeps the listener on loopback only, and the security database path is
    // absolute under this root.
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "ServerMode = Super\n"
                              "UdfAccess = None\n")
                   .arg(m_port)
                   .arg(root.filePath(QStringLiteral("security3.fdb")))
                   .toUtf8());
}

QProcessEnvironment FirebirdServer::rootEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.filePath(QStringLiteral("lock")));
    return environment;
}

void FirebirdServer::makeSecurityDatabase()
{
    // isql with the embedded engine under this root: the new database is the root's security
    // database, so the user goes into it.
    QProcess isql;
    isql.setProcessEnvironment(rootEnvironment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // With no database argument, isql starts unconnected and the piped script's create database
    // makes the connection.
    isql.start(QString::fromLatin1(Isql), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    isql.write(QStringLiteral("create database '%1';\ncreate user SYSDBA password '%2';\ncommit;\n")
                   .arg(m_root.filePath(QStringLiteral("security3.fdb")), QLatin1String(Password))
                   .toUtf8());
    isql.closeWriteChannel();
    // The exit code alone is not enough, so the file must also exist; on failure, isql's merged
    // output becomes part of the message.
    if (!isql.waitForFinished(20000) || isql.exitCode() != 0
        || !QFile::exists(m_root.filePath(QStringLiteral("security3.fdb"))))
        fail(QStringLiteral("cannot make the security database: ") + QString::fromLocal8Bit(isql.readAll()));
}

void FirebirdServer::start()
{
    if (isRunning())
        return;
    m_process.start();
    if (!m_process.waitForStarted(5000))
        fail(QStringLiteral("cannot start ") + ServerBinary);
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to 15 s; if the process ends in the meantime, its merged output
    // explains why.
    while (!answers(m_port)) {
        if (!isRunning())
            fail(QStringLiteral("the server ended: ") + QString::fromLocal8Bit(m_process.readAll()));
        if (waited.elapsed() > 15000) {
            // The server is killed first so that one which started but never listens does not
            // outlive the exception.
            kill();
            fail(QStringLiteral("the server does not answer"));
        }
        QThread::msleep(20);
    }
}

void FirebirdServer::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    // Waiting lets isRunning report false before a following start, which would otherwise return
    // at once without starting anything.
    m_process.waitForFinished(5000);
}

QString FirebirdServer::filePath(const QString &name) const
{
    return m_root.filePath(QStringLiteral("data/") + name);
}

QString FirebirdServer::connectionString(const QString &name) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(filePath(name));
}

fb::ConnectParams FirebirdServer::params(const QString &name) const
{
    fb::ConnectParams params;
    params.database = connectionString(name);
    params.user = QStringLiteral("SYSDBA");
    params.password = QLatin1String(Password);
    return params;
}

QString FirebirdServer::copyNewLibrary(const QString &name)
{
    // QFile::copy does not overwrite, so a name already present in the data folder fails here.
    if (!QFile::copy(templateLibraryPath(), filePath(name)))
        fail(QStringLiteral("cannot copy the new library"));
    return connectionString(name);
}
