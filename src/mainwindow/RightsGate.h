#pragma once
// The rights gate of the main window's commands that change data: offers the login to a guest,
// then applies the command's rule to the (possibly new) user.
#include <functional>

class QWidget;

enum class Right {
    LoggedIn,        // any user but the guest
    Owner,           // OWNER = 1
    OwnerOrCanEdit,  // OWNER = 1 or CANEDIT = 1
    OwnerOrBookUser, // OWNER = 1 or the book row's USERID is the current user
};

// What a command does after the login that the gate offered.
enum class AfterLogin {
    RefreshBooks,      // a login refreshes the active book list at its row; a cancelled one ends silently
    GoOn,              // nothing is refreshed; a cancelled login ends silently
    WarnWhenCancelled, // nothing is refreshed; a cancelled login still gets the rights warning
};

// Runs the gate; true when the command may go on. A guest is asked "You are not authorized. Wish
// you to login?"; No ends the command silently. When the rule fails for the user,
// "You have not access rights to this operation" is shown. `bookUserId` is the USERID of the
// book row that OwnerOrBookUser is tested on.
bool PassRightsGate(Right rule, AfterLogin afterLogin, int bookUserId = 0, QWidget *parent = nullptr);

// True when the current user satisfies the rule, without asking anything.
bool HasRight(Right rule, int bookUserId = 0);

// The login dialog the gate offers: returns true when a user logged in. Start-up sets it once the
// login window exists; until then the gate treats a login as cancelled.
void SetGateLogin(std::function<bool()> login);
