/*
 * Tests TErrLog and its dialog frmerrmess. Each Log call writes an entry to TomestackErrLog.txt in
 * the test home and then waits in the dialog until it is closed, so every test arms a zero-delay
 * timer that presses Close from inside that wait. An entry is CRLF lines of unit, method, time,
 * detail and shown message, followed by a line holding one space. A log longer than MaxSize is
 * gone once the next TErrLog is constructed, and a log still in CP1251 is rewritten in UTF-8
 * before a new entry is appended.
 */
#include "support/AppFixture.h"

#include "core/UErrLog.h"
#include "platform/text/Cp1251.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class ErrLogTest : public AppFixture
{
protected:
    // Closes the error dialog as soon as it is up, as a user pressing "Close" would.
    void closeDialogWhenShown()
    {
        // The timer fires only once the dialog's event loop runs; without it, Log would never
        // return and the test would hang.
        QTimer::singleShot(0, [] { frmerrmess->TeButton1->click(); });
    }

    QString logText() const
    {
        QFile file(homePath("TomestackErrLog.txt"));
        // A missing file reads as an empty string, which the content checks then fail on.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

} // namespace

TEST_F(ErrLogTest, EntriesFollowOneAnotherSeparatedByABlankLine)
{
    makeApp();
    TErrLog log;
    closeDialogWhenShown();
    log.Log("UBaseWork", "TBaseWork.Open", "Database connection failed", "I/O error for file");
    closeDialogWhenShown();
    log.Log("UBaseWork", "TBaseWork.Open", "Database connection failed", "second");

    // The first entry and its separator fill indexes 0 to 5; the second starts at 6, so its
    // ErrMess sits at 6 + 3 = 9.
    const QStringList lines = logText().split("\r\n");
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], "UnitName: UBaseWork");
    EXPECT_EQ(lines[1], "MetodName: TBaseWork.Open");
    EXPECT_TRUE(lines[2].startsWith("DateTime: "));
    EXPECT_EQ(lines[3], "ErrMess: I/O error for file");
    EXPECT_EQ(lines[4], "ShowErrMess: Database connection failed");
    // The separator line holds a single space, not nothing.
    EXPECT_EQ(lines[5], " ");
    EXPECT_EQ(lines[6], "UnitName: UBaseWork");
    EXPECT_EQ(lines[9], "ErrMess: second");
}

TEST_F(ErrLogTest, TheEntryIsWrittenBeforeTheDialogIsShown)
{
    makeApp();
    TErrLog log;
    QString whileShown;
    // The text is read while the dialog is up; finding the entry then proves it was on disk before
    // the dialog appeared.
    QTimer::singleShot(0, [&] {
        whileShown = logText();
        frmerrmess->TeButton1->click();
    });
    log.Log("UBaseWork", "TBaseWork.Open", "Database connection failed", "I/O error for file");
    EXPECT_TRUE(whileShown.contains("ErrMess: I/O error for file")) << whileShown.toStdString();
}

TEST_F(ErrLogTest, ALogPastOneMebibyteIsStartedAnewAtTheNextStart)
{
    makeApp();
    struct Case {
        qint64 size;
        bool survives;
    };
    // The boundary is exact: a log of MaxSize bytes stays, and MaxSize + 1 bytes is removed.
    for (const Case c : {Case{TErrLog::MaxSize, true}, Case{TErrLog::MaxSize + 1, false}}) {
        writeFile("TomestackErrLog.txt", QByteArray(c.size, 'x'));
        TErrLog log;
        EXPECT_EQ(QFile::exists(log.FileName), c.survives) << c.size;
    }
    TErrLog log;
    closeDialogWhenShown();
    log.Log("U", "M", "shown", "error");
    // After the oversized log was removed, the new entry begins the file.
    EXPECT_TRUE(logText().startsWith("UnitName: U\r\n"));
}

TEST_F(ErrLogTest, MoreShowsAndHidesTheDetailsAndCloseClearsThem)
{
    makeApp();
    frmerrmess->ShowErrMess = "Database connection failed";
    frmerrmess->ErrMess = "details";
    frmerrmess->show();
    EXPECT_EQ(frmerrmess->lblUserMessage->toPlainText(), "Database connection failed");
    EXPECT_FALSE(frmerrmess->mem->isVisible());
    frmerrmess->TeButton2->click();
    EXPECT_TRUE(frmerrmess->mem->isVisible());
    // "More" toggles between DetailedHeight and CompactHeight. The third click opens the details
    // again, so that Close is seen clearing them.
    EXPECT_EQ(frmerrmess->height(), Tfrmerrmess::DetailedHeight);
    EXPECT_EQ(frmerrmess->mem->toPlainText(), "details");
    frmerrmess->TeButton2->click();
    EXPECT_FALSE(frmerrmess->mem->isVisible());
    EXPECT_EQ(frmerrmess->height(), Tfrmerrmess::CompactHeight);
    frmerrmess->TeButton2->click();
    frmerrmess->TeButton1->click();
    EXPECT_FALSE(frmerrmess->isVisible());
    EXPECT_FALSE(frmerrmess->mem->isVisible());
    EXPECT_TRUE(frmerrmess->mem->toPlainText().isEmpty());
}

TEST_F(ErrLogTest, TheLogIsWrittenInUtf8AndAnOldCp1251LogIsConvertedFirst)
{
    makeApp();
    writeFile("TomestackErrLog.txt", text::toCp1251(u"UnitName: Старый\r\n"_s));
    TErrLog log;
    closeDialogWhenShown();
    log.Log("UBaseWork", "TBaseWork.Open", u"Ошибка подключения к базе"_s, u"Файл не найден"_s);

    QFile file(homePath("TomestackErrLog.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The old text keeps its characters, now in UTF-8, and is followed by the space line and then
    // the new entry.
    EXPECT_TRUE(bytes.startsWith(u"UnitName: Старый\r\n \r\nUnitName: UBaseWork\r\n"_s.toUtf8()));
    EXPECT_TRUE(bytes.contains(u"ErrMess: Файл не найден\r\n"_s.toUtf8()));
    EXPECT_TRUE(bytes.endsWith(u"ShowErrMess: Ошибка подключения к базе\r\n"_s.toUtf8()));
}
