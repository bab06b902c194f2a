#pragma once
// The users of the open library: checking a password or a remembered token against the stored
// hashes, remembering a login, registering, and the current user held in App. No window here:
// the login, registration and users dialogs call it.
#include <QString>
#include <QStringList>

#include <optional>

namespace data {
class DataSet;
class Query;
}

// A row of USERS as the program uses it; NULL rights read as 0.
struct TUser {
    int Id = 0;
    QString Name;
    int Owner = 0;
    int CanEdit = 0;
};

// The data module's statements over USERS that the accounts run.
struct UserStatements {
    data::DataSet &Login;  // the rows of one USERNAME, with PASS and TOKEN
    data::DataSet &Users;  // every row, for the name list and the users window
    data::Query &NewUser;  // inserts USERNAME, OWNER, PASS
    data::Query &SetToken; // sets TOKEN of USERID
};

// What the login dialog hands over.
struct LoginRequest {
    QString Name;
    QString Password;
    bool Remember = false;
};

// How the automatic login with the remembered user went.
enum class RememberedLogin {
    NoUser,        // no user is remembered: nothing was tried
    LoggedIn,      // the remembered user is the current user now
    NotRegistered, // no user of that name holds that token in this library
};

class TUserAccounts
{
public:
    // The statements must outlive the accounts.
    explicit TUserAccounts(UserStatements statements);

    // The first user of that name whose stored hash matches the password; none for an unknown
    // name or a wrong password. Database errors go on as fb::Error.
    std::optional<TUser> CheckPassword(const QString &name, const QString &password);
    // The first user of that name whose stored token hash matches the token.
    std::optional<TUser> CheckToken(const QString &name, const QString &token);

    // Checks the password and, when it matches, makes the user the current user of App. With
    // Remember, a new token replaces the user's former one (which stops working) and App keeps
    // the name and the token as the remembered login (settings DefaultUser and DefaultPassword),
    // saved at once. Returns whether the user logged in; a refused login changes nothing.
    bool LogIn(const LoginRequest &request);
    // Logs in the remembered user of App (DefaultUser with the token kept in DefaultPassword).
    RememberedLogin LogInRemembered();

    // Inserts a user with no rights and the hash of the password. Database errors (a name that
    // is too long) go on as fb::Error; nothing is inserted then.
    void Register(const QString &name, const QString &password);

    // The names of every user, in the order of the users dataset (which is reopened).
    QStringList UserNames();

    // The current user of App becomes the guest: id 0, no name, no rights.
    static void BecomeGuest();
    static void MakeCurrent(const TUser &user);

private:
    std::optional<TUser> FindUser(const QString &name, const QString &hashField,
                                  bool (*matches)(const QString &hash, const QString &secret),
                                  const QString &secret);

    UserStatements Statements;
};

// The accounts of the open library; made at start-up with the data module's statements.
extern TUserAccounts *UserAccounts;
