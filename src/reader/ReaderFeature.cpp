#include "reader/ReaderFeature.h"

#include "core/UApp.h"
#include "database/ReadMarks.h"
#include "database/UDMLibrary.h"
#include "mainwindow/BookPanel.h"
#include "mainwindow/RightsGate.h"
#include "mainwindow/UFrmMain.h"
#include "mainwindow/UUserInterface.h"
#include "platform/fb/Error.h"
#include "platform/ui/Prompter.h"
#include "reader/UFavorits.h"
#include "reader/UFrmImageView.h"
#include "reader/UHistory.h"

#include <QToolButton>

namespace {

using OpenList = void (TReadMarks::*)(int userId);

// Opens the user's list, shows its window modally and closes the list again.
void showList(TFrmMain &window, AfterLogin afterLogin, OpenList open, TBookListWindow *list)
{
    if (!PassRightsGate(Right::LoggedIn, afterLogin, 0, &window))
        return;
    try {
        (TReadMarks(*DMLibrary).*open)(App->CurrentUserId);
    } catch (const fb::Error &e) {
        ui::prompter().error(e.message(), &window);
        return;
    }
    list->exec();
    list->Books().close();
}

} // namespace

void InstallReader()
{
    AddWindowFeature(QStringLiteral("reader"),
                     {.createDialogs =
                          [] {
                              new TfrmHistory(FrmMain);
                              new TfrmFavorits(FrmMain);
                              new TFrmImageView(FrmMain);
                          },
                      .connectCommands =
                          [](TFrmMain &window) {
                              window.ConnectCommand("History1", [&window] { ShowHistory(window); });
                              // The Tools item has the list of the toolbar's "Favorits" button.
                              window.ConnectCommand("Favorits1", [&window] { ShowFavorits(window); });
                              for (int page = 0; page < 5; ++page) {
                                  QToolButton *view = window.BookPanel(page)->BtnViewCover;
                                  QObject::connect(view, &QToolButton::clicked, &window, [] { ShowCoverWindow(); });
                                  view->setEnabled(true);
                              }
                          }});
}

void ShowHistory(TFrmMain &window)
{
    showList(window, AfterLogin::RefreshBooks, &TReadMarks::OpenHistory, frmHistory);
}

void ShowFavorits(TFrmMain &window)
{
    showList(window, AfterLogin::GoOn, &TReadMarks::OpenFavorits, frmFavorits);
}

void ShowCoverWindow()
{
    if (!FrmImageView)
        return;
    if (data::DataSet *books = UserInterface ? UserInterface->ActiveDataSet() : nullptr)
        FrmImageView->Bind(books);
    FrmImageView->show();
    FrmImageView->raise();
}
