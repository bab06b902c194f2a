// The benchmark programs' command lines: usage on request and for what they do not understand,
// and nothing built in a folder named by a stray option.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each case runs one benchmark binary, whose path comes from a build definition, with a bad or
// help command line, and checks its exit code, its message and that it created nothing.
TEST(BenchmarkUsage, HelpAndUnknownArgumentsPrintTheUsageAndBuildNothing)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A plain file stands where a folder is expected. It is also the only entry the working folder
    // may hold after every run.
    const QString notAFolder = work.filePath("plain-file");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *program;
        QStringList args;
        int exitCode;
        const char *output; // in the standard output for success, in the error output otherwise
    } cases[] = {
        {LIBRARY_OPEN_BENCHMARK, {"--help"}, 0, "usage: library_open_benchmark"},
        {LIBRARY_OPEN_BENCHMARK, {"--bogus"}, 2, "unknown argument \"--bogus\""},
        {LIBRARY_OPEN_BENCHMARK, {"a", "b"}, 2, "usage: library_open_benchmark"},
        {LIBRARY_OPEN_BENCHMARK, {notAFolder}, 2, "is not a folder"},
        {LIBRARY_OPEN_BENCHMARK, {work.filePath("missing")}, 2, "is not a folder"},
        {IMPORT_BENCHMARK, {"--help"}, 0, "usage: import_benchmark"},
        {IMPORT_BENCHMARK, {"--bogus"}, 2, "unknown argument \"--bogus\""},
        {IMPORT_BENCHMARK, {"-x"}, 2, "unknown argument \"-x\""},
        {IMPORT_BENCHMARK, {"--folder", notAFolder}, 2, "is not a folder"},
        {IMPORT_BENCHMARK, {"ten"}, 2, "is not a number"},
        {RTF_BENCHMARK, {"--help"}, 0, "usage: rtf_benchmark"},
        {RTF_BENCHMARK, {"ten", "rows"}, 2, "usage: rtf_benchmark"},
        {RTF_BENCHMARK, {"100"}, 2, "usage: rtf_benchmark"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QFileInfo(c.program).fileName(), c.args.join(' ')).toStdString());
        QProcess process;
        // The working folder is the temporary one, so anything a program creates relative to its
        // current folder shows up in the listing below.
        process.setWorkingDirectory(work.path());
        process.start(c.program, c.args);
        // A program still running after 20 seconds stops the whole test, not just this case.
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        // For example, {"a", "b"} expects the usage text on the error output with code 2, while
        // "--help" must print it on the standard output with code 0.
        const QByteArray output = c.exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError();
        EXPECT_TRUE(output.contains(c.output)) << output.toStdString();
        // Checked after each case, so the trace names the first command line that left a file or
        // folder behind.
        EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"plain-file"});
    }
}

} // namespace
