/*
 * Builds and runs the book-information dialog: the constructor lays out a cover panel and three
 * tabs, and each showing clears every editor, loads the book named by BookID and fills the editors
 * and the four lists. The author, translator, document-author and genre lists live in member
 * tables, and the grids are redrawn from them. Typed translator and document-author names flow
 * back into their tables through cell-change handlers guarded by Filling. Saving gathers the
 * editors and tables into one description, hands it to TBookInfoSave and closes the dialog only
 * when the save succeeds, with CoverEmpty deciding whether the shown picture goes along.
 */
#include "editing/UBookInfo.h"

#include "core/UApp.h"
#include "core/UStatus.h"
#include "database/UDMLibrary.h"
#include "editing/BookInfoSave.h"
#include "editing/UAuthorSelect.h"
#include "editing/UGenreSelect.h"
#include "import/CoverJpeg.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/UFrmMain.h"
#include "platform/fb/Error.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ItemEditors.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/WindowPlacement.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBookInfo *frmBookInfo = nullptr;

namespace {

// Dates are shown and typed with full stops.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

// Creates a named line edit and adds it as a labelled row; the form reparents it to its own
// widget, so the caller keeps only the pointer.
QLineEdit *addEdit(QFormLayout *form, const char *name, const char *caption)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    form->addRow(caption, edit);
    return edit;
}

QPlainTextEdit *addMemo(QBoxLayout *layout, const char *name)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(name);
    layout->addWidget(memo);
    return memo;
}

// The grid starts with no rows and one column per title, read-only and selecting whole rows.
// Widths apply to the leading columns in order, and with none given the last column stretches, so
// the one-column genre and author grids fill their panel while the four person columns keep 102,
// 82, 97 and 90 pixels.
QTableWidget *addGrid(const char *name, const QStringList &titles, const QList<int> &widths = {})
{
    auto *grid = new QTableWidget(0, int(titles.size()));
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    if (widths.isEmpty())
        grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// A panel holding a grid with an add and a remove button beside it.
QGroupBox *gridPanel(const char *caption, QTableWidget *grid, QToolButton *&add, QToolButton *&remove,
                     const char *addName, const char *removeName)
{
    auto *panel = new QGroupBox(caption);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(grid, 1);
    auto *buttons = new QVBoxLayout;
    // add and remove are written through the references on every call, so a caller reusing the
    // same two pointers must connect them before building its next panel.
    add = new QToolButton;
    add->setObjectName(addName);
    add->setText("+");
    remove = new QToolButton;
    remove->setObjectName(removeName);
    remove->setText("-");
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    row->addLayout(buttons);
    return panel;
}

QDate dateOf(const QLineEdit *edit)
{
    // Empty or malformed text gives an invalid QDate; " 05.03.2001 " becomes 5 March 2001 once
    // trimmed.
    return QDate::fromString(edit->text().trimmed(), DateFormat);
}

QString dateText(QDate date)
{
    // An invalid date shows as an empty edit, the inverse of dateOf, so an unset date passes
    // through a show-and-save round unchanged.
    return date.isValid() ? date.toString(DateFormat) : QString();
}

} // namespace

TfrmBookInfo::TfrmBookInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmBookInfo");
    setWindowTitle("Book Information");
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QToolBar;
    // Without a main window the action simply gets an empty icon.
    QAction *save = toolbar->addAction(FrmMain ? FrmMain->ImageList1.icon(images::EditBookInfo) : QIcon(), "Save");
    save->setObjectName("LMDShapeButton9");
    connect(save, &QAction::triggered, this, &TfrmBookInfo::LMDShapeButton9Click);
    layout->addWidget(toolbar);

    // The cover and the pages scroll on a screen too low for them; the toolbar stays in view.
    auto *bodyWidget = new QWidget(this);
    auto *body = new QHBoxLayout(bodyWidget);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(BuildCoverPanel());
    apcABC = new QTabWidget;
    apcABC->setObjectName("apcABC");
    BuildBookTab(apcABC);
    BuildInformationTab(apcABC);
    BuildPublishTab(apcABC);
    body->addWidget(apcABC, 1);
    // The cover panel keeps its natural width and the tabs take the rest through stretch 1.
    layout->addWidget(ui::ScrollingBody(bodyWidget, this), 1);
}

TfrmBookInfo::~TfrmBookInfo()
{
    // The global is cleared only when it names this dialog, so destroying another instance leaves
    // it alone.
    if (frmBookInfo == this)
        frmBookInfo = nullptr;
}

QWidget *TfrmBookInfo::BuildCoverPanel()
{
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    ImageEn1 = new ui::ImageView;
    ImageEn1->setObjectName("ImageEn1");
    column->addWidget(ImageEn1, 1);
    // Each button is described by name, hint and member-function pointer, and the loop connects
    // clicked to that pointer; the hint serves as both caption and tooltip.
    const struct
    {
        const char *name;
        const char *hint;
        void (TfrmBookInfo::*handler)();
    } buttons[] = {{"btnCancelSelect", "Delete cover", &TfrmBookInfo::btnCancelSelectClick},
                   {"btnOpenCover", "Open cover from disk", &TfrmBookInfo::btnOpenCoverClick},
                   {"btnSaveCover", "Save cover to disk", &TfrmBookInfo::btnSaveCoverClick}};
    auto *row = new QHBoxLayout;
    for (const auto &each : buttons) {
        auto *button = new QToolButton;
        button->setObjectName(each.name);
        button->setText(each.hint);
        button->setToolTip(each.hint);
        connect(button, &QToolButton::clicked, this, each.handler);
        row->addWidget(button);
    }
    column->addLayout(row);
    return panel;
}

void TfrmBookInfo::BuildBookTab(QTabWidget *pages)
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *book = new QGroupBox("Book");
    auto *form = new QFormLayout(book);
    edtBookname = addEdit(form, "edtBookname", "Book Name");
    edtSequence = addEdit(form, "edtSequence", "Sequence");
    edtSeqNumber = addEdit(form, "edtSeqNumber", "Number");
    edtKeyWords = addEdit(form, "edtKeyWords", "Keywords");
    edBookStringDate = addEdit(form, "edBookStringDate", "Date String Value");
    deBookDate = addEdit(form, "deBookDate", "Date");
    layout->addWidget(book);

    auto *lists = new QHBoxLayout;
    // One add and remove pair is reused for both panels, so each connect must follow its own
    // gridPanel call before the next call overwrites the pointers.
    QToolButton *add = nullptr;
    QToolButton *remove = nullptr;
    grGenres = addGrid("grGenres", {"Genres"});
    // The genre panel's buttons carry the btnAuthor names and are wired to btnAuthorPlusClick and
    // btnAuthorMinusClick, which handle genres; the author panel below uses the btnGenre names the
    // other way round.
    lists->addWidget(gridPanel("Genre", grGenres, add, remove, "btnAuthorPlus", "btnAuthorMinus"));
    connect(add, &QToolButton::clicked, this, &TfrmBookInfo::btnAuthorPlusClick);
    connect(remove, &QToolButton::clicked, this, &TfrmBookInfo::btnAuthorMinusClick);
    grAutors = addGrid("grAutors", {"Author"});
    lists->addWidget(gridPanel("Authors", grAutors, add, remove, "btnGenrePlus", "btnGenreMinus"));
    connect(add, &QToolButton::clicked, this, &TfrmBookInfo::btnGenrePlusClick);
    connect(remove, &QToolButton::clicked, this, &TfrmBookInfo::btnGenreMinusClick);
    layout->addLayout(lists);

    auto *annotation = new QGroupBox("Annotation");
    // The memo's layout is created on the group box, which owns it, and the annotation takes the
    // tab's spare height.
    reAnnot = addMemo(new QVBoxLayout(annotation), "reAnnot");
    layout->addWidget(annotation, 1);
    pages->addTab(tab, "Book Information");
}

void TfrmBookInfo::BuildInformationTab(QTabWidget *pages)
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *languages = new QGroupBox("Languages");
    auto *form = new QFormLayout(languages);
    edLang = addEdit(form, "edLang", "Language");
    edSRCLang = addEdit(form, "edSRCLang", "Original Language");
    layout->addWidget(languages);

    const QStringList personTitles{"Lastname", "Firstname", "Surname", "Nick"};
    const QList<int> personWidths{102, 82, 97, 90};
    QToolButton *add = nullptr;
    QToolButton *remove = nullptr;
    grTranslator = addGrid("grTranslator", personTitles, personWidths);
    layout->addWidget(gridPanel("Translator", grTranslator, add, remove, "AdvToolButton1", "AdvToolButton2"));
    connect(add, &QToolButton::clicked, this, &TfrmBookInfo::AdvToolButton1Click);
    connect(remove, &QToolButton::clicked, this, &TfrmBookInfo::AdvToolButton2Click);
    grDocAuthor = addGrid("grDocAuthor", personTitles, personWidths);
    layout->addWidget(gridPanel("Electronic Document Author", grDocAuthor, add, remove, "AdvToolButton3",
                                "AdvToolButton4"));
    connect(add, &QToolButton::clicked, this, &TfrmBookInfo::AdvToolButton3Click);
    connect(remove, &QToolButton::clicked, this, &TfrmBookInfo::AdvToolButton4Click);
    // The names of translators and document authors are typed into their cells.
    for (QTableWidget *grid : {grTranslator, grDocAuthor})
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    // Each grid's edits are routed to its own table, so a row in grTranslator always indexes
    // tTranslate. The edit triggers set just above have to come after addGrid, which made both
    // grids read-only.
    connect(grTranslator, &QTableWidget::cellChanged, this,
            [this](int row, int column) { PersonCellChanged(grTranslator, tTranslate, row, column); });
    connect(grDocAuthor, &QTableWidget::cellChanged, this,
            [this](int row, int column) { PersonCellChanged(grDocAuthor, tDocAuthor, row, column); });

    auto *history = new QGroupBox("History");
    memHistory = addMemo(new QVBoxLayout(history), "memHistory");
    layout->addWidget(history);
    auto *program = new QGroupBox("Programm Used");
    edProgramUsed = addEdit(new QFormLayout(program), "edProgramUsed", "Programm(s)");
    layout->addWidget(program);
    auto *document = new QGroupBox("Document Creation Date and Version");
    auto *docForm = new QFormLayout(document);
    edDocDateString = addEdit(docForm, "edDocDateString", "String Value");
    deDocDate = addEdit(docForm, "deDocDate", "Date");
    edDocVersion = addEdit(docForm, "edDocVersion", "Ver.");
    layout->addWidget(document);
    pages->addTab(tab, "Information");
}

void TfrmBookInfo::BuildPublishTab(QTabWidget *pages)
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *source = new QGroupBox("Source");
    auto *form = new QFormLayout(source);
    edPublishBookName = addEdit(form, "edPublishBookName", "Book Name");
    edPublisher = addEdit(form, "edPublisher", "Publisher");
    edCity = addEdit(form, "edCity", "City");
    edYear = addEdit(form, "edYear", "Year");
    edISBN = addEdit(form, "edISBN", "ISBN");
    layout->addWidget(source);
    auto *sourceInfo = new QGroupBox("Source Information");
    auto *infoForm = new QFormLayout(sourceInfo);
    edSRCURL = addEdit(infoForm, "edSRCURL", "Source URL");
    edOcrAuthor = addEdit(infoForm, "edOcrAuthor", "OCR Author");
    layout->addWidget(sourceInfo);
    auto *custom = new QGroupBox("Custom Information");
    memCustomInfo = addMemo(new QVBoxLayout(custom), "memCustomInfo");
    layout->addWidget(custom, 1);
    pages->addTab(tab, "Publish and Custom Information");
}

void TfrmBookInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs after the base show, so every showing reloads the book and an error prompt has
    // the visible dialog as its parent.
    FormShow();
}

void TfrmBookInfo::FormShow()
{
    // Reset before the load: ShowDescription sets it to 0 only when a stored cover decodes, so a
    // book without one, or a failed load, leaves nothing to store.
    CoverEmpty = 1;
    apcABC->setCurrentIndex(0);
    ClearBookInfo();
    bool isNumber = false;
    // Spaces around the id are allowed: " 42 " gives 42, while "abc" or an empty id leaves
    // isNumber false and raises the error below over the cleared editors.
    const int id = BookID.trimmed().toInt(&isNumber);
    try {
        if (!isNumber)
            throw std::runtime_error("The book id is not a number");
        const BookDescription book = LoadBookDescription(DMLibrary->DataBaseMain, id);
        ShowDescription(book);
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), this);
    } catch (const std::exception &e) {
        ui::prompter().error(QString::fromStdString(e.what()), this);
    }
}

void TfrmBookInfo::ClearBookInfo()
{
    // Every line edit among the dialog's children is emptied, so an edit added to any tab is
    // cleared without being listed here.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->clear();
    for (QPlainTextEdit *memo : {reAnnot, memHistory, memCustomInfo})
        memo->clear();
    ImageEn1->clear();
    tAuthor.clear();
    tTranslate.clear();
    tDocAuthor.clear();
    tGenres.clear();
    DocPath.clear();
    DocFileName.clear();
    // The grids are redrawn from the emptied tables, which leaves them with no rows.
    ShowPersons(grAutors, tAuthor, true);
    ShowPersons(grTranslator, tTranslate, false);
    ShowPersons(grDocAuthor, tDocAuthor, false);
    ShowGenres();
}

void TfrmBookInfo::ShowDescription(const BookDescription &book)
{
    // OldID has no editor; it is kept only to travel back into the description on save.
    OldID = book.OldId;
    edtBookname->setText(book.BookName);
    edtSequence->setText(book.Sequence);
    edtSeqNumber->setText(book.SeqNumber);
    reAnnot->setPlainText(book.Annotation);
    edLang->setText(book.Lang);
    edSRCLang->setText(book.SrcLang);
    edBookStringDate->setText(book.DateVisible);
    deBookDate->setText(dateText(book.DateValue));
    edtKeyWords->setText(book.Keywords);
    // A cover that is absent or cannot be decoded leaves CoverEmpty at 1, so EditedDescription
    // leaves the description's cover empty.
    if (!book.Cover.isEmpty() && ImageEn1->loadFromData(book.Cover))
        CoverEmpty = 0;
    // The tables are copied before the grids are drawn; the grids only mirror them, and every
    // later add, remove or typed name changes the tables.
    tAuthor = book.Authors;
    tTranslate = book.Translators;
    tDocAuthor = book.DocumentAuthors;
    tGenres = book.Genres;
    ShowPersons(grAutors, tAuthor, true);
    ShowPersons(grTranslator, tTranslate, false);
    ShowPersons(grDocAuthor, tDocAuthor, false);
    ShowGenres();
    edProgramUsed->setText(book.ProgramUsed);
    edDocDateString->setText(book.DocDateText);
    deDocDate->setText(dateText(book.DocDateValue));
    edDocVersion->setText(book.Version);
    memHistory->setPlainText(book.History);
    edPublishBookName->setText(book.PublishBookName);
    edPublisher->setText(book.Publisher);
    edCity->setText(book.City);
    edYear->setText(book.Year);
    edISBN->setText(book.Isbn);
    edSRCURL->setText(book.SrcUrl);
    edOcrAuthor->setText(book.SrcOcr);
    memCustomInfo->setPlainText(book.CustomInfo);
    // The document path and file name have no editor and pass unchanged to the save.
    DocPath = book.DocPath;
    DocFileName = book.DocFileName;
}

void TfrmBookInfo::ShowPersons(QTableWidget *grid, const QList<Person> &persons, bool fullName)
{
    // Filling makes PersonCellChanged ignore any cellChanged raised while these cells are set, so
    // filling never writes back into the table it reads.
    Filling = true;
    grid->setRowCount(int(persons.size()));
    for (int row = 0; row < persons.size(); ++row) {
        const Person &person = persons[row];
        // Authors get one full-name column; translators and document authors get last, first,
        // middle and nick name in that order, the same order PersonCellChanged maps columns back
        // by.
        const QStringList cells = fullName ? QStringList{PersonFullName(person)}
                                           : QStringList{person.LastName, person.FirstName, person.MidName,
                                                         person.NickName};
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    Filling = false;
}

void TfrmBookInfo::ShowGenres()
{
    // Only RusName is shown; the other genre fields stay in tGenres for the save.
    grGenres->setRowCount(int(tGenres.size()));
    for (int row = 0; row < tGenres.size(); ++row)
        grGenres->setItem(row, 0, new QTableWidgetItem(tGenres[row].RusName));
}

void TfrmBookInfo::PersonCellChanged(QTableWidget *grid, QList<Person> &persons, int row, int column)
{
    // Ignored while a grid is being filled and for rows outside the table.
    if (Filling || row < 0 || row >= persons.size())
        return;
    Person &person = persons[row];
    const QString value = grid->item(row, column)->text();
    // Columns 0 to 3 select last, first, middle or nick name, matching the column order of
    // ShowPersons.
    QString *const fields[] = {&person.LastName, &person.FirstName, &person.MidName, &person.NickName};
    *fields[column] = value;
    // A typed name is a person of its own, found or made by name on save.
    person.Id = 0;
    // The person is replaced by its cutTo(kBookInfoPersonWidths) copy, the same treatment an
    // author gets when added from the picker.
    person = person.cutTo(kBookInfoPersonWidths);
}

namespace {

// Removes the grid's current row from the table; nothing without a current row.
template <typename Row>
bool removeCurrent(QTableWidget *grid, QList<Row> &rows)
{
    // currentRow is -1 when the grid has no current row, which the range check turns into no
    // removal.
    const int row = grid->currentRow();
    if (row < 0 || row >= rows.size())
        return false;
    rows.removeAt(row);
    return true;
}

} // namespace

void TfrmBookInfo::btnAuthorPlusClick()
{
    // Only a Chosen result adds; Cancel leaves the genres as they were. After Select on a group
    // without genres the four values are empty and are appended as they are.
    if (frmGenreSelect->exec() != TfrmGenreSelect::Chosen)
        return;
    tGenres.append({frmGenreSelect->GenreID, frmGenreSelect->EngName, frmGenreSelect->RusName,
                    frmGenreSelect->GenreName});
    ShowGenres();
    // The new genre is always the last row and becomes current.
    grGenres->setCurrentCell(int(tGenres.size()) - 1, 0);
}

void TfrmBookInfo::btnAuthorMinusClick()
{
    if (removeCurrent(grGenres, tGenres))
        ShowGenres();
}

void TfrmBookInfo::btnGenrePlusClick()
{
    const int current = grAutors->currentRow();
    // The picker opens on the author current in the grid, else the last one listed, else 0. With
    // three authors and none current, the third one's Id is passed.
    frmAuthorSelect->SetCurrentAuthor(current >= 0 && current < tAuthor.size() ? tAuthor[current].Id
                                      : tAuthor.isEmpty()                     ? 0
                                                                              : tAuthor.last().Id);
    const int result = frmAuthorSelect->exec();
    if (result == TfrmAuthorSelect::Chosen) {
        const Person author = frmAuthorSelect->SelectedAuthor();
        // A person with Id 0 is never appended here; the one added is cut to the same widths as
        // typed names.
        if (author.Id != 0) {
            tAuthor.append(author.cutTo(kBookInfoPersonWidths));
            ShowPersons(grAutors, tAuthor, true);
            grAutors->setCurrentCell(int(tAuthor.size()) - 1, 0);
        }
    }
    // Runs after every exec, whatever the result, and only once the choice has been read through
    // SelectedAuthor.
    frmAuthorSelect->CloseQuery();
}

void TfrmBookInfo::btnGenreMinusClick()
{
    if (removeCurrent(grAutors, tAuthor))
        ShowPersons(grAutors, tAuthor, true);
}

void TfrmBookInfo::AdvToolButton1Click()
{
    // An empty person is appended and its first cell made current and focused, so a key press
    // starts editing at once, and the typed name reaches the table through PersonCellChanged.
    tTranslate.append(Person{});
    ShowPersons(grTranslator, tTranslate, false);
    grTranslator->setCurrentCell(int(tTranslate.size()) - 1, 0);
    grTranslator->setFocus();
}

void TfrmBookInfo::AdvToolButton2Click()
{
    if (removeCurrent(grTranslator, tTranslate))
        ShowPersons(grTranslator, tTranslate, false);
}

void TfrmBookInfo::AdvToolButton3Click()
{
    // Same as the translator add, on the document-author table.
    tDocAuthor.append(Person{});
    ShowPersons(grDocAuthor, tDocAuthor, false);
    grDocAuthor->setCurrentCell(int(tDocAuthor.size()) - 1, 0);
    grDocAuthor->setFocus();
}

void TfrmBookInfo::AdvToolButton4Click()
{
    if (removeCurrent(grDocAuthor, tDocAuthor))
        ShowPersons(grDocAuthor, tDocAuthor, false);
}

void TfrmBookInfo::btnCancelSelectClick()
{
    ImageEn1->clear();
    // Clearing the view alone would not drop the cover; CoverEmpty 1 keeps EditedDescription from
    // taking the picture.
    CoverEmpty = 1;
}

void TfrmBookInfo::btnOpenCoverClick()
{
    // Cancelling the file dialog yields an empty path and changes nothing.
    const QString path = ui::prompter().openFileName(App->Translate("Open cover from disk"), QString(),
                                                     "JPEG Image File (*.jpg);;PNG Image File (*.png)", this);
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened or decoded leaves CoverEmpty unchanged and reports the path.
    if (!file.open(QIODevice::ReadOnly) || !ImageEn1->loadFromData(file.readAll())) {
        ui::prompter().error(App->Translate("The picture cannot be read:") + u' ' + path, this);
        return;
    }
    // Set only after a successful load, so a PNG picture counts as a cover too.
    CoverEmpty = 0;
}

void TfrmBookInfo::btnSaveCoverClick()
{
    // Saves the picture as shown, whether or not CoverEmpty marks it for storing.
    ImageEn1->saveJpegAs(App->Translate("Save cover to disk"), "JPEG Image File (*.jpg)",
                         App->Translate("The cover cannot be saved:"), this);
}

BookDescription TfrmBookInfo::EditedDescription() const
{
    BookDescription book;
    // A non-numeric BookID gives 0 here, as QString::toInt does on failure; FormShow already
    // refuses such an id at showing.
    book.BookId = BookID.trimmed().toInt();
    book.OldId = OldID;
    book.BookName = edtBookname->text();
    book.Sequence = edtSequence->text();
    book.SeqNumber = edtSeqNumber->text();
    book.Keywords = edtKeyWords->text();
    book.DateVisible = edBookStringDate->text();
    book.DateValue = dateOf(deBookDate);
    book.Annotation = reAnnot->toPlainText();
    book.Lang = edLang->text();
    book.SrcLang = edSRCLang->text();
    book.ProgramUsed = edProgramUsed->text();
    book.DocDateText = edDocDateString->text();
    book.DocDateValue = dateOf(deDocDate);
    book.Version = edDocVersion->text();
    book.History = memHistory->toPlainText();
    book.PublishBookName = edPublishBookName->text();
    book.Publisher = edPublisher->text();
    book.City = edCity->text();
    book.Year = edYear->text();
    book.Isbn = edISBN->text();
    book.SrcUrl = edSRCURL->text();
    book.SrcOcr = edOcrAuthor->text();
    book.CustomInfo = memCustomInfo->toPlainText();
    book.DocPath = DocPath;
    book.DocFileName = DocFileName;
    // The cover is stored as JPEG whatever it was read from.
    if (CoverEmpty == 0 && ImageEn1->hasImage())
        book.Cover = CoverAsJpeg(ImageEn1->image());
    // The tables, not the grid cells, are the source of the four lists.
    book.Authors = tAuthor;
    book.Translators = tTranslate;
    book.DocumentAuthors = tDocAuthor;
    book.Genres = tGenres;
    return book;
}

bool TfrmBookInfo::SaveBookInfo()
{
    // A name still in its cell editor belongs to the description as much as a committed one.
    ui::commitOpenEditors(this);
    // The storage settings are read from App at each save, so a change of work mode or mount point
    // applies to the next save.
    BookStorage storage{App->WorkMode, App->MountPoint, App->TmpFolder, App->NameMode, App->Translit};
    TBookInfoSave save(DMLibrary->DataBaseMain, storage);
    TBookInfoSave::Result result;
    {
        // No click reaches the dialog while the status texts let events run.
        setEnabled(false);
        // The status window lives only for the inner block and ends before the dialog is enabled
        // again.
        StatusWindowScope status;
        result = save.Save(EditedDescription());
    }
    setEnabled(true);
    // A failed save with an empty error shows no message; in both cases a false result keeps the
    // dialog open.
    if (!result.Saved && !result.Error.isEmpty())
        ui::prompter().error(App->Translate("The book information cannot be saved:") + '\n' + App->Translate(result.Error), this);
    return result.Saved;
}

void TfrmBookInfo::LMDShapeButton9Click()
{
    // accept closes the dialog only on success, so a failed save leaves every edit in place for
    // another try.
    if (SaveBookInfo())
        accept();
}
