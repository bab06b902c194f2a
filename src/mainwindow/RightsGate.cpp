/*
 * Checks the current user's rights for an operation, first offering a login through the callback
 * set by SetGateLogin when nobody is logged in. HasRight reads only App's user fields;
 * PassRightsGate adds the prompts.
 */
#include "mainwindow/RightsGate.h"

#include "core/UApp.h"
#include "mainwindow/UUserInterface.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Prompter.h"

namespace {

// A function-local static, so the callback exists before any caller; empty until SetGateLogin.
std::function<bool()> &gateLogin()
{
    static std::function<bool()> login;
    return login;
}

} // namespace

void SetGateLogin(std::function<bool()> login)
{
    gateLogin() = std::move(login);
}

// bookUserId matters only for OwnerOrBookUser, and a user id of 0 never counts as the book's user.
bool HasRight(Right rule, int bookUserId)
{
    switch (rule) {
    case Right::LoggedIn:
        return App->CurrentUserId != 0;
    case Right::Owner:
        return App->CurrentUserOwner == 1;
    case Right::OwnerOrCanEdit:
        return App->CurrentUserOwner == 1 || App->CurrentUserCanEdit == 1;
    case Right::OwnerOrBookUser:
        return App->CurrentUserOwner == 1 || (App->CurrentUserId != 0 && bookUserId == App->CurrentUserId);
    }
    return false;
}

bool PassRightsGate(Right rule, AfterLogin afterLogin, int bookUserId, QWidget *parent)
{
    if (App->CurrentUserId == 0) {
        if (!ui::prompter().confirm(App->Translate("You are not authorized. Wish you to login?"), parent))
            return false;
        // An unset callback counts as a cancelled login.
        const bool loggedIn = gateLogin() && gateLogin()();
        // With WarnWhenCancelled a cancelled login still reaches HasRight and its warning.
        if (!loggedIn && afterLogin != AfterLogin::WarnWhenCancelled)
            return false;
        // Only an open active dataset is refreshed, keeping its bookmark.
        if (loggedIn && afterLogin == AfterLogin::RefreshBooks && UserInterface) {
            if (data::DataSet *books = UserInterface->ActiveDataSet(); books && books->isOpen())
                UserInterface->RefreshKeepBookmark(*books);
        }
    }
    if (HasRight(rule, bookUserId))
        return true;
    ui::prompter().warning(App->Translate("You have not access rights to this operation"), parent);
    return false;
}
