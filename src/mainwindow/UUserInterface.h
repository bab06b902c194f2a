#pragma once
// The service behind the book commands of the main window: it finds the grid, dataset and cover
// view of the active page and reads books in the outside reader, saves them to files and folders
// and puts grids back on their rows after a reopen. Its one state is the list of copies of books it
// wrote into the temporary folder.
#include "platform/data/DataSet.h"
#include "platform/files/MadeFiles.h"

#include <QString>
#include <QStringList>

class QTextEdit;


namespace files {
class DeviceTransport;
}

namespace ui {
class DataGrid;
class ImageView;
}

class TUserInterface
{
public:
    // The book grid, book dataset and cover view of the main window's active page (pages 0 to 4,
    // hidden ones counted); null when no such page is active.
    ui::DataGrid *ActiveGrid() const;
    data::DataSet *ActiveDataSet() const;
    ui::ImageView *ActiveImageIO() const;
    // The active page's book dataset when it is open on a book; else null.
    data::DataSet *CurrentBooks() const;

    // Opens the current book of the active page in the outside reader (the Reader setting),
    // started with the book file as its one argument, or, with no reader set, in the program the
    // desktop opens such files with. In storage mode 0 the book is first written to the temporary
    // folder. A missing book file or a missing reader that the settings name is reported.
    void ReadBook();
    // The same for the current book of any list of books (a row with bookid, autorlist,
    // bookname and filename).
    void ReadBook(data::DataSet &books);
    // Saves the current book to a file the user chooses.
    void SaveBook();
    // Saves the selected books of the active grid, or the current one, into a folder the user
    // chooses, under their export names (storage mode 0) or their own file names. Books that
    // cannot be saved are reported with how many were.
    void SaveBooksToFolder();

    struct SaveOutcome
    {
        bool saved = false;
        QString name;  // the file written, or the book that was not
        QString error; // why it was not
    };
    // Saves the active dataset's current book into the folder.
    SaveOutcome SaveBookToFolder(const QString &folder);

    // Copies the selected books of the active grid, or the current one, into the device folder of
    // the settings (CEFolder) under their export names (storage mode 0) or their own file names.
    // A file of the same name on the device is replaced only when the user says so. Books that
    // could not be sent are reported with how many were.
    void SendBooksToCE();
    // Copies the active dataset's current book onto the device; in storage mode 0 through a copy
    // in the temporary folder, which stays there until EmptyFolder.
    SaveOutcome SendBookToCE(const files::DeviceTransport &device);
    // Saves the selected books of the active grid, or the current one, into the Palm folder of
    // the settings, as saving to a chosen folder does (each book through SaveBookToFolder).
    void SaveBooksToPalm();

    // Deletes the copies of books that this run wrote into the temporary folder (for reading and
    // for a device) and that are still as written. Nothing else in the folder is touched: no other
    // file, no link, no database, no subfolder.
    void EmptyFolder();

    // Reopens the three browse book lists for the current user and goes back to the book that
    // was current in the given dataset (to its row number when the book is no longer listed).
    void RefreshKeepBookmark(data::DataSet &books);
    // After a change made from a window (a saved description, a note, a grade, a deleted book):
    // the lists of the active page, and of every author, sequence or genre page read before, are
    // read again, so that their counts, a new author and the book's labels are current, and come
    // back to the same author, sequence or genre, the same book and the same place in the grids.
    // A failure is shown.
    void ShowChanges();
    // Reopens a dataset on the row of the place (taken before a change): the same record by its
    // key wherever it now stands; when it is gone, the row of the place's number, or the last.
    static void ReopenAtPlace(data::DataSet &dataSet, const data::DataSet::Place &place);

    // Colours each letter of the edit's text: Latin letters blue, everything else red, all bold,
    // so that a Latin look-alike among Cyrillic letters stands out.
    static void ColourCharset(QTextEdit *edit);

    // The tabs of the alphabet panel from the alphabet file: the values of section
    // AuthorAlphTabs, keys "1", "2"... one per entry of the section, a missing key an empty tab.
    // None for a missing file or section.
    static QStringList AlphabetTabs(const QString &file);

    // Lets the user edit the edit's rich text in the rich-text editor, titled with whose text it
    // is; when the user saves there, the edit takes the edited text (and reports it as a text
    // change), else it stays as it was.
    static void EditRichText(QTextEdit *edit, const QString &title);

    // Shows or hides the cover overlay of a page (0 to 4).
    void ShowCoverPanel(int page);
    void HideCoverPanel(int page);
    // The current book of the active page loses its cover, or takes a JPEG or PNG file the user
    // chooses as its new one (stored as JPEG); the list then shows the book again. Only an owner
    // or a user who may edit may change covers; anyone else is told so. A failure is shown and
    // changes nothing.
    void DeleteCover();
    void LoadCoverFromFile();

    // The current user's marks on a book (App->CurrentUserId; the commands make sure somebody
    // is logged in). A failure shows "failed" and changes nothing. MarkToRead confirms with
    // "The book marked to read".
    void MarkAsRead(int bookId);
    void MarkAsUnread(int bookId);
    void MarkToRead(int bookId);
    void AddToFavorites(int bookId);
    // An fb::Error goes to the caller.
    void RemoveFromFavorites(int bookId);

private:
    // Opens the book file as ReadBook says.
    void OpenInReader(const QString &file);
    // Saves the selected books of the active grid, or the current one, into the folder, reports
    // the outcome and puts the grid back on the row it was on.
    void SaveBooksInto(const QString &folder);

    files::MadeFiles m_tempCopies;
};

extern TUserInterface *UserInterface;
