#pragma once
// FB2 files for the reader's tests: the fixtures, and small files written from a fragment.
#include "fb2/UBookRead.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A file of tests/fixtures/fb2.
QString fixturePath(const QString &name);

// An FB2 document: the FictionBook root with the FB2 default namespace and the XLink prefix "l"
// around the given content.
QString fb2Document(const QString &content);
// A description holding a title-info with the given content, then the other content given.
QString titleInfo(const QString &content, const QString &restOfDescription = {});

// Writes the bytes to a new file of the folder and returns its path.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes);

// A reader made for the file and parsed (without a library).
std::unique_ptr<Tbook> parsedBook(const QString &path);
