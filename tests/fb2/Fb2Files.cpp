/*
 * Builds the FB2 reader tests' inputs: fixture paths under the source tree, minimal FB2 documents
 * wrapped around a fragment, files written into a temporary folder, and readers parsed from a
 * path. A parsed reader's status is left for the caller to check.
 */
#include "Fb2Files.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

QString fixturePath(const QString &name)
{
    return QStringLiteral(SHELVISTA_SOURCE_DIR "/tests/fixtures/fb2/") + name;
}

QString fb2Document(const QString &content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                          "xmlns:l=\"http://www.w3.org/1999/xlink\">\n%1\n</FictionBook>\n")
        .arg(content);
}

QString titleInfo(const QString &content, const QString &restOfDescription)
{
    return QStringLiteral("<description><title-info>%1</title-info>%2</description>")
        .arg(content, restOfDescription);
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // One counter for the whole run, so written files never share a name, even across folders.
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("book%1.fb2").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

std::unique_ptr<Tbook> parsedBook(const QString &path)
{
    auto book = std::make_unique<Tbook>(path);
    book->Parse();
    return book;
}
