#pragma once
// The main window on a library that holds real books: FB2 documents (with covers when asked)
// brought in by the import as the program brings them in, and read marks written by the
// library's own procedures for the user "owner", who is logged in.
#include "MainWindowFixture.h"

#include "mainwindow/BookPanel.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DataGrid.h"

#include <QColor>
#include <QTemporaryDir>

struct SampleBook
{
    QString title{};
    QString firstName{};
    QString lastName{};
    QString sequence{}; // none when empty
    int number = 0;
    QString genre = QStringLiteral("sf_space");
    QColor cover{};     // no cover when invalid
    QString annotation{};
};

// Three books of Ivan Petrov: two in the sequence "Rails", one with ':' and '?' in its title.
extern const QList<SampleBook> PetrovShelf;

// The FB2 document of a book, its body long enough to make a real archive.
QByteArray sampleFb2(const SampleBook &book);
// A JPEG picture of a book cover in that colour, with the title on it.
QByteArray coverJpeg(const QColor &colour, const QString &title);

class BookWindowTest : public MainWindowTest
{
protected:
    // Starts the window on a new library, imports the books (storage mode 1 stores their files
    // under mountFolder()) and opens the library again to show them, logged in as "owner".
    TFrmMain &startWithBooks(const QList<SampleBook> &books, int storageMode = 0);

    // Read marks of "owner", written as the mark commands write them; the lists are reopened.
    void markRead(const QString &title, bool favourite = false);
    qint64 bookId(const QString &title);
    // Runs a statement on the open library through a connection of the test's own.
    void runOnLibrary(const QString &sql, const QVariantMap &params = {});
    // The first value of a query on the open library, through a connection of the test's own.
    QVariant scalarOnLibrary(const QString &sql, const QVariantMap &params = {});

    QString mountFolder() const { return mount.path(); }

    // Shows a page and lets the lists that follow their masters reopen.
    void showPage(int page);
    // Lets pending detail reopens and panel updates run.
    void settle();
    // The rows of a grid's dataset: the values of one field, in the grid's order.
    static QStringList column(data::DataSet &rows, const QString &field);
    // Makes the row of the grid's dataset with this value current, as a click on it does.
    static void clickRow(ui::DataGrid *grid, const QString &field, const QString &value);
    // On the Authors page: the author Petrov, then his book with this title.
    void selectPetrov(const QString &title);
    // Adds the author's books to the book grid's selection one after another, as Ctrl+clicks do.
    void selectBooks(const QStringList &titles);
    // The export name of the author's book with this title, as saving it names the copy.
    QString exportName(const QString &title);

    QTemporaryDir sources;
    QTemporaryDir mount;
};
