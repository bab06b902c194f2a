// Covers from the overlay of the cover view: replaced from a JPEG or PNG file and stored as JPEG,
// deleted, refused for a file that is no picture and for users who may not edit; in storage mode 1
// the book's file is rebuilt with the new cover, or left as it was when that fails.
#include "ReaderWindowFixture.h"

#include "database/UDMLibrary.h"
#include "fb2/UBookWrite.h"
#include "fb2/UZipUnzip.h"
#include "import/BookFilePlacement.h"
#include "platform/ui/ImageView.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QToolButton>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

class CoversTest : public ReaderWindowTest
{
protected:
    // Starts on the shared shelf in the given storage mode and gives the current user the owner
    // flag, which the rights test shows is enough to change covers. "Winter Tale" is then chosen
    // under Sidorova and every other title under Petrov.
    void startOn(const QString &title, int storageMode = 0)
    {
        startWithBooks(Shelf(), storageMode);
        App->CurrentUserOwner = 1;
        choose(title == "Winter Tale" ? "Sidorova" : "Petrov", title);
    }

    // The cover buttons belong to the first book panel of the reader window; every test here
    // drives that panel.
    TBookPanel &panel() { return *window->BookPanel(0); }

    // A picture file of the given size and format in the test's folder.
    QString pictureFile(const char *name, QSize size, const char *format)
    {
        // The fill has alpha 200 of 255, so the PNG case carries transparency that a JPEG copy
        // cannot keep.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(20, 140, 60, 200));
        const QString path = sources.filePath(name);
        // A picture that cannot be written fails the test here, instead of later as a puzzling
        // "not a picture" error.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    void loadCover(const QString &path)
    {
        // The answer must be queued before the click, because the click is what opens the file
        // dialog. An empty path plays a cancelled dialog.
        prompter.answerOpenFileName(path);
        panel().BtnLoadCover->click();
        // Checks read the database and the view only after settle(), so work left pending by the
        // click is done first.
        settle();
    }

    QByteArray coverOf(const QString &title) { return storedBytes(title, "coverpage"); }

    // The FB2 text of a book's stored file (storage mode 1).
    QByteArray storedFb2(const QString &title)
    {
        // Unpacks the book's archive from the mount folder into the test's sources folder and
        // reads the extracted TempBookName file. An unreadable file gives an empty array, so the
        // later contains() checks fail instead of crashing.
        const QString path = PathInsideFolder(mountFolder(), stored(title, "filename").toString().trimmed());
        QDateTime date;
        EXPECT_TRUE(UnzipBook(path, sources.path(), date)) << path.toStdString();
        QFile file(QDir(sources.path()).filePath(TempBookName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray fileBytes(const QString &title)
    {
        // The raw archive bytes; their count is compared with the filesize column.
        QFile file(PathInsideFolder(mountFolder(), stored(title, "filename").toString().trimmed()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QSize pictureSize(const QByteArray &bytes)
{
    // Bytes that are no picture decode to a null image, whose size matches none of the sizes these
    // tests expect.
    return QImage::fromData(bytes).size();
}

TEST_F(CoversTest, TheOverlayReplacesACoverFromAPngOrJpegFileStoredAsJpegAndDeletesIt)
{
    startOn("Lone Star");
    // Before any cover is loaded, the view is empty and deleting is disabled.
    EXPECT_FALSE(window->ImgViewAuth->hasImage());
    EXPECT_FALSE(panel().BtnDeleteCover->isEnabled());

    loadCover(pictureFile("cover.png", {120, 180}, "PNG"));
    const QByteArray fromPng = coverOf("Lone Star");
    // The bytes FF D8 FF begin a JPEG stream, so the PNG was re-encoded and not stored as given.
    EXPECT_TRUE(fromPng.startsWith("\xFF\xD8\xFF")) << "stored as JPEG";
    EXPECT_EQ(pictureSize(fromPng), QSize(120, 180));
    EXPECT_EQ(window->ImgViewAuth->image().size(), QSize(120, 180));
    // Replacing the cover keeps the current row on the same book.
    EXPECT_EQ(current(DMLibrary->qBooks), "Lone Star");

    // A second load over an existing cover replaces it; the new 200x300 size shows the replacement
    // in both the database and the view.
    loadCover(pictureFile("cover.jpg", {200, 300}, "JPEG"));
    EXPECT_EQ(pictureSize(coverOf("Lone Star")), QSize(200, 300));
    EXPECT_EQ(window->ImgViewAuth->image().size(), QSize(200, 300));

    // ASSERT, because clicking a disabled button would do nothing and the later checks would
    // mislead.
    ASSERT_TRUE(panel().BtnDeleteCover->isEnabled());
    panel().BtnDeleteCover->click();
    settle();
    // Deleting leaves the coverpage column NULL, which reads back as an invalid QVariant.
    EXPECT_FALSE(stored("Lone Star", "coverpage").isValid());
    EXPECT_FALSE(window->ImgViewAuth->hasImage());
    EXPECT_EQ(current(DMLibrary->qBooks), "Lone Star");
    // Another book keeps its cover.
    EXPECT_EQ(pictureSize(coverOf("Night Train")), QSize(240, 360));
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty());
}

// The file's extension says JPEG, but its content is text, so the content decides.
TEST_F(CoversTest, AFileThatIsNoPictureIsToldAndChangesNothing)
{
    startOn("Night Train");
    const QByteArray before = coverOf("Night Train");
    writeFile("notes.jpg", "these are words, not a picture");
    loadCover(homePath("notes.jpg"));
    EXPECT_EQ(prompter.texts(Kind::Error),
              QStringList{"The cover cannot be changed:\nThe file is not a picture that can be read."});
    EXPECT_EQ(coverOf("Night Train"), before);
    EXPECT_TRUE(window->ImgViewAuth->hasImage());

    // Cancelling the file dialog changes nothing either.
    loadCover(QString());
    EXPECT_EQ(coverOf("Night Train"), before);
    EXPECT_EQ(prompter.texts(Kind::Error).size(), 1);
}

TEST_F(CoversTest, OnlyAnOwnerOrAUserWhoMayEditChangesCovers)
{
    startOn("Night Train");
    const QByteArray before = coverOf("Night Train");
    const QString png = pictureFile("cover.png", {50, 60}, "PNG");
    // Each case sets the user id, owner flag and can-edit flag. Id 0 with no flags and id 2 with
    // no flags are refused; id 2 with can-edit, or id 1 as owner, may change covers.
    struct Case {
        int id, owner, canEdit;
        bool allowed;
    };
    for (const Case &c : {Case{0, 0, 0, false}, Case{2, 0, 0, false}, Case{2, 0, 1, true}, Case{1, 1, 0, true}}) {
        App->CurrentUserId = c.id;
        App->CurrentUserOwner = c.owner;
        App->CurrentUserCanEdit = c.canEdit;
        // Only this case's warnings are compared, by slicing off those counted before it.
        const qsizetype warnings = prompter.texts(Kind::Warning).size();
        // A refused user gets no file answer queued, because the refusal is expected before any
        // file dialog opens.
        if (c.allowed)
            loadCover(png);
        else
            panel().BtnLoadCover->click();
        panel().BtnDeleteCover->click();
        settle();
        if (c.allowed) {
            EXPECT_FALSE(stored("Night Train", "coverpage").isValid()) << c.id;
            // Puts the original cover back through SQL and refreshes the current book, so the next
            // case starts from the same cover.
            runOnLibrary("update book set coverpage = :cover where bookname = 'Night Train'", {{"cover", before}});
            BaseWork->RefreshCurrentBook(DMLibrary->qBooks);
            settle();
        } else {
            // No login is offered: the rights warning alone, twice.
            EXPECT_EQ(prompter.texts(Kind::Warning).mid(warnings),
                      QStringList(2, "You have not access rights to this operation"));
            EXPECT_EQ(coverOf("Night Train"), before);
        }
    }
    // No case offers a login, not even the guest with id 0.
    EXPECT_TRUE(prompter.texts(Kind::Confirmation).isEmpty());
}

TEST_F(CoversTest, InStorageMode1TheBookFileIsRebuiltWithTheNewCover)
{
    // In storage mode 1 the book lives as an archive under the mount folder. The folder listing
    // taken first lets the test see leftover temporary files.
    startOn("Night Train", 1);
    const QString fileName = stored("Night Train", "filename").toString();
    const QByteArray oldFile = storedFb2("Night Train");
    const QDir folder = QFileInfo(PathInsideFolder(mountFolder(), fileName.trimmed())).dir();
    const QStringList filesBefore = folder.entryList(QDir::Files | QDir::Hidden);
    const QStringList oldLines = TBookWriter::EncodeCover(coverOf("Night Train"));
    // The old cover must encode to some lines; otherwise the check that they are gone would pass
    // trivially.
    ASSERT_FALSE(oldLines.isEmpty());

    loadCover(pictureFile("cover.png", {90, 140}, "PNG"));
    const QByteArray cover = coverOf("Night Train");
    EXPECT_EQ(pictureSize(cover), QSize(90, 140));
    const QByteArray rebuilt = storedFb2("Night Train");
    // The new cover's encoded lines are looked for joined by newlines, as Latin-1 bytes.
    EXPECT_TRUE(rebuilt.contains(TBookWriter::EncodeCover(cover).join('\n').toLatin1()));
    EXPECT_FALSE(rebuilt.contains(oldLines.join('\n').toLatin1()));
    EXPECT_TRUE(rebuilt.contains("<coverpage>"));
    // The same file under the same name, its text kept.
    EXPECT_EQ(stored("Night Train", "filename").toString(), fileName);
    EXPECT_TRUE(rebuilt.contains("Night Train, line 200:"));
    // The filesize column follows the rebuilt archive's real size.
    EXPECT_EQ(stored("Night Train", "filesize").toLongLong(), fileBytes("Night Train").size());
    EXPECT_NE(rebuilt, oldFile);

    // Deleting the cover rebuilds the file again, this time without the coverpage element or the
    // cover's binary.
    panel().BtnDeleteCover->click();
    settle();
    EXPECT_FALSE(stored("Night Train", "coverpage").isValid());
    const QByteArray without = storedFb2("Night Train");
    EXPECT_FALSE(without.contains("<coverpage>"));
    EXPECT_FALSE(without.contains("<binary content-type=\"image/jpeg\" id=\"cover.jpg\">"));
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty());
    // Nothing is left beside the book files.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), filesBefore);
}

TEST_F(CoversTest, InStorageMode1AFailedRebuildLeavesTheBookAndItsFileAsTheyWere)
{
    startOn("Night Train", 1);
    const QString png = pictureFile("cover.png", {90, 140}, "PNG");
    const QByteArray cover = coverOf("Night Train");
    const QString path = PathInsideFolder(mountFolder(), stored("Night Train", "filename").toString().trimmed());
    struct Case {
        const char *name;
        std::function<void()> spoil;
    };
    // The cases run in order on the same path: the first overwrites the archive with text, and the
    // second then removes that spoilt file.
    const Case cases[] = {
        {"not an archive",
         [&] {
             QFile spoilt(path);
             // An ASSERT here only returns from the lambda; the loop goes on to the load.
             ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
             spoilt.write("no zip here");
         }},
        {"missing", [&] { QFile::remove(path); }},
    };
    const QDir folder = QFileInfo(path).dir();
    for (const Case &c : cases) {
        c.spoil();
        // The listing is taken after spoiling, so only files the failed rebuild leaves behind
        // would differ.
        const QStringList filesBefore = folder.entryList(QDir::Files | QDir::Hidden);
        QFile file(path);
        // A missing file reads as empty, which the exists check below relies on.
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        const qsizetype errors = prompter.texts(Kind::Error).size();
        loadCover(png);
        panel().BtnDeleteCover->click();
        settle();
        // Two errors per case: one from the load and one from the delete.
        EXPECT_EQ(prompter.texts(Kind::Error).size(), errors + 2) << c.name;
        EXPECT_TRUE(prompter.texts(Kind::Error).last().startsWith("The cover cannot be changed:\n")) << c.name;
        EXPECT_EQ(coverOf("Night Train"), cover) << c.name;
        EXPECT_EQ(QFile::exists(path), !before.isEmpty()) << c.name;
        // File content is compared only where a file exists to be read.
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(file.readAll(), before) << c.name;
        }
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), filesBefore) << c.name;
    }
}

} // namespace
