/*
 * Carries out the main window's book actions: reading, saving to a file or folder, sending to a
 * device folder, changing covers, setting read marks and refreshing pages after a change. The
 * active tab of FrmMain->PageMain picks both the book list (by index into DMLibrary's queries) and
 * the grid and cover view (through its book panel). Every book action branches on App->WorkMode: 0
 * takes the book's archive from the library, while any other value takes a file under
 * App->MountPoint. Batch actions move the list to each selected bookmark, run the single-book
 * action, gather one SaveOutcome per book and report them together. Reading copies written to the
 * temporary folder are recorded in m_tempCopies and removed by EmptyFolder.
 */
#include "mainwindow/UUserInterface.h"

#include "core/UApp.h"
#include "core/UStatus.h"
#include "database/UBaseWork.h"
#include "database/ReadMarks.h"
#include "database/UDMLibrary.h"
#include "mainwindow/BookCover.h"
#include "mainwindow/BookFiles.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/BookPanel.h"
#include "core/ReaderChoice.h"
#include "mainwindow/RichTextEditor.h"
#include "mainwindow/UFrmMain.h"
#include "platform/data/DataSet.h"
#include "platform/fb/Error.h"
#include "platform/files/DeviceTransport.h"
#include "platform/files/Folder.h"
#include "platform/text/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ImageView.h"
#include "platform/text/Rtf.h"
#include "platform/ui/Prompter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <optional>

// Global instance; changeCover reaches the active grid through it, so it must be set before any
// cover change.
TUserInterface *UserInterface = nullptr;
// EditRichText does nothing while this is null.
TRichTextEditorWindow *RichTextEditor = nullptr;

namespace {

// Reads a column of the list's current row as text; the column name is passed as Latin-1.
QString field(data::DataSet &books, const char *name)
{
    return books.field(QLatin1String(name)).toString();
}

// The file of the current book under the mount point (storage mode 1). Empty, with the reason,
// when the stored name leads out of the library folder.
QString storedBookFile(data::DataSet &books, QString &problem)
{
    // A blank mount point gets its own message before PathInside runs, so the user is not told the
    // name leads outside the folder.
    if (App->MountPoint.trimmed().isEmpty()) {
        problem = App->Translate("The library folder (mount point) is not set.");
        return {};
    }
    const QString stored = field(books, "filename").trimmed();
    // PathInside yields an empty path for a name that escapes the mount point; callers treat an
    // empty result as failure and read `problem` for the reason.
    const QString path = PathInside(App->MountPoint, stored);
    if (path.isEmpty())
        problem = App->Translate("The book's file name leads outside the library folder:") + ' ' + stored;
    return path;
}

bool copyFile(const QString &source, const QString &target, QString &error)
{
    // When source and target name the same file, nothing is copied and the call counts as success.
    if (QFileInfo(source) == QFileInfo(target))
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    // The whole file is read into memory and written in one go.
    return files::WriteWholeFile(target, in.readAll(), &error);
}

// The book's archive from the library (storage mode 0), or the reason there is none.
QByteArray storedArchive(data::DataSet &books, QString &error)
{
    // An empty blob counts as no content: the caller gets an empty array and the reason in
    // `error`.
    const QByteArray archive = ReadBookBlob(books, BookBlob::Text);
    if (archive.isEmpty())
        error = App->Translate("The book has no content in the library.");
    return archive;
}

// Runs the step for each selected row, in selection order; a row that is no longer in the list
// or whose step raises a database error counts as not done.
QList<TUserInterface::SaveOutcome> forEachSelected(data::DataSet &books,
                                                  const QList<data::DataSet::Bookmark> &selected,
                                                  const std::function<TUserInterface::SaveOutcome()> &step)
{
    QList<TUserInterface::SaveOutcome> outcomes;
    for (const data::DataSet::Bookmark &book : selected) {
        // Each outcome starts as not done, named by the bookmark's first value, so a row that
        // cannot be reached is still reported with a name and a reason.
        TUserInterface::SaveOutcome outcome{false, book.value(0).toString(),
                                            App->Translate("The book is no longer in the list.")};
        try {
            // gotoBookmark makes the row current, and the step then works on it through
            // CurrentBooks.
            if (books.gotoBookmark(book))
                outcome = step();
        } catch (const fb::Error &e) {
            outcome.error = e.message();
        }
        outcomes.append(outcome);
    }
    return outcomes;
}

// One line per book that was not written: its name and why.
QString failureLines(const QList<TUserInterface::SaveOutcome> &outcomes)
{
    QString lines;
    for (const TUserInterface::SaveOutcome &outcome : outcomes)
        if (!outcome.saved)
            lines += '\n' + outcome.name + ": " + outcome.error;
    return lines;
}

qsizetype savedCount(const QList<TUserInterface::SaveOutcome> &outcomes)
{
    return std::count_if(outcomes.cbegin(), outcomes.cend(),
                         [](const TUserInterface::SaveOutcome &o) { return o.saved; });
}

// Why no book can go to the device now; empty when copies can be tried.
QString deviceFolderProblem(const files::DeviceTransport &device)
{
    using State = files::DeviceTransport::FolderState;
    // Ready means copies can be tried; the other states each get their own reason, with the folder
    // appended where it is set.
    switch (device.folderState()) {
    case State::Ready:
        return {};
    case State::NotSet:
        return App->Translate("The device folder is not set.");
    case State::NotMounted:
        return App->Translate("The device folder is not found. Is the device connected and mounted?") + '\n'
               + device.folder();
    case State::NotAFolder:
        return App->Translate("The device folder is not a folder:") + '\n' + device.folder();
    }
    // Reached only for a state value outside the listed cases.
    return {};
}

// Why one copy did not reach the device.
QString copyFailure(const files::DeviceTransport::Result &copy)
{
    using Outcome = files::DeviceTransport::Outcome;
    switch (copy.outcome) {
    case Outcome::Copied:
        return {};
    case Outcome::FolderMissing:
        return App->Translate("The device folder is not found. Is the device connected and mounted?");
    case Outcome::NameRefused:
        return App->Translate("The file name is not usable.");
    case Outcome::SourceMissing:
        return App->Translate("The book file is not found.");
    case Outcome::AlreadyThere:
        return App->Translate("It is already on the device and was kept.");
    case Outcome::Failed:
        // Failed drops to the general message below, which appends the device's own error text.
        break;
    }
    return App->Translate("The book cannot be written on the device:") + ' ' + copy.error;
}

// "Book(s) saved" when every book was; otherwise how many of how many, and why the others were not.
void reportSaved(const QList<TUserInterface::SaveOutcome> &outcomes)
{
    const qsizetype saved = savedCount(outcomes);
    // An empty list counts as all saved (0 of 0). With 3 of 5 saved the warning reads "Saved 3 of
    // 5 book(s)…" followed by the two failure lines.
    if (saved == outcomes.size()) {
        ui::prompter().information(App->Translate("Book(s) saved"), FrmMain);
        return;
    }
    ui::prompter().warning(App->Translate("Saved %1 of %2 book(s). These could not be saved:")
                               .arg(saved)
                               .arg(outcomes.size())
                               + failureLines(outcomes),
                           FrmMain);
}

// "Book(s) was transfered on CE device" when every book was; otherwise the failure, how many of
// how many were sent, and why the others were not.
void reportSent(const QList<TUserInterface::SaveOutcome> &outcomes)
{
    const qsizetype sent = savedCount(outcomes);
    if (sent == outcomes.size()) {
        ui::prompter().message(App->Translate("Book(s) was transfered on CE device"), FrmMain);
        return;
    }
    ui::prompter().warning(App->Translate("Failed to transfer on CE device") + '\n'
                               + App->Translate("Sent %1 of %2 book(s). These could not be sent:")
                                     .arg(sent)
                                     .arg(outcomes.size())
                               + failureLines(outcomes),
                           FrmMain);
}

} // namespace

ui::DataGrid *TUserInterface::ActiveGrid() const
{
    // The panel of the current tab; null when there is no main window or no panel for that tab.
    const TBookPanel *panel = FrmMain ? FrmMain->BookPanel(FrmMain->PageMain->currentIndex()) : nullptr;
    return panel ? panel->Grid : nullptr;
}

data::DataSet *TUserInterface::ActiveDataSet() const
{
    if (!FrmMain || !DMLibrary)
        return nullptr;
    TDMLibrary &dm = *DMLibrary;
    // Tab index to book list: 0 authors, 1 series, 2 genres, 3 search, 4 new books; any other tab
    // has no book list.
    switch (FrmMain->PageMain->currentIndex()) {
    case 0:
        return &dm.qBooks;
    case 1:
        return &dm.qSeqBook;
    case 2:
        return &dm.qGenreBook;
    case 3:
        return &dm.qSearch;
    case 4:
        return &dm.qNews;
    default:
        return nullptr;
    }
}

data::DataSet *TUserInterface::CurrentBooks() const
{
    data::DataSet *books = ActiveDataSet();
    // recNo() > 0 means the list has a current row, so an open but empty list gives null.
    return books && books->isOpen() && books->recNo() > 0 ? books : nullptr;
}

ui::ImageView *TUserInterface::ActiveImageIO() const
{
    const TBookPanel *panel = FrmMain ? FrmMain->BookPanel(FrmMain->PageMain->currentIndex()) : nullptr;
    return panel ? panel->CoverView : nullptr;
}

void TUserInterface::ReadBook()
{
    if (data::DataSet *books = ActiveDataSet())
        ReadBook(*books);
}

// An unopened list, or one without a current row (recNo 0), is ignored without a message.
void TUserInterface::ReadBook(data::DataSet &list)
{
    data::DataSet *books = &list;
    if (!books->isOpen() || books->recNo() == 0)
        return;
    QString file;
    try {
        QString problem;
        // A nonzero mode opens the stored file in place; mode 0 first writes the archive as a
        // reading copy into the temporary folder.
        if (App->WorkMode != 0) {
            file = storedBookFile(*books, problem);
        } else {
            const QString name = ReadingCopyName(field(*books, "autorlist"), field(*books, "bookname"), App->Translit);
            // The checks below keep the first problem in this order: blank temporary folder, copy
            // path escaping it, failed write. When all pass and the archive is empty,
            // storedArchive's reason stays in `problem`.
            file = PathInside(App->TmpFolder, name);
            const QByteArray archive = storedArchive(*books, problem);
            QString error;
            if (App->TmpFolder.trimmed().isEmpty())
                problem = App->Translate("The temporary folder is not set.");
            else if (file.isEmpty())
                problem = App->Translate("The reading copy would lie outside the temporary folder:") + ' ' + name;
            else if (!archive.isEmpty()
                     && !(QDir().mkpath(App->TmpFolder) && files::WriteWholeFile(file, archive, &error)))
                problem = App->Translate("The book cannot be written to the temporary folder:") + '\n'
                          + file + '\n' + error;
            else if (!archive.isEmpty())
                m_tempCopies.add(file);
        }
        if (!problem.isEmpty()) {
            ui::prompter().warning(problem, FrmMain);
            return;
        }
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), FrmMain);
        return;
    }
    // This check also covers storage mode 1, where the stored file may be missing from disk.
    if (!QFileInfo(file).isFile()) {
        ui::prompter().warning(App->Translate("The book file is not found:") + '\n' + file, FrmMain);
        return;
    }
    // OpenInReader then opens the file with the configured reader, or with the desktop when none
    // is set.
    OpenInReader(file);
}

void TUserInterface::OpenInReader(const QString &file)
{
    // ChooseReader decides between the configured program, the default and the desktop's handler;
    // a configured program that does not exist is reported, not replaced.
    const ReaderChoice reader = ChooseReader(App->Reader, App->DefaultReader());
    switch (reader.kind) {
    case ReaderChoice::Kind::Missing:
        ui::prompter().warning(App->Translate("The reader program is not found:") + '\n' + reader.program, FrmMain);
        return;
    case ReaderChoice::Kind::Program:
        // The reader runs detached, so it outlives this call and its exit is not watched.
        if (!QProcess::startDetached(reader.program, {file}))
            ui::prompter().error(App->Translate("The reader program cannot be started:") + '\n' + reader.program,
                                 FrmMain);
        return;
    case ReaderChoice::Kind::Desktop:
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            ui::prompter().error(App->Translate("The desktop has no program to open the book:") + '\n' + file,
                                 FrmMain);
        return;
    }
}

// Saves the current book to a file the user picks. Failure is detected only through `error` being
// filled, by storedBookFile, copyFile, WriteWholeFile or a database error.
void TUserInterface::SaveBook()
{
    data::DataSet *books = CurrentBooks();
    if (!books)
        return;
    QString target;
    QString error;
    try {
        if (App->WorkMode != 0) {
            const QString source = storedBookFile(*books, error);
            if (source.isEmpty()) {
                ui::prompter().warning(error, FrmMain);
                return;
            }
            // The stored file's path is offered as the proposed name; the file's existence is
            // checked only after the user has chosen a target.
            target = ui::prompter().saveFileName(App->Translate("Save book"), source, QString(), FrmMain);
            if (target.isEmpty())
                return;
            if (!QFileInfo(source).isFile())
                error = App->Translate("The book file is not found:") + ' ' + source;
            else
                copyFile(source, target, error);
        } else {
            // In mode 0 the proposed name is built from authors, title and series, transliterated
            // when App->Translit is set.
            const QString name = ExportFileName(field(*books, "autorlist"), field(*books, "bookname"),
                                                field(*books, "sequence"), field(*books, "seqnumber"), App->Translit);
            target = ui::prompter().saveFileName(App->Translate("Save book"), name, QString(), FrmMain);
            if (target.isEmpty())
                return;
            const QByteArray archive = storedArchive(*books, error);
            if (!archive.isEmpty())
                files::WriteWholeFile(target, archive, &error);
        }
    } catch (const fb::Error &e) {
        error = e.message();
    }
    if (!error.isEmpty())
        ui::prompter().error(App->Translate("The book cannot be saved:") + '\n' + target + '\n' + error, FrmMain);
}

// With no current book the outcome stays at its defaults: not saved, with an empty name and
// reason.
TUserInterface::SaveOutcome TUserInterface::SaveBookToFolder(const QString &folder)
{
    data::DataSet *books = CurrentBooks();
    SaveOutcome outcome;
    if (!books)
        return outcome;
    try {
        if (App->WorkMode != 0) {
            const QString source = storedBookFile(*books, outcome.error);
            // The report names the book by its resolved path, or by the raw stored name when that
            // could not be resolved.
            outcome.name = source.isEmpty() ? field(*books, "filename").trimmed() : source;
            if (source.isEmpty())
                return outcome;
            App->ShowStatus(source);
            // The copy keeps the stored file's own name inside the chosen folder.
            const QString target = PathInside(folder, QFileInfo(source).fileName());
            if (!QFileInfo(source).isFile())
                outcome.error = App->Translate("The book file is not found.");
            else if (target.isEmpty())
                outcome.error = App->Translate("The file name is not usable.");
            else
                outcome.saved = copyFile(source, target, outcome.error);
        } else {
            const QString authors = field(*books, "autorlist");
            const QString title = field(*books, "bookname");
            const QString sequence = field(*books, "sequence");
            const QString number = field(*books, "seqnumber");
            // The status line shows the plain name; when Translit is on, the file gets the
            // transliterated name instead.
            outcome.name = ExportFileName(authors, title, sequence, number, false);
            App->ShowStatus(outcome.name);
            if (App->Translit)
                outcome.name = ExportFileName(authors, title, sequence, number, true);
            const QString target = PathInside(folder, outcome.name);
            const QByteArray archive = storedArchive(*books, outcome.error);
            // A name escaping the folder takes precedence over storedArchive's reason in the
            // reported error.
            if (target.isEmpty())
                outcome.error = App->Translate("The file name is not usable.");
            else if (!archive.isEmpty())
                outcome.saved = files::WriteWholeFile(target, archive, &outcome.error);
        }
    } catch (const fb::Error &e) {
        outcome.error = e.message();
    }
    return outcome;
}

void TUserInterface::SaveBooksToFolder()
{
    if (!CurrentBooks() || !ActiveGrid())
        return;
    // The folder dialog starts at the user's desktop.
    const QString folder = ui::prompter().folder(
        "Folder", QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), FrmMain);
    if (!folder.isEmpty())
        SaveBooksInto(TApp::AddTrailingBackslash(folder));
}

// Needs a current list and grid; both callers check CurrentBooks and ActiveGrid first.
void TUserInterface::SaveBooksInto(const QString &folder)
{
    data::DataSet *books = ActiveDataSet();
    ui::DataGrid *grid = ActiveGrid();
    // The row number is kept so the list can return to it afterwards, as the selection loop moves
    // the current row.
    const int recNo = books->recNo();
    const QList<data::DataSet::Bookmark> selected = grid->selectedBookmarks();
    QList<SaveOutcome> outcomes;
    {
        StatusWindowScope status;
        // Without a selection only the current book is saved, and its report waits until the
        // status window has closed.
        if (selected.isEmpty()) {
            outcomes.append(SaveBookToFolder(folder));
        } else {
            const ui::DataGrid::Position position = grid->position();
            outcomes = forEachSelected(*books, selected, [&] { return SaveBookToFolder(folder); });
            // With a selection the report comes while the status window is still open, before the
            // grid position is restored.
            reportSaved(outcomes);
            grid->restorePosition(position);
        }
    }
    if (selected.isEmpty())
        reportSaved(outcomes);
    // Returns by row number: with recNo 7, first() goes to row 1 and moveBy(6) reaches row 7
    // again.
    if (books->isOpen()) {
        books->first();
        books->moveBy(recNo - 1);
    }
}

void TUserInterface::SaveBooksToPalm()
{
    if (!CurrentBooks() || !ActiveGrid())
        return;
    const files::DeviceTransport palm(App->PalmFolder);
    // Any folder state other than Ready stops the transfer with one message naming the folder.
    if (palm.folderState() != files::DeviceTransport::FolderState::Ready) {
        ui::prompter().warning(App->Translate("The Palm folder is not found:") + '\n' + App->PalmFolder, FrmMain);
        return;
    }
    SaveBooksInto(App->PalmFolder);
}

void TUserInterface::SendBooksToCE()
{
    data::DataSet *books = CurrentBooks();
    ui::DataGrid *grid = ActiveGrid();
    if (!books || !grid)
        return;
    const files::DeviceTransport device(App->CEFolder);
    // The folder is checked once up front; each copy can still fail with FolderMissing if the
    // device goes away meanwhile.
    if (const QString problem = deviceFolderProblem(device); !problem.isEmpty()) {
        ui::prompter().warning(problem, FrmMain);
        return;
    }
    const QList<data::DataSet::Bookmark> selected = grid->selectedBookmarks();
    QList<SaveOutcome> outcomes;
    {
        StatusWindowScope status;
        // As with saving, only the current book is sent when nothing is selected; here a single
        // report comes after the status window closes in both cases.
        if (selected.isEmpty()) {
            outcomes.append(SendBookToCE(device));
        } else {
            const ui::DataGrid::Position position = grid->position();
            outcomes = forEachSelected(*books, selected, [&] { return SendBookToCE(device); });
            grid->restorePosition(position);
        }
    }
    reportSent(outcomes);
}

TUserInterface::SaveOutcome TUserInterface::SendBookToCE(const files::DeviceTransport &device)
{
    data::DataSet *books = CurrentBooks();
    SaveOutcome outcome;
    if (!books)
        return outcome;
    try {
        QString source;
        QString name;
        // A nonzero mode sends the stored file under its own name.
        if (App->WorkMode != 0) {
            source = storedBookFile(*books, outcome.error);
            outcome.name = source.isEmpty() ? field(*books, "filename").trimmed() : source;
            if (source.isEmpty())
                return outcome;
            name = QFileInfo(source).fileName();
        } else {
            // Mode 0 writes the archive into the temporary folder first, because the device copy
            // takes a file path as its source.
            name = ExportFileName(field(*books, "autorlist"), field(*books, "bookname"), field(*books, "sequence"),
                                  field(*books, "seqnumber"), App->Translit);
            outcome.name = name;
            source = PathInside(App->TmpFolder, name);
            const QByteArray archive = storedArchive(*books, outcome.error);
            // The archive is checked before the path, so a book without content reports that
            // reason first.
            if (archive.isEmpty())
                return outcome;
            if (source.isEmpty()) {
                outcome.error = App->Translate("The temporary folder is not set.");
                return outcome;
            }
            if (!QDir().mkpath(App->TmpFolder) || !files::WriteWholeFile(source, archive, &outcome.error))
                return outcome;
            // Recorded so EmptyFolder later removes the temporary copy.
            m_tempCopies.add(source);
        }
        App->ShowStatus(outcome.name);
        files::DeviceTransport::Result copy = device.copyToDevice(source, name);
        // An existing file is only replaced after the user agrees; declining marks the book not
        // sent, with the reason that it was kept.
        if (copy.outcome == files::DeviceTransport::Outcome::AlreadyThere) {
            if (!ui::prompter().confirm(App->Translate("This book is already on the device. Replace it?") + '\n' + copy.target, FrmMain)) {
                outcome.error = App->Translate("It is already on the device and was kept.");
                return outcome;
            }
            // The second copy uses Existing::Replace, so it overwrites the file the first attempt
            // left alone.
            copy = device.copyToDevice(source, name, files::DeviceTransport::Existing::Replace);
        }
        outcome.saved = copy.copied();
        if (!outcome.saved)
            outcome.error = copyFailure(copy);
    } catch (const fb::Error &e) {
        outcome.error = e.message();
    }
    return outcome;
}

void TUserInterface::EmptyFolder()
{
    // Pending events other than user input run first; user input stays queued while the copies are
    // removed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_tempCopies.removeAll();
}

// The place is taken before closing, and ReopenBookQueries runs between close and open so the list
// reopens with the re-prepared queries.
void TUserInterface::RefreshKeepBookmark(data::DataSet &books)
{
    const data::DataSet::Place place = books.place();
    books.close();
    BaseWork->ReopenBookQueries();
    books.open();
    books.returnTo(place);
}

// Refreshes the lists after a change to the library while keeping each grid's position.
void TUserInterface::ShowChanges()
{
    if (!FrmMain || !BaseWork || !DMLibrary)
        return;
    TDMLibrary &dm = *DMLibrary;
    const int active = FrmMain->PageMain->currentIndex();
    // The browse pages: the active one, and every other one whose lists were read, which would
    // show the change when shown again.
    const data::DataSet *const masters[] = {&dm.qAuthors, &dm.qSeq, &dm.qGrGenre};
    // Indexed like masters: page 2 has two master grids.
    const QList<ui::DataGrid *> masterGrids[] = {
        {FrmMain->DBGridEh1}, {FrmMain->DBGridEh4}, {FrmMain->DBGridEh6, FrmMain->DBGridEh5}};
    QList<int> browsePages;
    QList<ui::DataGrid *> grids;
    // Tabs 0–2 are the browse pages; one is refreshed when it is the active tab or its master list
    // is already open.
    for (int page = 0; page < 3; ++page)
        if (page == active || masters[page]->isOpen()) {
            browsePages.append(page);
            grids << masterGrids[page] << FrmMain->BookPanel(page)->Grid;
        }
    if (active >= 3)
        grids << ActiveGrid();
    // Positions are taken before any refresh, since the refresh reopens the lists under the grids.
    QList<std::pair<ui::DataGrid *, ui::DataGrid::Position>> places;
    for (ui::DataGrid *grid : std::as_const(grids))
        if (grid && grid->dataSet() && grid->dataSet()->isOpen())
            places.append({grid, grid->position()});
    try {
        for (int page : std::as_const(browsePages))
            BaseWork->RefreshPage(page);
        // Tabs 3 and up have no master list; only their book list is reopened at its place.
        if (data::DataSet *books = ActiveDataSet(); active >= 3 && books && books->isOpen())
            ReopenAtPlace(*books, books->place());
        for (const auto &[grid, position] : std::as_const(places))
            grid->restorePosition(position);
    } catch (const std::exception &e) {
        // Errors derived from std::exception end the refresh, so later grids keep the position the
        // refresh left them in.
        ui::prompter().error(QString::fromUtf8(e.what()), FrmMain);
    }
}

// Closing and reopening re-runs the query; returnTo then seeks the remembered place in the new
// rows.
void TUserInterface::ReopenAtPlace(data::DataSet &dataSet, const data::DataSet::Place &place)
{
    dataSet.close();
    dataSet.open();
    dataSet.returnTo(place);
}

// Counts the entries of the AuthorAlphTabs section and reads keys "1" up to that count: with three
// entries, keys 1, 2 and 3 become the tabs, in that order.
QStringList TUserInterface::AlphabetTabs(const QString &file)
{
    const text::IniFile abc(file);
    const qsizetype count = abc.sectionValues(QStringLiteral("AuthorAlphTabs")).size();
    QStringList tabs;
    for (qsizetype i = 1; i <= count; ++i)
        tabs << abc.readString(QStringLiteral("AuthorAlphTabs"), QString::number(i));
    return tabs;
}

// Every character is made bold: ASCII letters A–Z and a–z blue, everything else red, including
// digits, spaces and non-Latin letters. Each one is formatted through a one-character selection.
void TUserInterface::ColourCharset(QTextEdit *edit)
{
    QTextCursor cursor(edit->document());
    for (int at = 0; at < edit->toPlainText().size(); ++at) {
        const QChar c = edit->toPlainText().at(at);
        const bool latin = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        QTextCharFormat format;
        format.setForeground(latin ? QColor(0, 0, 255) : QColor(255, 0, 0));
        format.setFontWeight(QFont::Bold);
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    // Afterwards the visible cursor is put at the end of the text.
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
}

// The document goes to the editor as RTF in a memory buffer; any return value other than 10 leaves
// the field unchanged.
void TUserInterface::EditRichText(QTextEdit *edit, const QString &title)
{
    if (!RichTextEditor)
        return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    stream.write(text::WriteRtf(*edit->document()));
    stream.seek(0);
    if (RichTextEditor->EditStream(stream, title) != 10)
        return;
    // The edited RTF is taken from the buffer's position onward, where the editor left it.
    text::ReadRtf(stream.data().mid(stream.pos()), *edit->document());
}

void TUserInterface::ShowCoverPanel(int page)
{
    if (TBookPanel *panel = FrmMain ? FrmMain->BookPanel(page) : nullptr)
        panel->CoverOverlay->show();
}

void TUserInterface::HideCoverPanel(int page)
{
    if (TBookPanel *panel = FrmMain ? FrmMain->BookPanel(page) : nullptr)
        panel->CoverOverlay->hide();
}

namespace {

// The untranslated short result of a mark that could not be written, with the library's reason.
void reportMarkFailed(const fb::Error &e)
{
    // The word "failed" is shown untranslated, followed by the database's message.
    ui::prompter().message(QStringLiteral("failed") + u'\n' + e.message(), FrmMain);
}

// Runs a cover change on the current book of the active page and shows the book again.
void changeCover(data::DataSet *books, const std::function<TBookCover::Result(TBookCover &, int)> &change)
{
    // The cover helper gets the library database and the storage settings it needs to reach the
    // book in either mode.
    TBookCover cover(DMLibrary->DataBaseMain, {App->WorkMode, App->MountPoint, App->TmpFolder});
    TBookCover::Result result;
    {
        // Rebuilding the book file takes a while and tells its steps.
        std::optional<StatusWindowScope> status;
        if (App->WorkMode != 0)
            status.emplace();
        // The book is identified by the list's bookid column.
        result = change(cover, books->field(QStringLiteral("bookid")).toInt());
    }
    // An error is shown only when nothing changed; a changed result that also carries error text
    // is not reported.
    if (!result.Changed && !result.Error.isEmpty())
        ui::prompter().error(App->Translate("The cover cannot be changed:") + u'\n' + App->Translate(result.Error),
                             FrmMain);
    // The current book is re-read while the active grid keeps its place, so the new cover is shown
    // without losing the row.
    if (result.Changed)
        UserInterface->ActiveGrid()->keepPlaceThrough([books] { BaseWork->RefreshCurrentBook(*books); });
}

// The active page's list when it shows a book and the user may change covers; tells the user
// who may not.
data::DataSet *coverBook(const TUserInterface &ui)
{
    data::DataSet *books = ui.CurrentBooks();
    if (!books)
        return nullptr;
    // The right is checked only once a book is current, so there is no warning when there is
    // nothing to change.
    if (!HasRight(Right::OwnerOrCanEdit)) {
        ui::prompter().warning(App->Translate("You have not access rights to this operation"), FrmMain);
        return nullptr;
    }
    return books;
}

} // namespace

void TUserInterface::DeleteCover()
{
    data::DataSet *books = coverBook(*this);
    if (!books)
        return;
    try {
        changeCover(books, [](TBookCover &cover, int bookId) { return cover.Delete(bookId); });
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), FrmMain);
    }
}

void TUserInterface::LoadCoverFromFile()
{
    data::DataSet *books = coverBook(*this);
    if (!books)
        return;
    // The dialog offers JPEG and PNG files only.
    const QString path = ui::prompter().openFileName(
        App->Translate("Open cover"), QString(),
        "All pictures (*.jpg *.jpeg *.png);;JPEG Image File (*.jpg *.jpeg);;PNG Image File (*.png)", FrmMain);
    if (path.isEmpty())
        return;
    QByteArray picture;
    try {
        // A file that cannot be read ends the action before the library is touched.
        picture = files::ReadWholeFile(path);
    } catch (const std::runtime_error &e) {
        ui::prompter().error(App->Translate("The cover cannot be changed:") + u'\n' + QString::fromUtf8(e.what()),
                             FrmMain);
        return;
    }
    try {
        changeCover(books, [&picture](TBookCover &cover, int bookId) { return cover.Replace(bookId, picture); });
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), FrmMain);
    }
}

// Each mark belongs to the current user; a failed write shows the short untranslated message.
void TUserInterface::MarkAsRead(int bookId)
{
    try {
        // The mark records today's date.
        TReadMarks(*DMLibrary).MarkAsRead(App->CurrentUserId, bookId, QDate::currentDate());
    } catch (const fb::Error &e) {
        reportMarkFailed(e);
    }
}

void TUserInterface::MarkAsUnread(int bookId)
{
    try {
        TReadMarks(*DMLibrary).MarkAsUnread(App->CurrentUserId, bookId);
    } catch (const fb::Error &e) {
        reportMarkFailed(e);
    }
}

void TUserInterface::MarkToRead(int bookId)
{
    try {
        TReadMarks(*DMLibrary).MarkToRead(App->CurrentUserId, bookId);
    } catch (const fb::Error &e) {
        reportMarkFailed(e);
        return;
    }
    // The confirmation is shown only after the mark was written.
    ui::prompter().information(App->Translate("The book marked to read"), FrmMain);
}

void TUserInterface::AddToFavorites(int bookId)
{
    try {
        // Adding a favourite also records today's date.
        TReadMarks(*DMLibrary).AddToFavorites(App->CurrentUserId, bookId, QDate::currentDate());
    } catch (const fb::Error &e) {
        reportMarkFailed(e);
    }
}

void TUserInterface::RemoveFromFavorites(int bookId)
{
    // Unlike the other marks, a database error here is not caught and reaches the caller.
    TReadMarks(*DMLibrary).RemoveFromFavorites(App->CurrentUserId, bookId);
}
