#pragma once
// A program folder with a settings file naming a fresh library, the data module and the import's
// data, and a folder of books to search and import.
#include "import/UScannerData.h"
#include "support/AppFixture.h"
#include "support/FindChild.h"
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <QAction>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

#include <memory>

class ScannerFixture : public AppFixture
{
protected:
    ScannerFixture();
    ~ScannerFixture() override;

    // The import's data, settings read, connected and its queue open; made on first use.
    TScannerData &data();

    QString bookPath(const QString &name) const { return books.filePath(name); }
    // A small valid FB2 book with one author; equal title and author make a duplicate.
    QString writeBook(const QString &name, const QString &title, const QString &lastName = QStringLiteral("Smith"));
    QString writeBytes(const QString &name, const QByteArray &bytes);
    // A ZIP archive whose entries all hold the same small book.
    QString writeZip(const QString &name, const QList<QByteArray> &entryNames);

    // Stores the books as files under the mount point: App and the library's VERINFO row say so.
    void useFileStorage(const QString &mountPoint);
    // Appends a waiting row to the queue.
    void queue(const QString &path, bool ticked = true);
    // FOUNDED rows as "FILENAME|FB2|CONVERT", in the order they were queued.
    Lines founded();
    // One FOUNDED row as founded() gives it.
    std::string row(const QString &path, int code, int tick) const;
    // ERRORS rows as "FILENAME|FB2|CONVERT|ERRDESCRIPT|BOOKINLIB", in the order they were written.
    Lines errors();
    // The portal, connected when it is not yet.
    fb::Database &portal();
    // Lets go of the library and the portal (the import's data, the portal connection and the
    // library's own), so that another process can open them; data() and portal() connect anew,
    // library.db() stays detached.
    void releaseDatabases();

    NewLibrary library;
    QTemporaryDir books;

private:
    std::unique_ptr<TScannerData> scanner;
};

// A command of a window: its own actions, not those of the windows it owns.
inline QAction *command(QObject *window, const char *name)
{
    QAction *found = window->findChild<QAction *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!found)
        throw std::runtime_error(std::string("no command ") + name);
    return found;
}

QByteArray fb2Book(const QString &title, const QString &lastName = QStringLiteral("Smith"));
