/*
 * Checks logins against USERS through statements handed in at construction and records the
 * logged-in user in App. FindUser runs the Login dataset for one name and walks its rows with a
 * matcher for either the password hash or the token hash. LogIn can also issue a fresh random
 * token: only its hash goes into the database, and the plain token stays with the name in App's
 * settings. LogInRemembered later checks that pair.
 */
#include "core/UserAccounts.h"

#include "core/UApp.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

TUserAccounts *UserAccounts = nullptr;

TUserAccounts::TUserAccounts(UserStatements statements)
    : Statements(statements)
{
}

std::optional<TUser> TUserAccounts::FindUser(const QString &name, const QString &hashField,
                                             bool (*matches)(const QString &, const QString &),
                                             const QString &secret)
{
    data::DataSet &login = Statements.Login;
    // Closing before setting the parameter makes the open run with the new name; the dataset is
    // closed again after the walk.
    login.close();
    login.setParam("USERNAME", name);
    login.open();
    std::optional<TUser> found;
    // Nothing prevents two users of one name: each row's own hash is tried.
    for (login.first(); !found && !login.eof(); login.next()) {
        // The loop ends at the first matching row, and later rows are not tried.
        if (matches(login.field(hashField).toString(), secret))
            found = TUser{login.field("USERID").toInt(), login.field("USERNAME").toString(),
                          login.field("OWNER").toInt(), login.field("CANEDIT").toInt()};
    }
    login.close();
    return found;
}

std::optional<TUser> TUserAccounts::CheckPassword(const QString &name, const QString &password)
{
    return FindUser(name, "PASS", crypto::verifyPassword, password);
}

std::optional<TUser> TUserAccounts::CheckToken(const QString &name, const QString &token)
{
    return FindUser(name, "TOKEN", crypto::tokenMatches, token);
}

bool TUserAccounts::LogIn(const LoginRequest &request)
{
    const std::optional<TUser> user = CheckPassword(request.Name, request.Password);
    if (!user)
        return false;
    MakeCurrent(*user);
    if (request.Remember) {
        // The plain token is kept only in App's settings under DefaultPassword, while USERS gets
        // its hash.
        const QString token = crypto::randomToken();
        Statements.SetToken.setParam("TOKEN", crypto::tokenHash(token));
        Statements.SetToken.setParam("USERID", user->Id);
        Statements.SetToken.execute();
        App->DefaultUser = user->Name;
        App->DefaultPassword = token;
        App->SaveSettings();
    }
    return true;
}

RememberedLogin TUserAccounts::LogInRemembered()
{
    // An empty DefaultUser means nothing is remembered, and no query runs.
    if (App->DefaultUser.isEmpty())
        return RememberedLogin::NoUser;
    const std::optional<TUser> user = CheckToken(App->DefaultUser, App->DefaultPassword);
    if (!user)
        return RememberedLogin::NotRegistered;
    MakeCurrent(*user);
    return RememberedLogin::LoggedIn;
}

void TUserAccounts::Register(const QString &name, const QString &password)
{
    data::Query &insert = Statements.NewUser;
    insert.setParam("USERNAME", name);
    insert.setParam("PASS", crypto::hashPassword(password));
    // Only OWNER is given, as 0; the password is stored as its hash.
    insert.setParam("OWNER", 0);
    insert.execute();
}

QStringList TUserAccounts::UserNames()
{
    data::DataSet &users = Statements.Users;
    users.close();
    users.open();
    QStringList names;
    for (users.first(); !users.eof(); users.next())
        names.append(users.field("USERNAME").toString());
    // The dataset is left on its first row rather than past the end.
    users.first();
    return names;
}

void TUserAccounts::BecomeGuest()
{
    // A default TUser has id 0, an empty name and both rights 0.
    MakeCurrent(TUser{});
}

void TUserAccounts::MakeCurrent(const TUser &user)
{
    App->CurrentUserId = user.Id;
    App->CurrentUserName = user.Name;
    App->CurrentUserOwner = user.Owner;
    App->CurrentUserCanEdit = user.CanEdit;
}
