#pragma once
// The main window with book editing installed, on a library whose books come in through the real
// import: FB2 documents with two bodies, a picture besides the cover, and text in their own
// encoding. Helpers read back a book's rows and its stored file.
#include "BookWindowFixture.h"

#include "editing/BookInfoSave.h"
#include "support/ModalScript.h"

#include <QTemporaryDir>

struct TestDocument
{
    QString title;
    QString firstName;
    QString lastName;
    QString sequence{};
    int number = 0;
    // Written in windows-1251 (else UTF-8).
    bool cp1251 = false;
};

// The FB2 document: declaration, root with the xlink prefix "l", a description with a cover, a
// main body, a notes body, a picture binary and the cover binary, one element part per line.
QByteArray testFb2(const TestDocument &document);
// A person of the dialog's tables, not yet in the library.
Person namedPerson(const QString &first, const QString &last, const QString &middle = {}, const QString &nick = {});
// A PNG picture of the size, in one colour.
QByteArray pngPicture(const QColor &colour, int width = 60, int height = 90);

// The text of an element of the document from its start tag to the end of its end tag, carriage
// returns dropped; empty when it is missing. `start` is the start tag's beginning.
QByteArray elementText(const QByteArray &document, const QByteArray &start, const QByteArray &end);

class EditingTest : public BookWindowTest
{
protected:
    EditingTest();
    ~EditingTest() override;

    // Starts the window logged in as the owner on a new library holding the documents.
    TFrmMain &startWithDocuments(const QList<QByteArray> &documents, int storageMode);
    // Imports one more document into the open library (the lists are not reopened).
    void importDocument(const QByteArray &document, const QString &name);

    // The book's stored FB2 file, unpacked from its library file (mode 1) or its content (mode 0).
    QByteArray storedFb2(qint64 bookId);
    // Everything of the book that a save may change: its row, links, document information, stored
    // content, and the files under the mount point.
    QString bookState(qint64 bookId);
    // One value of the book's row, as text.
    QString bookValue(qint64 bookId, const QString &column);

    // The program's settings for the save.
    static BookStorage storage();

    testsupport::ModalScript dialogs;
    QTemporaryDir scratch;
};
