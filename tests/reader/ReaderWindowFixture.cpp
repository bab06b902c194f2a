/*
 * Support code for the reader-window tests, built on the book-window fixture. Construction
 * installs the reader's tools and destruction calls SetGateLogin with an empty value. The helpers
 * read the library back through their own connection or through the window's data sets.
 * installReader must run before readerCalls, because the calls file it reads is written only by
 * the script installReader creates.
 */
#include "ReaderWindowFixture.h"

#include "database/UBaseWork.h"
#include "mainwindow/RightsGate.h"
#include "reader/ReaderFeature.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/LibraryConnection.h"
#include "support/SqlTestHelpers.h"

#include <QAction>
#include <QTest>

ReaderWindowTest::ReaderWindowTest()
{
    InstallReader();
}

ReaderWindowTest::~ReaderWindowTest()
{
    SetGateLogin({});
}

const QList<SampleBook> &ReaderWindowTest::Shelf()
{
    // Built on the first call and then shared by every test that asks for it.
    static const QList<SampleBook> shelf = {
        {"Night Train", "Ivan", "Petrov", "Rails", 2, "sf_space", QColor(170, 30, 30)},
        {"Day Train", "Ivan", "Petrov", "Rails", 1},
        {"Lone Star", "Ivan", "Petrov"},
        {"Winter Tale", "Anna", "Sidorova", "Seasons", 1, "sf_space", QColor(30, 60, 170)},
    };
    return shelf;
}

void ReaderWindowTest::choose(const QString &lastName, const QString &title)
{
    clickRow(window->DBGridEh1, "lastname", lastName);
    // Settling after the author click lets the book list load that author's books before a title
    // is looked for in it.
    settle();
    clickRow(window->DBGridEh2, "bookname", title);
    settle();
}

ui::CellLook ReaderWindowTest::look(ui::DataGrid *grid, const QString &title, int column)
{
    // The title's position in the data set's bookname column is used as the row of the grid's
    // model.
    const int row = int(BookWindowTest::column(*grid->dataSet(), "bookname").indexOf(title));
    EXPECT_GE(row, 0) << title.toStdString();
    return grid->cellDelegate()->look(grid->model()->index(row, column));
}

std::vector<std::string> ReaderWindowTest::history(int userId)
{
    LibraryConnection library;
    return lines(library,
                 "select b.bookname, h.readed, h.dateread, h.favorits from history h join book b on b.bookid = h.bookid "
                 "where h.userid = :userid order by b.bookname",
                 {{"userid", userId}});
}

QVariant ReaderWindowTest::stored(const QString &title, const QString &column)
{
    LibraryConnection library;
    // The column name is pasted into the statement text, while the title is bound as a parameter.
    return scalar(library, "select " + column + " from book where bookname = :title", {{"title", title}});
}

QByteArray ReaderWindowTest::storedBytes(const QString &title, const QString &column)
{
    LibraryConnection library;
    fb::Transaction transaction(library);
    transaction.start();
    fb::Statement query(library, transaction, "select " + column + " from book where bookname = :title");
    query.setString("title", title);
    query.open();
    // A missing row and a NULL value both give an empty array.
    return query.fetch() && !query.isNull(0) ? query.bytes(0) : QByteArray();
}

QString ReaderWindowTest::current(data::DataSet &books)
{
    // A closed list, or one with no current record (recNo of zero or less), gives an empty title.
    return books.isOpen() && books.recNo() > 0 ? books.field("bookname").toString().trimmed() : QString();
}

void ReaderWindowTest::run(const char *command)
{
    QAction *action = window->findChild<QAction *>(QLatin1String(command));
    ASSERT_TRUE(action) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
    // Settling lets the work queued by the command finish before the test checks its results.
    settle();
}

void ReaderWindowTest::installReader()
{
    const QString script = sources.filePath("reader.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each run appends its first argument as one line, and the '%s' format keeps spaces and
    // percent signs in a path intact.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + sources.filePath("calls.txt").toUtf8() + "'\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    App->Reader = script;
}

QStringList ReaderWindowTest::readerCalls(int count)
{
    const auto calls = [this] {
        QFile file(sources.filePath("calls.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    // Polls for up to 5000 ms. On timeout it records a failure but still returns whatever lines
    // have arrived.
    if (!QTest::qWaitFor([&] { return calls().size() >= count; }, 5000))
        ADD_FAILURE() << "the reader was started " << calls().size() << " times, not " << count;
    return calls();
}
