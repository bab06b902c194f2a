// The names of reading and export copies, and the check that keeps stored names inside their
// folder.
#include "mainwindow/BookFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the export table: author, title, sequence and number as UTF-8, the transliteration
// switch, and the whole name expected.
struct ExportCase
{
    const char *authors;
    const char *title;
    const char *sequence;
    const char *number;
    bool translit;
    const char *expected;
};

TEST(ExportFileName, FollowsTheExportRule)
{
    // A blank sequence drops the bracket even when there is a number. A sequence without a number
    // is trimmed and keeps "(Rails-)". Authors are not trimmed, so " Ivan " gives "_Ivan_".
    // Spaces, ?, / and . become _, and Cyrillic stays unless transliterated.
    const ExportCase cases[] = {
        {"Ivan Petrov", "Night Train", "Rails", "2", false, "Ivan_Petrov_Night_Train(Rails-2).fb2.zip"},
        {"Ivan Petrov", "Night Train", "", "", false, "Ivan_Petrov_Night_Train.fb2.zip"},
        {"Ivan Petrov", "Night Train", "   ", "3", false, "Ivan_Petrov_Night_Train.fb2.zip"},
        {"Ivan Petrov", "Night Train", " Rails ", "", false, "Ivan_Petrov_Night_Train(Rails-).fb2.zip"},
        {" Ivan ", "Why? / How.", "", "", false, "_Ivan__Why____How_.fb2.zip"},
        {"Иван Щукин", "Ёлка", "Зима", "1", false, "Иван_Щукин_Ёлка(Зима-1).fb2.zip"},
        {"Иван Щукин", "Ёлка", "", "", true, "Ivan_CHSHukin_YOlka.fb2.zip"},
    };
    // The expected name is streamed with each check so a failure names its row.
    for (const ExportCase &c : cases)
        EXPECT_EQ(ExportFileName(QString::fromUtf8(c.authors), QString::fromUtf8(c.title),
                                 QString::fromUtf8(c.sequence), QString::fromUtf8(c.number), c.translit),
                  QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(ReadingCopyName, DropsTheForbiddenCharactersWhereverTheyStand)
{
    EXPECT_EQ(ReadingCopyName(" Ivan Petrov ", " Why?: \"Now\" * 'then' a/b\\c…? ", false),
              "Ivan PetrovWhy Now  then abc.fb2.zip");
    // A tab is dropped too, but < | > are kept.
    EXPECT_EQ(ReadingCopyName("Ivan", "Tab\there<|>", false), "IvanTabhere<|>.fb2.zip");
    EXPECT_EQ(ReadingCopyName(QString::fromUtf8("Иван"), QString::fromUtf8("Щит"), true), "IvanCHSHit.fb2.zip");
}

TEST(PathInside, KeepsStoredNamesInsideTheirFolder)
{
    // The layout is mount/Petrov inside the folder, a file named secret beside mount, and
    // mount/up, a link back to the temporary root outside mount.
    QTemporaryDir root;
    const QString mount = root.filePath("mount");
    QDir().mkpath(mount + "/Petrov");
    QFile(root.filePath("secret")).open(QIODevice::WriteOnly);
    QFile::link(root.path(), mount + "/up");

    EXPECT_EQ(PathInside(mount, "Petrov/book.fb2.zip"), mount + "/Petrov/book.fb2.zip");
    // A trailing slash on the folder and a backslash in the name both come out as single forward
    // slashes.
    EXPECT_EQ(PathInside(mount + "/", "Petrov\\book.fb2.zip"), mount + "/Petrov/book.fb2.zip");
    EXPECT_EQ(PathInside(mount, "Petrov/../book.fb2.zip"), mount + "/book.fb2.zip");
    // Names that climb out, name nothing, name the folder itself or leave through the link all
    // give an empty string.
    for (const char *escaping : {"../secret", "Petrov/../../secret", "..", "", "up/secret"})
        EXPECT_EQ(PathInside(mount, escaping), QString()) << escaping;
    EXPECT_EQ(PathInside("", "book.fb2.zip"), QString());
}

} // namespace
