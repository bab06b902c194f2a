#pragma once
// A Firebird server of the test's own: the distribution's server binary run as the current user
// with a configuration folder made for it (its own port on 127.0.0.1, its own security database
// with a SYSDBA password), so that tests reach their libraries the way shared libraries are
// reached, through "host/port:path". The server goes with the object, and with the test process
// if that dies first.
#include "platform/fb/ConnectParams.h"

#include <QProcess>
#include <QTemporaryDir>

class FirebirdServer
{
public:
    static constexpr const char *Password = "server-test-pw";
    // The distribution's isql, a Firebird client of its own for the tests that need one.
    static constexpr const char *Isql = "/usr/bin/isql-fb";

    // Makes the configuration folder and starts the server; throws std::runtime_error when the
    // server does not answer.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // Starts the server when it is not running and waits until it answers.
    void start();
    // Ends the server at once, as a crash or a pulled cable would: its clients learn it only at
    // their next call.
    void kill();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    int port() const { return m_port; }
    // A file of the server's data folder, as the server sees it.
    QString filePath(const QString &name) const;
    // "127.0.0.1/port:<data folder>/name".
    QString connectionString(const QString &name) const;
    // SYSDBA with the server's password, for the file of the data folder.
    fb::ConnectParams params(const QString &name) const;
    // Copies the library that createLibrary made for this test binary into the data folder.
    QString copyNewLibrary(const QString &name);

private:
    void writeConfiguration();
    void makeSecurityDatabase();
    // This process's environment with the server's root and lock folders, for the server and for
    // isql with the embedded engine under the root.
    QProcessEnvironment rootEnvironment() const;

    QTemporaryDir m_root;
    int m_port = 0;
    QProcess m_process;
};
