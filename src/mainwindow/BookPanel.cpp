/*
 * Shows a book list in a sortable grid above a details pane holding the cover, notes and average
 * links, book labels and annotation. bind attaches the dataset and builds the grid's model. Each
 * open, close or row change of the dataset restarts a 40 ms single-shot timer. When that timer
 * fires, ShowRow fills the details from the current row. KeptColumns and ApplyColumns save and
 * restore the order, widths and captions of the columns from FirstKeptColumn on.
 */
#include "mainwindow/BookPanel.h"

#include "core/UApp.h"
#include "mainwindow/BookFiles.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/PLabel.h"
#include "mainwindow/SplitterExtent.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Error.h"
#include "platform/ui/Colours.h"
#include "platform/ui/CellDelegate.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SortMarkHeader.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The narrowest the book title column gets when the grid is narrow.
constexpr int TitleMinimumWidth = 120;

// Labels that show book data keep it through a change of language.
QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("untranslated", true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A word-wrapped label on a filled band of the given colour with dark red text; the title's band
// is bold.
QLabel *bandLabel(const QString &name, const QColor &band, bool bold, QWidget *parent)
{
    QLabel *label = valueLabel(name, parent);
    label->setWordWrap(true);
    label->setMargin(4);
    label->setAutoFillBackground(true);
    ui::setColour(label, QPalette::Window, band);
    ui::setColour(label, QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The notes count and the average grade look like links once their commands can be run: blue and
// underlined while enabled, plain grey text while not.
class LinkLabel : public PLabel
{
public:
    explicit LinkLabel(QWidget *parent) : PLabel(parent)
    {
        // Only the Active and Inactive colour groups are set, so a disabled label keeps the
        // palette's disabled colour.
        ui::setColour(this, QPalette::WindowText, Qt::blue, {QPalette::Active, QPalette::Inactive});
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            QFont underlined = font();
            // The underline follows the enabled state on every change of it; the base handler
            // still gets the event.
            underlined.setUnderline(isEnabled());
            setFont(underlined);
        }
        PLabel::changeEvent(event);
    }
};

PLabel *linkLabel(const QString &name, const QString &hint, QWidget *parent)
{
    auto *label = new LinkLabel(parent);
    label->setObjectName(name);
    label->setProperty("untranslated", true);
    label->setToolTip(hint);
    // Link labels start disabled until SetLinksEnabled turns them on.
    label->setEnabled(false);
    return label;
}

// The caption before a link label runs its command too.
PLabel *linkCaption(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    // Unlike the value labels, a caption does not carry the untranslated property.
    auto *label = new PLabel(parent);
    label->setObjectName(name);
    label->setText(text);
    label->setToolTip(hint);
    label->setEnabled(false);
    return label;
}

} // namespace

TBookPanel::TBookPanel(const QList<GridColumn> &columns, bool showsGenre, const TImageList &images,
                       QWidget *parent)
    : QWidget(parent), Columns(columns), Grid(new ui::DataGrid(this))
{
    Grid->setMultiRowSelect(true);
    QFont bold;
    bold.setBold(true);
    Grid->horizontalHeader()->setFont(bold);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The user may drag the columns into another order; it is kept in the layout file.
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Ctrl+F in the grid opens its find dialog.
    new ui::GridFindDialog(Grid);
    ui::SortMarking marking;
    for (int c = 0; c < Columns.size(); ++c)
        Grid->sortHeader()->setMarkable(c, Columns[c].markable);
    // The marking lists columns in rising sortPlace, and columns with sortPlace 0 are left out.
    // Example: page 3 gives columns 2, 4 and 5, each ascending.
    for (int place = 1; place <= Columns.size(); ++place)
        for (int c = 0; c < Columns.size(); ++c)
            if (Columns[c].sortPlace == place)
                marking.append({c, false});
    Grid->sortHeader()->setMarking(marking);
    const QIcon readMark = images.icon(images::ReadMark);
    const QIcon favouriteMark = images.icon(images::FavouriteMark);
    Grid->cellDelegate()->setStyler([readMark, favouriteMark](const QModelIndex &index, ui::CellLook &look) {
        // The read colour is read from App at each paint, so a changed setting shows at the next
        // repaint. Without App the colour is 0x8000.
        StyleBookCell(index, look, ColourFromSetting(App ? App->ReadedColor : 0x8000), readMark,
                      favouriteMark);
    });

    auto *details = new QWidget(this);
    auto *detailsLayout = new QHBoxLayout(details);
    detailsLayout->setContentsMargins(0, 4, 0, 0);
    detailsLayout->addWidget(BuildCoverPanel(images));
    detailsLayout->addWidget(BuildInfoPanel(showsGenre), 1);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Grid);
    split->addWidget(details);
    // The grid keeps its height when the window changes size; the details take the difference.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    // GridHeight and SetGridHeight read and set the grid's share of the splitter through this
    // object.
    GridExtent = new TSplitterExtent(split);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Restarting a running single-shot timer postpones it, so a burst of row changes leads to one
    // ShowRow, 40 ms after the last change.
    RowTimer.setSingleShot(true);
    RowTimer.setInterval(40);
    connect(&RowTimer, &QTimer::timeout, this, &TBookPanel::ShowRow);
}

QWidget *TBookPanel::BuildCoverPanel(const TImageList &images)
{
    auto *box = new QGroupBox(QStringLiteral("Coverpage"), this);
    box->setFixedWidth(210);
    CoverView = new ui::ImageView(box);

    CoverOverlay = new QWidget(CoverView);
    CoverOverlay->setAutoFillBackground(true);
    // White at alpha 200 lets the cover show faintly through the button strip.
    ui::setColour(CoverOverlay, QPalette::Window, QColor(255, 255, 255, 200));
    auto *overlayLayout = new QHBoxLayout(CoverOverlay);
    overlayLayout->setContentsMargins(4, 4, 4, 4);
    const auto button = [this, overlayLayout](const char *name, const QIcon &icon, const char *hint) {
        auto *made = new QToolButton(CoverOverlay);
        made->setObjectName(QLatin1String(name));
        made->setIcon(icon);
        made->setToolTip(QLatin1String(hint));
        overlayLayout->addWidget(made);
        return made;
    };
    BtnViewCover = button("BtnViewCover", images.coverViewIcon(), "View cover");
    BtnViewCover->setEnabled(false);
    BtnSaveCover = button("BtnSaveCover", images.coverSaveIcon(), "Save cover as JPEG");
    BtnSaveCover->setEnabled(false);
    BtnLoadCover = button("BtnLoadCover", images.coverLoadIcon(), "Open cover from disk");
    BtnDeleteCover = button("BtnDeleteCover", images.icon(images::Delete), "Delete cover");
    BtnDeleteCover->setEnabled(false);
    CoverView->setOverlay(CoverOverlay);
    CoverOverlay->hide();
    // Only Save and Delete follow whether an image is shown; View and Load are left as they are.
    connect(CoverView, &ui::ImageView::imageChanged, this, [this] {
        BtnSaveCover->setEnabled(CoverView->hasImage());
        BtnDeleteCover->setEnabled(CoverView->hasImage());
    });

    PLabel *notesCount = linkLabel(QStringLiteral("LblNotesCount"), QStringLiteral("View notes"), box);
    PLabel *average = linkLabel(QStringLiteral("LblAverage"), QStringLiteral("Voting"), box);
    PLabel *notesCaption = linkCaption(QStringLiteral("LblNotes"), QStringLiteral("Notes:"), QStringLiteral("View notes"), box);
    PLabel *averageCaption = linkCaption(QStringLiteral("LblAverageCaption"), QStringLiteral("Average:"), QStringLiteral("Voting"), box);
    LblNotesCount = notesCount;
    LblAverage = average;
    // The captions and the values are kept together, so one call enables or disables all four.
    LinkLabels = {notesCaption, notesCount, averageCaption, average};
    // Caption and value send their click to the same slot, so both run the same command.
    for (PLabel *label : {notesCaption, notesCount})
        connect(label, &PLabel::Cl, this, &TBookPanel::NotesClicked);
    for (PLabel *label : {averageCaption, average})
        connect(label, &PLabel::Cl, this, &TBookPanel::AverageClicked);
    auto *counts = new QHBoxLayout;
    counts->addWidget(notesCaption);
    counts->addWidget(LblNotesCount);
    counts->addStretch();
    counts->addWidget(averageCaption);
    counts->addWidget(LblAverage);

    auto *layout = new QVBoxLayout(box);
    layout->addWidget(CoverView, 1);
    layout->addLayout(counts);
    return box;
}

QWidget *TBookPanel::BuildInfoPanel(bool showsGenre)
{
    auto *box = new QGroupBox(QStringLiteral("Book Information"), this);
    LblAuthors = bandLabel(QStringLiteral("LblAuthors"), QColor(237, 219, 165), false, box);
    LblTitle = bandLabel(QStringLiteral("LblTitle"), QColor(239, 223, 175), true, box);
    LblSequence = valueLabel(QStringLiteral("LblSequence"), box);
    LblNumber = valueLabel(QStringLiteral("LblNumber"), box);
    LblGenre = valueLabel(QStringLiteral("LblGenre"), box);
    LblGenre->setWordWrap(true);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Sequence"), LblSequence);
    fields->addRow(QStringLiteral("Number"), LblNumber);
    if (showsGenre)
        fields->addRow(QStringLiteral("Genre"), LblGenre);
    else
        LblGenre->hide();

    auto *annotation = new QGroupBox(QStringLiteral("Annotation"), box);
    MemoAnnotation = new QPlainTextEdit(annotation);
    MemoAnnotation->setObjectName(QStringLiteral("MemoAnnotation"));
    MemoAnnotation->setReadOnly(true);
    auto *annotationLayout = new QVBoxLayout(annotation);
    annotationLayout->setContentsMargins(4, 4, 4, 4);
    annotationLayout->addWidget(MemoAnnotation);

    auto *layout = new QVBoxLayout(box);
    layout->addWidget(LblAuthors);
    layout->addWidget(LblTitle);
    layout->addLayout(fields);
    layout->addWidget(annotation, 1);
    return box;
}

void TBookPanel::SetLinksEnabled(bool enabled)
{
    for (QLabel *label : std::as_const(LinkLabels))
        label->setEnabled(enabled);
}

void TBookPanel::bind(data::DataSet *books)
{
    Books = books;
    QList<data::DataSetModel::Column> shown;
    for (const GridColumn &column : std::as_const(Columns))
        shown.append({column.field, column.title});
    // The model is parented to the panel, so the panel deletes it.
    Grid->setDataSetModel(new data::DataSetModel(books, shown, this));
    for (int c = 0; c < Columns.size(); ++c)
        Grid->setColumnWidth(c, Columns[c].width);
    // The book's title gives way, so that the size column stays whole beside the scroll bar.
    for (int c = 0; c < Columns.size(); ++c)
        if (Columns[c].field.compare(QLatin1String("bookname"), Qt::CaseInsensitive) == 0)
            Grid->setFitColumn(c, TitleMinimumWidth, ui::DataGrid::ColumnFit::GiveWay);
    connect(books, &data::DataSet::opened, &RowTimer, qOverload<>(&QTimer::start));
    connect(books, &data::DataSet::closed, &RowTimer, qOverload<>(&QTimer::start));
    connect(books, &data::DataSet::currentRowChanged, &RowTimer, qOverload<>(&QTimer::start));
    // Shows the current row at once instead of waiting for the timer.
    refreshNow();
}

void TBookPanel::refreshNow()
{
    // Stopping the pending timer keeps the row from being shown a second time 40 ms later.
    RowTimer.stop();
    ShowRow();
}

void TBookPanel::ClearRow()
{
    for (QLabel *label : {LblAuthors, LblTitle, LblSequence, LblNumber, LblGenre, LblNotesCount, LblAverage})
        label->clear();
    MemoAnnotation->clear();
    CoverView->clear();
}

void TBookPanel::ShowRow()
{
    // A record number of 0 is treated as no current row, and the details are emptied.
    if (!Books || !Books->isOpen() || Books->recNo() == 0)
        return ClearRow();
    try {
        const auto text = [this](const char *name) {
            const QString field = QLatin1String(name);
            // A field that this page's statement lacks shows as empty instead of raising an error.
            return Books->fieldIndex(field) < 0
                       ? QString()
                       : data::DataSetModel::displayText(Books->field(field)).trimmed();
        };
        LblAuthors->setText(text("autorlist"));
        LblTitle->setText(text("bookname"));
        LblSequence->setText(text("sequence"));
        LblNumber->setText(text("seqnumber"));
        LblGenre->setText(text("genre"));
        LblNotesCount->setText(text("notescnt"));
        LblAverage->setText(text("avrg"));
        MemoAnnotation->setPlainText(text("annotation"));
        // The NULL check runs first, so a book without a cover reads no BLOB.
        if (Books->fieldIndex(QStringLiteral("coverpage")) < 0 || Books->isNull(QStringLiteral("coverpage")))
            CoverView->clear();
        else
            CoverView->loadFromData(ReadBookBlob(*Books, BookBlob::Cover));
    } catch (const fb::Error &) {
        // A row that can no longer be read (its library went away) shows as no row.
        ClearRow();
    }
}

int TBookPanel::GridHeight() const
{
    return GridExtent->Extent();
}

void TBookPanel::SetGridHeight(int height)
{
    GridExtent->SetExtent(height);
}

QList<TColumnLayout> TBookPanel::KeptColumns() const
{
    QList<TColumnLayout> kept;
    const data::DataSetModel *model = Grid->dataSetModel();
    if (!model)
        return kept;
    const QHeaderView *header = Grid->horizontalHeader();
    // The list follows the order the user sees: logicalIndex maps each visual place to the model
    // column shown there.
    for (int place = FirstKeptColumn; place < header->count(); ++place) {
        const int column = header->logicalIndex(place);
        kept.append({Grid->givenColumnWidth(column), model->fieldAt(column),
                     model->headerData(column, Qt::Horizontal).toString()});
    }
    return kept;
}

void TBookPanel::ApplyColumns(const QList<TColumnLayout> &columns)
{
    data::DataSetModel *model = Grid->dataSetModel();
    if (!model)
        return;
    QHeaderView *header = Grid->horizontalHeader();
    // Entries beyond the grid's columns are ignored. The i-th entry goes to visual place
    // FirstKeptColumn + i.
    for (int i = 0; i < columns.size() && FirstKeptColumn + i < header->count(); ++i) {
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldAt(c).compare(columns[i].field, Qt::CaseInsensitive) == 0)
                column = c;
        // A saved field that this grid does not have is skipped, and its place is left to whatever
        // column is there.
        if (column < 0)
            continue;
        header->moveSection(header->visualIndex(column), FirstKeptColumn + i);
        // A saved width of 0 or less keeps the column's current width.
        if (columns[i].width > 0)
            Grid->setColumnWidth(column, columns[i].width);
        model->setHeaderData(column, Qt::Horizontal, columns[i].caption);
    }
}
