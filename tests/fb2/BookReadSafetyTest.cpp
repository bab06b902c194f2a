// Files the reader must refuse or read without harm: broken XML, missing files, entities and DTDs
// that point elsewhere, and large books.
#include "Fb2Files.h"
#include "Printing.h"

#include <QElapsedTimer>

#include <iostream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The growth of the resident memory, in bytes, while a child process parses the file: from its
// size at the start to its peak.
long long parsePeakGrowth(const QString &path)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        long pages = 0;
        long resident = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        const long long start = static_cast<long long>(resident) * sysconf(_SC_PAGESIZE);
        const auto book = parsedBook(path);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long growth = book->Status == Tbook::StatusParsed
                                     ? static_cast<long long>(usage.ru_maxrss) * 1024 - start
                                     : -1;
        const bool written = write(channel[1], &growth, sizeof growth) == sizeof growth;
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    long long growth = -1;
    if (read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return growth;
}

TEST(BookReadErrors, AFileThatIsNotWellFormedXmlIsAnXmlErrorWithTheParsersReason)
{
    QTemporaryDir dir;
    const struct
    {
        const char *what;
        QString path;
        const char *reasonHas;
    } cases[] = {
        {"truncated", fixturePath("truncated.fb2"), "Premature end of data in tag keywords"},
        {"mismatched tags",
         writeFile(dir, "<FictionBook><description><title-info></description></FictionBook>"),
         "mismatch"},
        {"not XML at all", writeFile(dir, "PK\x03\x04 binary rubbish"), "line 1"},
        {"undeclared namespace prefix",
         writeFile(dir, "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><description><title-info>"
                        "<book-title>T</book-title><coverpage><image l:href=\"#c.jpg\"/></coverpage></title-info>"
                        "</description></FictionBook>"),
         "Namespace prefix l for href on image is not defined"},
        {"empty", writeFile(dir, ""), "empty"},
        {"missing", dir.filePath("nothing-here.fb2"), "Cannot open the file"},
        {"a folder", dir.path(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto book = parsedBook(c.path);
        EXPECT_EQ(book->Status, Tbook::StatusXmlError);
        EXPECT_FALSE(book->Parsed);
        EXPECT_TRUE(book->ParseErrorReason.endsWith('\n')) << book->ParseErrorReason.toStdString();
        EXPECT_EQ(book->LastError, book->ParseErrorReason.chopped(1));
        EXPECT_FALSE(book->LastError.isEmpty());
        EXPECT_TRUE(book->ParseErrorReason.contains(c.reasonHas, Qt::CaseInsensitive))
            << book->ParseErrorReason.toStdString();
        // nothing is taken from a file that failed, not even what came before the fault
        EXPECT_EQ(book->BookTitle, "");
        EXPECT_TRUE(book->Authors.isEmpty());
        EXPECT_TRUE(book->Genres.isEmpty());
    }
}

// secret.txt and secret.dtd lie among the fixtures and are named by their full paths. Had the
// parser read either, its text, or the default attribute that secret.dtd declares for
// <sequence>, would show in what the reader took.
TEST(BookReadSafety, EntitiesAreNotExpandedAndNothingOutsideTheFileIsRead)
{
    const QString secretText = fixturePath("secret.txt");
    const QString secretDtd = fixturePath("secret.dtd");
    const struct
    {
        const char *what;
        QString doctype;
        QString title;
    } cases[] = {
        {"an external entity and an external parameter entity",
         "<!DOCTYPE FictionBook [<!ENTITY secret SYSTEM \"" + secretText
             + "\"><!ENTITY % ext SYSTEM \"" + secretDtd + "\"> %ext;]>",
         "Title&secret;"},
        {"an external DTD", "<!DOCTYPE FictionBook SYSTEM \"" + secretDtd + "\">", "Title&leak;"},
        {"an internal entity", "<!DOCTYPE FictionBook [<!ENTITY inner \"INNER\">]>",
         "Title&inner;"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString document =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + c.doctype
            + "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><description>"
              "<title-info><book-title>"
            + c.title
            + "</book-title><sequence number=\"5\"/></title-info></description></FictionBook>";
        const auto book = parsedBook(writeFile(dir, document.toUtf8()));
        ASSERT_EQ(book->Status, Tbook::StatusParsed) << book->LastError.toStdString();
        EXPECT_EQ(book->BookTitle, "Title") << "an entity reference adds no text";
        EXPECT_EQ(book->SequenceName, "");
        EXPECT_EQ(book->SequenceNumber, "5");
    }
}

// Ten levels of entities each naming the one below ten times: the parser's own guard refuses the
// file at once, before anything is expanded.
TEST(BookReadSafety, AnEntityBombIsRefusedQuickly)
{
    QElapsedTimer timer;
    timer.start();
    const auto book = parsedBook(fixturePath("entity-bomb.fb2"));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(book->Status, Tbook::StatusXmlError);
    EXPECT_TRUE(book->LastError.contains("entity reference loop")) << book->LastError.toStdString();
    EXPECT_EQ(book->BookTitle, "");
}

// A book of about 5 MB: the body and the other pictures are passed over, the cover at the end is
// found. The time shows that the reader does little beyond the parser's own pass.
TEST(BookReadSafety, ALargeBookIsReadQuickly)
{
    QByteArray body;
    for (int section = 0; body.size() < 4'000'000; ++section) {
        body += "<section><title><p>Chapter " + QByteArray::number(section) + "</p></title>";
        for (int p = 0; p < 40; ++p)
            body += "<p>Words of the book, paragraph <emphasis>" + QByteArray::number(p)
                    + "</emphasis> with more words &amp; more.</p>\n";
        body += "</section>";
    }
    const QByteArray picture = QByteArray(300'000, 'p').toBase64();
    const QByteArray cover = QByteArray("cover bytes").toBase64();
    const QByteArray file =
        fb2Document(titleInfo("<author><last-name>Big</last-name></author>"
                              "<book-title>Big book</book-title>"
                              "<coverpage><image l:href=\"#c.jpg\"/></coverpage>"))
            .toUtf8()
            .replace("</FictionBook>", "<body>" + body + "</body><binary id=\"p1.png\">" + picture
                                           + "</binary><binary id=\"c.jpg\">" + cover
                                           + "</binary></FictionBook>");
    QTemporaryDir dir;
    const QString path = writeFile(dir, file);

    QElapsedTimer timer;
    timer.start();
    const auto book = parsedBook(path);
    const qint64 ms = timer.elapsed();
    std::cout << "parsed " << file.size() / 1024 << " KB in " << ms << " ms\n";

    ASSERT_EQ(book->Status, Tbook::StatusParsed);
    EXPECT_EQ(book->BookTitle, "Big book");
    EXPECT_EQ(book->CoverData, QString::fromLatin1(cover));
    EXPECT_LT(ms, 2000);
}

// Text nested deep inside a kept element is kept once, not once for every element around it.
TEST(BookReadSafety, DeeplyNestedTextCostsLittleMoreThanTheFile)
{
    constexpr int Depth = 200;
    const QByteArray words = "Words of a deeply nested annotation, some more words. ";
    QByteArray annotation;
    for (int level = 0; level < Depth; ++level)
        annotation += "<p>" + words;
    while (annotation.size() < 2'000'000)
        annotation += words;
    for (int level = 0; level < Depth; ++level)
        annotation += "</p>";
    const QByteArray file = fb2Document(titleInfo("<book-title>Deep</book-title><annotation>"
                                                  + QString::fromLatin1(annotation) + "</annotation>"))
                                .toUtf8();
    QTemporaryDir dir;
    const QString path = writeFile(dir, file);

    const long long growth = parsePeakGrowth(path);
    std::cout << "parsing " << file.size() / 1024 << " KB nested " << Depth << " deep grew by "
              << growth / 1024 << " KB\n";
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, 12LL * file.size());
}

} // namespace
