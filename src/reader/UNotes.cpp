/*
 * Shows a book's notes or citations as HTML from BaseWork->ShowTexts, with a tool bar to add an
 * entry, open the user's own entries and close. TfrmBookTexts holds the shared flow and asks its
 * subclasses, through EntryDialog and OwnList, for the dialogs of their kind. After an entry is
 * added or the own list is used, it reloads the page and emits EntriesChanged. Both tool actions
 * pass the login gate first.
 */
#include "reader/UNotes.h"

#include "core/UApp.h"
#include "platform/ui/Colours.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Prompter.h"
#include "reader/ToolBarButton.h"
#include "reader/UNewNote.h"
#include "reader/UViewOwnNotes.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

TfrmNotes *frmNotes = nullptr;
TfrmCitates *frmCitates = nullptr;

namespace {

struct Hints
{
    const char *newEntry;
    const char *ownList;
};

Hints hintsOf(TBaseWork::TextKind kind)
{
    // Any kind other than Notes gets the citation hints. Their second button, "Delete citation",
    // opens the own-entries window, just as "Own notes" does.
    if (kind == TBaseWork::TextKind::Notes)
        return {"New note", "Own notes"};
    return {"New citation", "Delete citation"};
}

} // namespace

TfrmBookTexts::TfrmBookTexts(TBaseWork::TextKind kind, const QString &caption, std::function<bool()> offerLogin,
                             QWidget *parent)
    : QDialog(parent), Kind(kind), OfferLogin(std::move(offerLogin))
{
    setWindowTitle(caption);
    resize(520, 460);
    const Hints hints = hintsOf(kind);
    ToolBar1 = new QToolBar(this);
    connect(AddToolBarButton(ToolBar1, "ToolButton1", hints.newEntry), &QAction::triggered, this,
            &TfrmBookTexts::AddEntry);
    connect(AddToolBarButton(ToolBar1, "ToolButton2", hints.ownList), &QAction::triggered, this,
            &TfrmBookTexts::ShowOwnEntries);
    connect(AddToolBarButton(ToolBar1, "ToolButton4", "Close"), &QAction::triggered, this, &QDialog::close);

    HTMLViewer1 = new ui::HtmlView(this);
    HTMLViewer1->setObjectName("HTMLViewer1");
    ui::setColour(HTMLViewer1, QPalette::Base, Qt::white);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    layout->addWidget(HTMLViewer1);
}

void TfrmBookTexts::ShowBook(int bookId, const QString &caption)
{
    BookID = bookId;
    // A failed load shows the error and leaves the window closed with its old caption; the caption
    // changes only after the page has loaded.
    if (!ShowPage())
        return;
    setWindowTitle(caption);
    exec();
}

bool TfrmBookTexts::ShowPage()
{
    try {
        HTMLViewer1->setHtml(BaseWork->ShowTexts(Kind, BookID));
        return true;
    } catch (const std::exception &e) {
        // The message goes over this window while it is open, as when the page is refreshed after
        // an entry, and otherwise over its owner.
        ui::prompter().error(QString::fromUtf8(e.what()), isVisible() ? this : parentWidget());
        return false;
    }
}

void TfrmBookTexts::AddEntry()
{
    if (!OfferLogin())
        return;
    // Any result other than 10 leaves the page and the counts as they are.
    if (EntryDialog()->NewEntry(BookID) != 10)
        return;
    ShowPage();
    emit EntriesChanged();
}

void TfrmBookTexts::ShowOwnEntries()
{
    if (!OfferLogin())
        return;
    // The own list may have changed entries, so the page is reloaded and the change reported
    // whatever was done there.
    OwnList()->ShowOwn();
    ShowPage();
    emit EntriesChanged();
}

TfrmNotes::TfrmNotes(std::function<bool()> offerLogin, QWidget *parent)
    : TfrmBookTexts(TBaseWork::TextKind::Notes, "Notes", std::move(offerLogin), parent)
{
    setObjectName("frmNotes");
    frmNotes = this;
}

TfrmNotes::~TfrmNotes()
{
    if (frmNotes == this)
        frmNotes = nullptr;
}

// The dialog is looked up when it is called for, so the order in which createDialogs makes the
// windows does not matter.
TfrmNewText *TfrmNotes::EntryDialog() const
{
    return frmNewNote;
}

TfrmViewOwnTexts *TfrmNotes::OwnList() const
{
    return frmViewOwnNotes;
}

TfrmCitates::TfrmCitates(std::function<bool()> offerLogin, QWidget *parent)
    : TfrmBookTexts(TBaseWork::TextKind::Citations, "Citations", std::move(offerLogin), parent)
{
    setObjectName("frmCitates");
    frmCitates = this;
}

TfrmCitates::~TfrmCitates()
{
    if (frmCitates == this)
        frmCitates = nullptr;
}

TfrmNewText *TfrmCitates::EntryDialog() const
{
    return frmNewCitate;
}

TfrmViewOwnTexts *TfrmCitates::OwnList() const
{
    return frmViewOwnCitate;
}
