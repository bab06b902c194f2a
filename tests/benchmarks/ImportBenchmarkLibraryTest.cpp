// The library that import_benchmark builds keeps its books as the program would keep them: in
// storage mode 1 it records the mode and its mount point, so that the program opens it so.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ImportBenchmarkLibrary, TheLibraryRecordsTheStorageModeAndMountPointItWasBuiltWith)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const struct
    {
        const char *mode;
        QString said; // the line that tells what the library records
    } cases[] = {
        {"0", "storage mode 0, everything on one thread"},
        {"1", "storage mode 1, mount point " + QRegularExpression::escape(temp.path())
                  + "/import-benchmark-\\w+/mount, everything on one thread"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        QProcess benchmark;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", temp.path());
        benchmark.setProcessEnvironment(environment);
        benchmark.start(IMPORT_BENCHMARK, {"1", "--mode", c.mode, "--threads", "1"});
        ASSERT_TRUE(benchmark.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(benchmark.readAllStandardOutput());
        EXPECT_EQ(benchmark.exitCode(), 0) << output.toStdString();
        const QRegularExpression line("^library .*/library\\.fdb, " + c.said + "$", QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(output).hasMatch()) << output.toStdString();
    }
}

} // namespace
