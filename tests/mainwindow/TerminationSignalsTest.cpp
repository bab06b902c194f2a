// The program run as a process: SIGTERM, SIGINT and SIGHUP close it as the close command does,
// without the quit question, and it ends with status 0 having written its settings and kept the
// library, even when the temporary folder it empties is the library's own. Text typed in the
// rich-text editor and not saved holds nothing up: it is kept in a file the error log names.
#include "platform/text/IniFile.h"
#include "platform/text/Rtf.h"
#include "support/NewLibrary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// A program folder with a library in it.
void makeHome(const QTemporaryDir &home)
{
    ASSERT_TRUE(QDir(home.path()).mkpath("Library"));
    ASSERT_TRUE(QFile::copy(templateLibraryPath(), home.filePath("Library/library.fdb")));
}

// Starts the program on the program folder and waits until it has printed the line.
void startUntil(QProcess &program, const QString &executable, const QTemporaryDir &home, const QByteArray &line)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SHELVISTA_HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SHELVISTA_REPORT_READY", "1");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(executable, {});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    while (!output.contains(line + '\n') && program.waitForReadyRead(30000))
        output += program.readAllStandardOutput();
    ASSERT_TRUE(output.contains(line + '\n')) << program.readAllStandardError().toStdString();
}

// Sends the signal and expects the program to end at once, in order.
void terminate(QProcess &program, int signal)
{
    ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(5000)) << "still running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

TEST(TerminationSignalsTest, EachSignalClosesTheProgramInOrderWithoutAsking)
{
    const struct {
        int signal;
        const char *name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        makeHome(home);
        // The temporary folder is the library's own, emptied at exit.
        {
            text::IniFile settings(home.filePath("tomestack.ini"));
            settings.writeString("Scanner", "TmpFolder", home.filePath("Library"));
            settings.writeBool("Common", "EmptyTmpFolder", true);
            ASSERT_TRUE(settings.save());
        }

        QProcess program;
        startUntil(program, SHELVISTA_PROGRAM, home, "ready");
        // Start-up wrote the settings; the close must write them again.
        const QString settings = home.filePath("tomestack.ini");
        ASSERT_TRUE(QFile::remove(settings));
        terminate(program, c.signal);
        EXPECT_EQ(text::IniFile(settings).readString("Common", "DataBaseFile"),
                  home.filePath("Library/library.fdb"));
        EXPECT_TRUE(QFile::exists(home.filePath("Library/library.fdb")));
    }
}

TEST(TerminationSignalsTest, TextNotSavedInTheEditorIsKeptInAFileTheErrorLogNames)
{
    QTemporaryDir home;
    makeHome(home);
    QProcess program;
    startUntil(program, EDITING_PROGRAM, home, "editing");
    terminate(program, SIGTERM);

    const QStringList kept = QDir(home.path()).entryList({"Unsaved rich text *.rtf"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^Unsaved rich text \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.rtf$)")
                    .match(kept.first())
                    .hasMatch())
        << kept.first().toStdString();
    QFile file(home.filePath(kept.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument text;
    text::ReadRtf(file.readAll(), text);
    EXPECT_EQ(text.toPlainText(), "Born in 1900. Unsaved chapter");
    EXPECT_TRUE(text.find("Unsaved chapter").charFormat().font().bold());

    QFile log(home.filePath("TomestackErrLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(entry.contains(home.filePath(kept.first()))) << entry.toStdString();
    EXPECT_TRUE(entry.contains("Ivan Petrov: Biography")) << entry.toStdString();
}

} // namespace
