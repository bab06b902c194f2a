#pragma once
// The main window with the reader's tools installed, on a library of real books, logged in as
// "owner" (user 1): helpers to choose books, read the marks the library holds, see how the grid
// draws a row, and stand in for the outside reader.
#include "BookWindowFixture.h"

#include "platform/ui/CellDelegate.h"

#include <string>
#include <vector>

class ReaderWindowTest : public BookWindowTest
{
protected:
    ReaderWindowTest();
    ~ReaderWindowTest() override;

    // Petrov's books on the Authors page: "Lone Star", "Day Train" (Rails 1) and "Night Train"
    // (Rails 2, red cover); Sidorova's "Winter Tale" (Seasons 1, blue cover).
    static const QList<SampleBook> &Shelf();

    // Makes the author current, then the book.
    void choose(const QString &lastName, const QString &title);
    // The grid's look of a book's cell (columns 0 read mark, 1 favourite mark, 2 on text).
    ui::CellLook look(ui::DataGrid *grid, const QString &title, int column);
    // A user's HISTORY rows as "title|readed|dateread|favorits", by title.
    std::vector<std::string> history(int userId);
    // The value of a book's column as stored.
    QVariant stored(const QString &title, const QString &column);
    // A BLOB column's bytes as stored; empty for NULL.
    QByteArray storedBytes(const QString &title, const QString &column);
    // The title of the current book of a list.
    static QString current(data::DataSet &books);
    // Runs a command of the main window (menu, toolbar or context-menu item) by its name.
    void run(const char *command);

    // A stand-in reader that records each file it is started with, one a line.
    void installReader();
    // The files the reader was started with so far, once `count` have arrived.
    QStringList readerCalls(int count);
};
