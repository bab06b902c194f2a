/*
 * Builds a main window over a library filled the way the program fills it, for the book-window
 * tests. sampleFb2 writes an FB2 document for each SampleBook, with a JPEG from coverJpeg when the
 * book has a cover. startWithBooks runs each document through the import, then reopens the
 * library. Helpers that open their own connection read or change the library file directly;
 * markRead, showPage and selection changes are each followed by settle, so the grids and panels
 * show the new state. The selection helpers find rows by value through column and then act on the
 * grid as a user would.
 */
#include "BookWindowFixture.h"

#include "database/UBaseWork.h"
#include "mainwindow/BookFiles.h"
#include "import/ImportResult.h"
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "support/SqlTestHelpers.h"

#include <QBuffer>
#include <QItemSelectionModel>
#include <QCoreApplication>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

const QList<SampleBook> PetrovShelf = {
    {"Night Train", "Ivan", "Petrov", "Rails", 2},
    {"Day Train: Part?", "Ivan", "Petrov", "Rails", 1},
    {"Lone Star", "Ivan", "Petrov"},
};

QByteArray coverJpeg(const QColor &colour, const QString &title)
{
    // The picture is 240×360; the frame is inset by 14 on every side, and the title box by 30
    // across and 60 down, which leaves a 180×240 area for the wrapped title.
    QImage image(240, 360, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.lighter(160), 6));
    painter.drawRect(image.rect().adjusted(14, 14, -14, -14));
    QFont font = painter.font();
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect().adjusted(30, 60, -30, -60), Qt::AlignCenter | Qt::TextWordWrap, title);
    // The painter has to finish before the image is saved, or the save could miss the drawing.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 on a 0–100 scale; the bytes land in the QByteArray through the buffer, not in a
    // file.
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray sampleFb2(const SampleBook &book)
{
    // Text that compresses poorly, so that the stored archive holds every byte value.
    QString body;
    // A fixed seed makes the filler text the same on every run, so archives and byte comparisons
    // repeat exactly.
    quint32 noise = 2166136261u;
    for (int i = 1; i <= 200; ++i) {
        QString words;
        for (int w = 0; w < 8; ++w) {
            // A multiply-and-add step on an unsigned 32-bit value, which wraps modulo 2^32; each
            // result is written in base 36, giving 200 lines of 8 such words.
            noise = noise * 1664525u + 1013904223u;
            words += QString::number(noise, 36) + u' ';
        }
        body += QStringLiteral("<p>%1, line %2: %3</p>\n").arg(book.title).arg(i).arg(words);
    }
    // Only the author, title, genre, language and the optional fields below go into title-info, so
    // the import finds them in one place.
    QString titleInfo = "<genre>" + book.genre + "</genre><author><first-name>" + book.firstName
                        + "</first-name><last-name>" + book.lastName + "</last-name></author><book-title>"
                        + book.title + "</book-title>";
    if (!book.annotation.isEmpty())
        titleInfo += "<annotation><p>" + book.annotation + "</p></annotation>";
    // The coverpage link and the binary below are both keyed on a valid colour, so a reference is
    // never written without its picture.
    if (book.cover.isValid())
        titleInfo += "<coverpage><image l:href=\"#cover.jpg\"/></coverpage>";
    titleInfo += "<lang>en</lang>";
    if (!book.sequence.isEmpty())
        titleInfo += QStringLiteral("<sequence name=\"%1\" number=\"%2\"/>").arg(book.sequence).arg(book.number);
    const QString binary = book.cover.isValid()
                               ? "<binary id=\"cover.jpg\" content-type=\"image/jpeg\">"
                                     + QString::fromLatin1(coverJpeg(book.cover, book.title).toBase64()) + "</binary>"
                               : QString();
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
            "xmlns:l=\"http://www.w3.org/1999/xlink\">\n<description><title-info>"
            + titleInfo + "</title-info>\n<document-info><id>" + book.lastName + "-" + book.title
            + "</id><version>1.0</version></document-info></description>\n<body><section>" + body
            + "</section></body>" + binary + "\n</FictionBook>\n")
        .toUtf8();
}

TFrmMain &BookWindowTest::startWithBooks(const QList<SampleBook> &books, int storageMode)
{
    TFrmMain &main = start();
    // Any non-zero mode switches the library record and the application state to storage mode 1
    // under mountFolder() before anything is imported.
    if (storageMode != 0) {
        runOnLibrary("update verinfo set mode = 1, mount = :mount", {{"mount", mountFolder()}});
        App->WorkMode = 1;
        App->MountPoint = mountFolder();
    }
    App->CurrentUserId = 1;
    App->CurrentUserName = "owner";
    {
        TScannerData scanner(*DMLibrary);
        fb::ConnectParams params;
        params.database = App->DataBaseFile;
        params.dialect = 3;
        params.charset = fb::Charset::None1251;
        // The scanner gets its own connection with dialect 3 and the None1251 charset, separate
        // from the window's.
        scanner.DBMain.attach(params);
        TFileImport import(scanner);
        int n = 0;
        for (const SampleBook &book : books) {
            // Files are named book1.fb2, book2.fb2, … in the order of the list; ++n starts them at
            // 1.
            const QString path = sources.filePath(QStringLiteral("book%1.fb2").arg(++n));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(sampleFb2(book));
            file.close();
            FileImportOutcome outcome;
            import.ProcessFile(path, false, outcome);
            EXPECT_EQ(outcome.ResultCode, irAdded) << outcome.Description.toStdString();
        }
    }
    // The braces end the scanner and import before the window's connection reopens the library and
    // shows the new rows.
    BaseWork->Open();
    settle();
    return main;
}

void BookWindowTest::runOnLibrary(const QString &sql, const QVariantMap &params)
{
    fb::ConnectParams connection;
    connection.database = App->DataBaseFile;
    fb::Database library;
    // Every call attaches a fresh connection that ends with the function, so each statement is
    // finished before the next call.
    library.attach(connection);
    runSql(library, sql, params);
}

QVariant BookWindowTest::scalarOnLibrary(const QString &sql, const QVariantMap &params)
{
    fb::ConnectParams connection;
    connection.database = App->DataBaseFile;
    fb::Database library;
    library.attach(connection);
    return scalar(library, sql, params);
}

qint64 BookWindowTest::bookId(const QString &title)
{
    // A title that matches no row gives an empty variant, which turns into 0.
    return scalarOnLibrary("select bookid from book where bookname = :title", {{"title", title}}).toLongLong();
}

void BookWindowTest::markRead(const QString &title, bool favourite)
{
    const qint64 id = bookId(title);
    runOnLibrary("execute procedure markasread(1, current_date, 1, :id)", {{"id", id}});
    if (favourite)
        runOnLibrary("update history set favorits = 1 where userid = 1 and bookid = :id", {{"id", id}});
    BaseWork->ReopenBookQueries();
    settle();
}

void BookWindowTest::showPage(int page)
{
    window->PageMain->setCurrentIndex(page);
    settle();
}

void BookWindowTest::settle()
{
    // Detail lists that wait for their master are flushed first, events run next, and the five
    // page panels refresh last, so each panel reads rows that are already reopened.
    for (data::DataSet *rows : {&DMLibrary->qBooks, &DMLibrary->qSeqBook, &DMLibrary->qGenre,
                                &DMLibrary->qGenreBook})
        rows->flushPendingDetail();
    QCoreApplication::processEvents();
    for (int page = 0; page < 5; ++page)
        window->BookPanel(page)->refreshNow();
}

QStringList BookWindowTest::column(data::DataSet &rows, const QString &field)
{
    QStringList values;
    if (!rows.isOpen())
        return values;
    // Every row is fetched first, so recordCount covers the whole result and not only the part
    // fetched so far.
    rows.fetchAll();
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.value(row, field).toString().trimmed();
    return values;
}

void BookWindowTest::clickRow(ui::DataGrid *grid, const QString &field, const QString &value)
{
    data::DataSet &rows = *grid->dataSet();
    const int row = int(column(rows, field).indexOf(value));
    // A missing value gives -1; ASSERT then returns from this helper, and the test carries on with
    // the failure recorded.
    ASSERT_GE(row, 0) << value.toStdString();
    // The click goes to the last column of the row, after scrolling it into view so that
    // visualRect lies inside the viewport.
    const QModelIndex cell = grid->model()->index(row, grid->model()->columnCount() - 1);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    // recNo counts from 1: a click on row 2 has to make record 3 current.
    ASSERT_EQ(rows.recNo(), row + 1);
}

void BookWindowTest::selectPetrov(const QString &title)
{
    // The book grid follows the author grid, so settle has to reopen it before the book can be
    // found.
    clickRow(window->DBGridEh1, "lastname", "Petrov");
    settle();
    clickRow(window->DBGridEh2, "bookname", title);
}

void BookWindowTest::selectBooks(const QStringList &titles)
{
    ui::DataGrid *grid = window->DBGridEh2;
    // Rows are picked by their position in qBooks, which is the grid's order; earlier selections
    // are dropped first.
    grid->clearSelectedRows();
    const QStringList shown = column(DMLibrary->qBooks, "bookname");
    for (const QString &title : titles)
        grid->selectionModel()->select(grid->model()->index(int(shown.indexOf(title)), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QString BookWindowTest::exportName(const QString &title)
{
    data::DataSet &books = DMLibrary->qBooks;
    const int row = int(column(books, "bookname").indexOf(title));
    // Author list, sequence and number come from the same row as the title and go through
    // App->Translit, as saving a copy names it.
    return ExportFileName(books.value(row, "autorlist").toString(), title, books.value(row, "sequence").toString(),
                          books.value(row, "seqnumber").toString(), App->Translit);
}
