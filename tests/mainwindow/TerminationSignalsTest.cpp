// The program run as a process: SIGTERM, SIGINT and SIGHUP close it as the close command does,
// without the quit question, and it ends with status 0 having written its settings and kept the
// library, even when the temporary folder it empties is the library's own.
#include "platform/text/IniFile.h"
#include "support/NewLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationSignalsTest, EachSignalClosesTheProgramInOrderWithoutAsking)
{
    const struct {
        int signal;
        const char *name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath("Library"));
        ASSERT_TRUE(QFile::copy(templateLibraryPath(), home.filePath("Library/library.fdb")));
        // The temporary folder is the library's own, emptied at exit.
        {
            text::IniFile settings(home.filePath("tomestack.ini"));
            settings.writeString("Scanner", "TmpFolder", home.filePath("Library"));
            settings.writeBool("Common", "EmptyTmpFolder", true);
            ASSERT_TRUE(settings.save());
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SHELVISTA_HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SHELVISTA_REPORT_READY", "1");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(SHELVISTA_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted());
        QByteArray output;
        while (!output.contains("ready\n") && program.waitForReadyRead(30000))
            output += program.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << program.readAllStandardError().toStdString();

        // Start-up wrote the settings; the close must write them again.
        const QString settings = home.filePath("tomestack.ini");
        ASSERT_TRUE(QFile::remove(settings));
        ASSERT_EQ(::kill(pid_t(program.processId()), c.signal), 0);
        ASSERT_TRUE(program.waitForFinished(5000)) << "still running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_EQ(text::IniFile(settings).readString("Common", "DataBaseFile"),
                  home.filePath("Library/library.fdb"));
        EXPECT_TRUE(QFile::exists(home.filePath("Library/library.fdb")));
    }
}

} // namespace
