#pragma once
// Libraries for the storage-conversion tests: made-up books written straight into a new library
// (content, title, series and an author, as the import leaves them), and what a library's books
// hold in either storage mode.
#include "platform/fb/ConnectParams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

// The connection to a library file as the program makes it.
fb::ConnectParams libraryParams(const QString &path);

// Copies a new library to `path` and adds `books` books, ids 1 to books, in storage mode 0. Every
// book's content is a distinct run of bytes of every value; book 3 has no content (NULL), book 5
// has no author, and each 50th book has the same author and title as the one before it.
void makeConversionLibrary(const QString &path, int books);

// The bytes of the content of its book 1 to books (NULL reads as empty).
QByteArray conversionContent(int book);

// What each book holds in the library's storage mode (VERINFO): TEXT in mode 0, the file under
// the mount point named by FILENAME in mode 1 ("<missing>" for a file that is not there, empty
// for a book that names none).
std::map<qint64, QByteArray> readableBooks(const QString &path);

// Book id to the stored FILENAME / to whether TEXT is NULL.
std::map<qint64, QString> storedFileNames(const QString &path);
std::map<qint64, bool> contentIsNull(const QString &path);

// Mode and mount point of VERINFO.
std::pair<int, QString> storageRecord(const QString &path);

// Every file and folder under a folder, hidden ones too, relative to it and sorted; folders end
// with "/".
QStringList entriesUnder(const QString &folder);
