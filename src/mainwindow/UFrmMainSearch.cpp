// The main window's search panel, News period, Refresh, the lists of the Search results page and
// the alphabet panel above the authors. The work is TBaseWork's; here it is called and shown.
#include "mainwindow/UFrmMain.h"

#include "core/UApp.h"
#include "database/OpenFailure.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "mainwindow/PLabel.h"
#include "mainwindow/UUserInterface.h"
#include "platform/fb/Error.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Sets the wait cursor while the database works.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each WaitCursor pushes one and its destructor pops
    // that one; copying is deleted because a copy would pop a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void TFrmMain::ConnectSearchCommands()
{
    ConnectCommand("MiSearch", [this] { MiSearch_oldClick(); });
    connect(BtnSearch, &QPushButton::clicked, this, &TFrmMain::BtnSearchClick);
    // Return in the search box clicks the button, so typing and clicking both reach BtnSearchClick
    // through one signal.
    connect(EdtSearch, &QLineEdit::returnPressed, BtnSearch, &QPushButton::click);
    connect(BtnShowNews, &QPushButton::clicked, this, &TFrmMain::BtnShowNewsClick);
    ConnectCommand("TeSpeedButton5", [this] { TeSpeedButton5Click(); });
    ConnectCommand("TeItem2", [this] { TeItem2Click(); });
    ConnectCommand("CustomItem11", [this] { CustomItem11Click(); });
    ConnectCommand("miRemoveFromRead", [this] { miRemoveFromReadClick(); });
}

// Runs work under the wait cursor and returns whether it finished without throwing. When BaseWork
// reports the connection lost, one reconnect is tried first; if that throws, the work is not run
// and false is returned. Callers read what the lambda captured only on true.
bool TFrmMain::RunDatabaseWork(const std::function<void()> &work)
{
    if (BaseWork && BaseWork->ConnectionLost()) {
        try {
            // Each wait cursor lives inside its try block, so it is restored before any error box
            // appears.
            WaitCursor wait;
            BaseWork->Reconnect();
        } catch (const std::exception &e) {
            // Still no server: say why in the words of a library that cannot be opened.
            ui::prompter().error(database::LibraryOpenFailure(App->DataBaseFile, e), this);
            return false;
        }
    }
    try {
        WaitCursor wait;
        work();
        return true;
    } catch (const std::exception &e) {
        ShowDatabaseFailure(QString::fromStdString(e.what()));
        return false;
    }
}

void TFrmMain::ShowDatabaseFailure(const QString &message)
{
    // NoteFailure sorts the message: an ordinary failure shows the message itself, the first lost
    // connection shows BaseWork's own text, and StillLost shows nothing more. Without BaseWork
    // every failure counts as ordinary.
    switch (BaseWork ? BaseWork->NoteFailure(message) : TBaseWork::Failure::Ordinary) {
    case TBaseWork::Failure::Ordinary:
        ui::prompter().error(message, this);
        break;
    case TBaseWork::Failure::ConnectionLost:
        ui::prompter().error(BaseWork->LostConnectionMessage(), this);
        break;
    case TBaseWork::Failure::StillLost:
        break;
    }
}

void TFrmMain::MiSearch_oldClick()
{
    const bool checked = Command("MiSearch")->isChecked();
    // The removal item is hidden whenever the panel is toggled; only ShowSearchList shows it
    // again, and only for the reading plan.
    miRemoveFromRead->setVisible(false);
    PageMain->setTabText(PageMain->indexOf(TabSearch), App->Translate("Search results"));
    pnSearch1->setVisible(checked);
    if (checked)
        EdtSearch->setFocus();
}

void TFrmMain::BtnSearchClick()
{
    TBaseWork::ListOutcome outcome = TBaseWork::ListOutcome::NothingFound;
    if (!RunDatabaseWork([&] { outcome = BaseWork->Search(EdtSearch->text()); }))
        return;
    // Blank is an empty query: the user is asked for a word instead of being told nothing was
    // found.
    if (outcome == TBaseWork::ListOutcome::Blank) {
        ui::prompter().message(App->Translate("Enter word or phrase for search"), this);
        return;
    }
    ShowSearchList(outcome, "Search results", false);
}

void TFrmMain::ShowSearchList(TBaseWork::ListOutcome outcome, const char *caption, bool removable)
{
    // Any outcome but Found, Blank included, shows "Nothing found" and leaves the tab as it was;
    // Found renames, shows and selects the tab. removable is true only for the reading plan.
    if (outcome != TBaseWork::ListOutcome::Found) {
        ui::prompter().message(App->Translate("Nothing found"), this);
        return;
    }
    PageMain->setTabText(PageMain->indexOf(TabSearch), App->Translate(caption));
    PageMain->setTabVisible(PageMain->indexOf(TabSearch), true);
    PageMain->setCurrentWidget(TabSearch);
    miRemoveFromRead->setVisible(removable);
}

void TFrmMain::TeItem2Click()
{
    TBaseWork::ListOutcome outcome = TBaseWork::ListOutcome::NothingFound;
    if (RunDatabaseWork([&] { outcome = BaseWork->ShowReadingPlan(); }))
        ShowSearchList(outcome, "Reading plan", true);
}

void TFrmMain::CustomItem11Click()
{
    TBaseWork::ListOutcome outcome = TBaseWork::ListOutcome::NothingFound;
    if (RunDatabaseWork([&] { outcome = BaseWork->ShowBooksWithNotes(); }))
        ShowSearchList(outcome, "Books with notes", false);
}

void TFrmMain::miRemoveFromReadClick()
{
    // Only the reading plan on the Search results page offers it, on its current book.
    if (PageMain->currentWidget() != TabSearch || DMLibrary->qSearch.recNo() == 0)
        return;
    RunDatabaseWork([] { BaseWork->RemoveFromReadingPlan(); });
}

void TFrmMain::BtnShowNewsClick()
{
    // If the work throws, period keeps the dates it was sent with, and the boxes are set back to
    // their own dates.
    TBaseWork::NewsPeriod period;
    // checkedId is -1 while no button of the group is checked.
    period.Range = RgNewRange->checkedId();
    period.From = EdtNewsFrom->date();
    period.To = EdtNewsTo->date();
    RunDatabaseWork([&] { period = BaseWork->ShowNews(period); });
    // A date ShowNews returns invalid keeps what the box shows.
    EdtNewsFrom->setDate(period.From.isValid() ? period.From : EdtNewsFrom->date());
    EdtNewsTo->setDate(period.To.isValid() ? period.To : EdtNewsTo->date());
}

void TFrmMain::TeSpeedButton5Click()
{
    // Refresh also runs while the connection is lost, so RunDatabaseWork can try to reconnect;
    // with neither state it does nothing.
    if (DMLibrary->DataBaseMain.isConnected() || BaseWork->ConnectionLost())
        RunDatabaseWork([this] { BaseWork->RefreshPage(PageMain->currentIndex()); });
}

// Rebuilds one label per entry of Abc.txt, placed left to right 2 pixels apart. With widths 10 and
// 12 the labels sit at 2 and 14, and the minimum width becomes 28, so no label is cut off.
void TFrmMain::BuildAlphabetPanel()
{
    // Old labels go first, so a second build does not stack new labels over them.
    for (QWidget *tab : pnABCPanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete tab;
    const QStringList tabs = TUserInterface::AlphabetTabs(App->SharedDir + QStringLiteral("Language/Abc.txt"));
    // Underlined in the program's font; the rest of the font follows the window.
    QFont font;
    font.setUnderline(true);
    if (!App->Font.isEmpty())
        font.setFamily(App->Font);
    int left = 2;
    for (int i = 0; i < tabs.size(); ++i) {
        auto *label = new PLabel(pnABCPanel);
        label->setObjectName(QStringLiteral("lab%1").arg(i));
        // Letters, not texts to translate.
        label->setProperty("untranslated", true);
        label->setText(tabs[i]);
        label->setFont(font);
        label->setAttribute(Qt::WA_TranslucentBackground);
        ui::setColour(label, QPalette::WindowText, QColor(0, 0, 255));
        label->adjustSize();
        label->move(left, 5);
        label->show();
        left += label->width() + 2;
        // The label's text is read at the click, not when the label is connected.
        connect(label, &PLabel::Cl, this, [this, label] { AlphabetTabClick(label->text()); });
    }
    pnABCPanel->setMinimumWidth(left);
}

void TFrmMain::AlphabetTabClick(const QString &tabText)
{
    // Unlike Refresh, no reconnect is tried here: with the connection down the click does nothing.
    if (DMLibrary->DataBaseMain.isConnected())
        RunDatabaseWork([&] { BaseWork->FilterAuthors(tabText); });
}
