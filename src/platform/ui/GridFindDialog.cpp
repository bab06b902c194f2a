/*
 * Builds and runs a grid's non-modal find dialog. The constructor only hooks the Find shortcut
 * onto the grid. The controls are made on the first Open or FindNext through MakeContent, which
 * both call first. Each FindNext turns the controls into a FindRequest via Request, hands it to
 * FindCell from the grid's current row, and makes the matching cell current.
 */
#include "platform/ui/GridFindDialog.h"

#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace ui {

namespace {

// A function-local static, so one hook serves every dialog and is created on first use.
std::function<void(QWidget *)> &contentTexts()
{
    static std::function<void(QWidget *)> texts;
    return texts;
}

} // namespace

void GridFindDialog::SetContentTexts(std::function<void(QWidget *)> texts)
{
    contentTexts() = std::move(texts);
}

GridFindDialog::GridFindDialog(DataGrid *grid)
    : QDialog(grid), Grid(grid)
{
    setObjectName("GridFindDialog");
    setWindowTitle("Find");
    // The action is added to the grid, so the shortcut works before the dialog's controls exist;
    // WidgetWithChildrenShortcut limits it to when the focus is in the grid or its children.
    auto *find = new QAction(grid);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QAction::triggered, this, &GridFindDialog::Open);
    grid->addAction(find);
}

void GridFindDialog::MakeContent()
{
    // cbText stands for all the controls: once it exists, later calls return here.
    if (cbText)
        return;
    cbText = new QComboBox(this);
    cbFindIn = new QComboBox(this);
    cbMatching = new QComboBox(this);
    cbDirection = new QComboBox(this);
    cbCaseSensitive = new QCheckBox("Case sensitive", this);
    lblNotFound = new QLabel("Text not found", this);
    btnFindNext = new QPushButton("Find next", this);
    btnCancel = new QPushButton("Cancel", this);
    cbText->setObjectName("cbText");
    cbText->setEditable(true);
    // FindNext itself puts each sought text at the top of the list.
    cbText->setInsertPolicy(QComboBox::NoInsert);
    // The texts sought are the user's, never translated.
    cbText->setProperty("untranslated", true);
    cbFindIn->setObjectName("cbFindIn");
    cbMatching->setObjectName("cbMatching");
    // Both lists must follow the order of their enum in FindRequest, since Request casts the
    // current index straight to it.
    cbMatching->addItems({"From any part of field", "Whole field", "From beginning of field"});
    cbDirection->setObjectName("cbDirection");
    cbDirection->addItems({"All", "Down", "Up"});
    cbCaseSensitive->setObjectName("cbCaseSensitive");
    lblNotFound->setObjectName("lblNotFound");
    lblNotFound->hide();
    btnFindNext->setObjectName("btnFindNext");
    btnFindNext->setDefault(true);
    btnCancel->setObjectName("btnCancel");
    FillColumns();

    auto *fields = new QFormLayout;
    fields->addRow(new QLabel("Text to find:", this), cbText);
    fields->addRow(new QLabel("Find in:", this), cbFindIn);
    fields->addRow(new QLabel("Matching:", this), cbMatching);
    fields->addRow(new QLabel("Search:", this), cbDirection);
    fields->addRow(QString(), cbCaseSensitive);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblNotFound);
    buttons->addStretch();
    buttons->addWidget(btnFindNext);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(btnFindNext, &QPushButton::clicked, this, &GridFindDialog::FindNext);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Editing the text hides an earlier "not found" message.
    connect(cbText, &QComboBox::editTextChanged, lblNotFound, &QWidget::hide);
    if (contentTexts())
        contentTexts()(this);
}

void GridFindDialog::FillColumns()
{
    // The first entry stands for every column; the titles of the columns that show text follow
    // in their order, each entry holding its column.
    const QVariant chosen = cbFindIn->currentData();
    // Entry 0, the all-columns one, is kept; the column entries are rebuilt because the grid's
    // columns may have changed.
    while (cbFindIn->count() > 1)
        cbFindIn->removeItem(1);
    if (cbFindIn->count() == 0)
        cbFindIn->addItem("All columns", -1);
    if (const QAbstractItemModel *model = Grid->model()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (Grid->showsText(c))
                cbFindIn->addItem(model->headerData(c, Qt::Horizontal).toString(), c);
        }
    }
    // The earlier choice is found again by its column; if that column no longer shows text,
    // findData gives -1 and the choice falls back to entry 0.
    cbFindIn->setCurrentIndex(qMax(0, cbFindIn->findData(chosen)));
}

void GridFindDialog::Open()
{
    MakeContent();
    // Refilled at each opening so the choice follows the grid's current columns.
    FillColumns();
    lblNotFound->hide();
    show();
    raise();
    activateWindow();
    cbText->setFocus();
    cbText->lineEdit()->selectAll();
}

FindRequest GridFindDialog::Request() const
{
    FindRequest request;
    request.text = cbText->currentText();
    request.column = cbFindIn->currentData().toInt();
    if (const QAbstractItemModel *model = Grid->model()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            // With one column chosen, FindCell ignores this list.
            if (!Grid->showsText(c))
                request.skippedColumns.append(c);
        }
    }
    request.match = static_cast<FindRequest::Match>(cbMatching->currentIndex());
    request.direction = static_cast<FindRequest::Direction>(cbDirection->currentIndex());
    request.caseSensitive = cbCaseSensitive->isChecked();
    return request;
}

bool GridFindDialog::FindNext()
{
    MakeContent();
    const FindRequest request = Request();
    // The texts sought stay offered, the latest first.
    if (!request.text.isEmpty()) {
        // An exact, case-sensitive match is removed first, so the text appears once, at the top;
        // "Abc" and "abc" stay two entries.
        if (const int known = cbText->findText(request.text, Qt::MatchExactly | Qt::MatchCaseSensitive); known >= 0)
            cbText->removeItem(known);
        cbText->insertItem(0, request.text);
        cbText->setCurrentIndex(0);
    }
    QAbstractItemModel *model = Grid->model();
    // With no current cell the row is -1, so the search starts at the top, or at the bottom going
    // up.
    const FoundCell found = model ? FindCell(*model, request, Grid->currentIndex().row()) : FoundCell{};
    lblNotFound->setVisible(found.row < 0);
    if (found.row < 0)
        return false;
    const QModelIndex cell = model->index(found.row, found.column);
    Grid->setCurrentIndex(cell);
    Grid->scrollTo(cell);
    return true;
}

} // namespace ui
