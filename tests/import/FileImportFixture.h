#pragma once
// One file imported into a fresh library through the import's own connection, as the import run
// does it, without the portal and the windows.
#include "import/UFileImport.h"
#include "import/UScannerData.h"
#include "support/AppFixture.h"
#include "support/NewLibrary.h"
#include "support/SqlTestHelpers.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <map>
#include <memory>

class TDMLibrary;

// An FB2 document with the FB2 and XLink namespaces: the title-info and document-info contents,
// further description elements (publish-info, custom-info) and binaries after the body.
QByteArray fb2Book(const QString &titleInfo, const QString &documentInfo,
                   const QString &moreDescription = {}, const QString &binaries = {});
// An author element (also for translators and document authors).
QString person(const QString &tag, const QString &first, const QString &last, const QString &nick = {});
// A small book by Ivan Petrov in genre sf_space, with the document id and version given; extra
// title-info elements go before the title.
QByteArray versionedBook(const QString &title, const QString &version, const QString &documentId,
                         const QString &extraTitleInfo = {});

class FileImportFixture : public AppFixture
{
protected:
    FileImportFixture();
    ~FileImportFixture() override;

    // Storage mode 1 with the fixture's mount point.
    void useFileStorage();
    // A file of the sources folder.
    QString source(const QString &name, const QByteArray &bytes);
    FileImportOutcome importFile(const QString &path, bool replace = false);
    // Writes the book and imports it.
    FileImportOutcome importBook(const QString &name, const QByteArray &bytes, bool replace = false);

    // The rows of every table a book is written to.
    std::map<std::string, qint64> bookTableCounts();
    // Every file and folder under the mount point, relative to it, sorted.
    QStringList mountContents() const;
    // The raw bytes of a BLOB or string value.
    QByteArray bytes(const QString &sql, const QVariantMap &params = {});

    QString tempFolder() const;

    NewLibrary library;
    QTemporaryDir sources;
    QTemporaryDir mount;
    std::unique_ptr<TDMLibrary> dm;
    std::unique_ptr<TScannerData> data;
    std::unique_ptr<TFileImport> import;
};
