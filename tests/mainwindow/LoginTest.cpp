// Logging in, remembering a login, registering and the users window, driven through the main
// window: passwords live only as hashes, a remembered login only as a token whose hash the user's
// row keeps, and rights never carry over from one library to another.
#include "MainWindowFixture.h"

#include "core/UserAccounts.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DataGrid.h"
#include "support/ModalScript.h"
#include "support/SqlTestHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using Kind = testsupport::ScriptedPrompter::Kind;

class LoginTest : public MainWindowTest
{
protected:
    // Plays the login dialog: the name, the password, "Remember", Ok.
    void expectLogin(const QString &name, const QString &password, bool remember = false)
    {
        dialogs.expect("frmLogin", [=](QWidget *dialog) {
            dialog->findChild<QComboBox *>("edtUser")->setCurrentText(name);
            dialog->findChild<QLineEdit *>("edtPass")->setText(password);
            dialog->findChild<QCheckBox *>("chDefault")->setChecked(remember);
            dialog->findChild<QPushButton *>("suiButton1")->click();
        });
    }

    void logInThroughToolbar(const QString &name, const QString &password, bool remember = false)
    {
        expectLogin(name, password, remember);
        window->Command("ToolButton10")->trigger();
    }

    QVariant userField(const QString &name, const QString &field)
    {
        return scalar(DMLibrary->DataBaseMain, "SELECT " + field + " FROM USERS WHERE USERNAME = :N", {{"N", name}});
    }

    void setSetting(const QString &key, const QString &value)
    {
        text::IniFile ini(homePath("tomestack.ini"));
        ini.writeString("Common", key, value);
        ASSERT_TRUE(ini.save());
    }

    testsupport::ModalScript dialogs;
};

TEST_F(LoginTest, ARegisteredUserIsStoredAsAHashAndLogsInOnlyWithHisPassword)
{
    start();
    EXPECT_EQ(window->windowTitle(), "Shelvista-[Guest]");
    dialogs.expect("frmLogin", [](QWidget *dialog) { dialog->findChild<QPushButton *>("suiURLLabel1")->click(); });
    dialogs.expect("frmNewUser", [](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edtUser")->setText("reader");
        dialog->findChild<QLineEdit *>("edtPass")->setText("s3cret");
        dialog->findChild<QLineEdit *>("edtPass1")->setText("s3cre");
        auto *ok = dialog->findChild<QPushButton *>("suiButton1");
        ok->click(); // the repetition differs: the dialog stays
        dialog->findChild<QLineEdit *>("edtPass1")->setText("s3cret");
        ok->click();
    });
    dialogs.expect("frmLogin", [](QWidget *dialog) {
        // The new user is offered, and nobody is logged in by registering.
        EXPECT_GE(dialog->findChild<QComboBox *>("edtUser")->findText("reader"), 0);
        EXPECT_EQ(App->CurrentUserId, 0);
        dialog->findChild<QPushButton *>("suiButton2")->click();
    });
    window->Command("ToolButton10")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{"Passwords do not coincide"});
    EXPECT_EQ(prompter.texts(Kind::Information), QStringList{"You are registered as reader. Now you can enter in library"});

    const QString hash = userField("reader", "PASS").toString();
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_TRUE(crypto::verifyPassword(hash, "s3cret"));
    EXPECT_EQ(userField("reader", "OWNER").toInt(), 0);
    EXPECT_FALSE(userField("reader", "CANEDIT").isValid());

    logInThroughToolbar("reader", "wrong");
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"You are not registered"});
    EXPECT_EQ(App->CurrentUserId, 0);
    EXPECT_EQ(window->windowTitle(), "Shelvista-[Guest]");

    logInThroughToolbar("reader", "s3cret");
    EXPECT_EQ(window->windowTitle(), "Shelvista-[reader]");
    EXPECT_EQ(App->CurrentUserName, "reader");
    EXPECT_EQ(App->CurrentUserOwner, 0);
    EXPECT_EQ(App->CurrentUserCanEdit, 0);

    // A wrong password for a user who is logged in keeps him.
    logInThroughToolbar("owner", "not empty");
    EXPECT_EQ(App->CurrentUserName, "reader");
    EXPECT_EQ(window->windowTitle(), "Shelvista-[reader]");

    // Nothing stops a second user of the same name: each row's own password is tried, and the
    // rights are those of the row that matched.
    const int firstReader = App->CurrentUserId;
    UserAccounts->Register("reader", "other");
    runSql(DMLibrary->DataBaseMain, "UPDATE USERS SET CANEDIT = 1 WHERE USERNAME = 'reader' AND USERID <> :FIRST",
           {{"FIRST", firstReader}});
    logInThroughToolbar("reader", "other");
    EXPECT_NE(App->CurrentUserId, firstReader);
    EXPECT_EQ(App->CurrentUserCanEdit, 1);
    logInThroughToolbar("reader", "s3cret");
    EXPECT_EQ(App->CurrentUserId, firstReader);
    EXPECT_EQ(App->CurrentUserCanEdit, 0);

    // No password was ever kept by the program outside the hash.
    EXPECT_FALSE(setting("Common", "DefaultPassword").contains("s3cret"));
}

TEST_F(LoginTest, AfterAFailedLoginTheDialogOpensAtTheUserName)
{
    start();
    dialogs.expect("frmLogin", [](QWidget *dialog) {
        dialog->findChild<QComboBox *>("edtUser")->setCurrentText("nobody");
        auto *password = dialog->findChild<QLineEdit *>("edtPass");
        password->setFocus();
        password->setText("wrong");
        dialog->findChild<QPushButton *>("suiButton1")->click();
    });
    dialogs.expect("frmLogin", [](QWidget *dialog) {
        auto *user = dialog->findChild<QComboBox *>("edtUser");
        QWidget *focus = dialog->focusWidget();
        EXPECT_TRUE(focus == user || focus == user->lineEdit()) << (focus ? focus->objectName().toStdString() : "none");
        EXPECT_EQ(user->lineEdit()->selectedText(), "nobody");
        EXPECT_TRUE(dialog->findChild<QLineEdit *>("edtPass")->text().isEmpty());
        dialog->findChild<QPushButton *>("suiButton2")->click();
    });
    window->Command("ToolButton10")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{"You are not registered"});
    window->Command("ToolButton10")->trigger();
    EXPECT_EQ(App->CurrentUserId, 0);
}

TEST_F(LoginTest, RememberKeepsATokenNotThePasswordAndTheNextStartLogsInWithIt)
{
    start();
    UserAccounts->Register("reader", "s3cret");
    logInThroughToolbar("reader", "s3cret", true);
    ASSERT_EQ(App->CurrentUserName, "reader");

    QFile ini(homePath("tomestack.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret"));
    EXPECT_EQ(ini.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QString token = setting("Common", "DefaultPassword");
    EXPECT_EQ(setting("Common", "DefaultUser"), "reader");
    EXPECT_EQ(token.size(), 64);
    EXPECT_EQ(userField("reader", "TOKEN").toString(), crypto::tokenHash(token));
    const int readerId = App->CurrentUserId;

    stop();
    start();
    EXPECT_EQ(App->CurrentUserId, readerId);
    EXPECT_EQ(window->windowTitle(), "Shelvista-[reader]");
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(DMLibrary->qBooks.param("userid").toInt(), readerId);

    // Remembering again makes the former token worthless.
    logInThroughToolbar("reader", "s3cret", true);
    EXPECT_NE(setting("Common", "DefaultPassword"), token);
    EXPECT_FALSE(UserAccounts->CheckToken("reader", token));
}

TEST_F(LoginTest, ARememberedLoginWithoutItsTokenStartsAsGuestAndSaysSo)
{
    start();
    UserAccounts->Register("reader", "s3cret");
    logInThroughToolbar("reader", "s3cret", true);
    const QString oldToken = setting("Common", "DefaultPassword");
    logInThroughToolbar("reader", "s3cret", true);
    stop();

    // An old token, a password where the token belongs (as older settings files kept it), none.
    const QString refusals[] = {oldToken, "s3cret", ""};
    for (const QString &stored : refusals) {
        setSetting("DefaultPassword", stored);
        start();
        EXPECT_EQ(App->CurrentUserId, 0) << stored.toStdString();
        EXPECT_EQ(window->windowTitle(), "Shelvista-[Guest]");
        stop();
    }
    // Each start told it once.
    EXPECT_EQ(prompter.texts(Kind::Error),
              QStringList(std::size(refusals), "User  reader not registered in library"));
}

TEST_F(LoginTest, OnlyAnOwnerGetsTheUsersWindowWhichShowsNoPasswordAndChangesRights)
{
    start();
    UserAccounts->Register("reader", "s3cret");

    // A guest is offered the login; a user without the right is refused.
    prompter.answerConfirm(true);
    expectLogin("reader", "s3cret");
    window->Command("Users1")->trigger();
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{"You have not access rights to this operation"});

    logInThroughToolbar("owner", "");
    ASSERT_EQ(App->CurrentUserOwner, 1);
    EXPECT_EQ(window->windowTitle(), "Shelvista-[owner]");
    dialogs.expect("frmUsers", [](QWidget *dialog) {
        auto *grid = dialog->findChild<ui::DataGrid *>("DBGridEh1");
        data::DataSetModel *model = grid->dataSetModel();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                EXPECT_FALSE(model->data(model->index(row, column)).toString().startsWith("$argon2"));
        ASSERT_TRUE(DMLibrary->qUsers.locate("USERNAME", "reader"));
        // Name and password are edited in place; the password is typed masked, never shown.
        const int row = DMLibrary->qUsers.recNo() - 1;
        const QModelIndex name = model->index(row, 3);
        const QModelIndex password = model->index(row, 4);
        EXPECT_FALSE(model->flags(model->index(row, 2)) & Qt::ItemIsEditable);
        std::unique_ptr<QWidget> editor(grid->itemDelegateForIndex(password)->createEditor(grid->viewport(), {}, password));
        auto *line = qobject_cast<QLineEdit *>(editor.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(model->setData(password, "n3w"));
        EXPECT_TRUE(model->setData(password, "")); // an editor left empty keeps it
        EXPECT_TRUE(model->setData(name, "reader2"));
        EXPECT_FALSE(model->data(password, Qt::DisplayRole).isValid());
        EXPECT_FALSE(model->data(password, Qt::EditRole).isValid());
        dialog->findChild<QAction *>("CustomItem1")->trigger();
        dialog->findChild<QAction *>("Setowner1_old")->trigger();
        dialog->findChild<QAction *>("Setowner1_old")->trigger();
        dialog->close();
    });
    window->Command("Users1")->trigger();
    EXPECT_EQ(userField("reader2", "CANEDIT").toInt(), 1);
    EXPECT_EQ(userField("reader2", "OWNER").toInt(), 0);
    const QString hash = userField("reader2", "PASS").toString();
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_TRUE(crypto::verifyPassword(hash, "n3w"));

    dialogs.expect("frmUsers", [](QWidget *dialog) {
        ASSERT_TRUE(DMLibrary->qUsers.locate("USERNAME", "reader2"));
        dialog->findChild<QAction *>("ToolButton2")->trigger();
        dialog->findChild<QAction *>("ToolButton4")->trigger();
    });
    window->Command("Users1")->trigger();
    EXPECT_FALSE(userField("reader2", "USERID").isValid());
    EXPECT_EQ(prompter.texts(Kind::Error), QStringList{});
}

TEST_F(LoginTest, AnotherLibraryMakesTheUserGuestThenTriesTheRememberedLogin)
{
    start();
    UserAccounts->Register("reader", "s3cret");
    logInThroughToolbar("owner", "", true);
    const QString first = App->DataBaseFile;
    const QString second = homePath("second.fdb");
    ASSERT_TRUE(QFile::copy(templateLibraryPath(), second));

    // The same library opened again (after an import, say) keeps whoever is logged in.
    logInThroughToolbar("reader", "s3cret");
    window->ReopenLibrary();
    EXPECT_EQ(App->CurrentUserName, "reader");

    // The other library has its own "owner", without the token: the guest stays, told nothing.
    App->DataBaseFile = second;
    window->ReopenLibrary();
    ASSERT_TRUE(DMLibrary->DataBaseMain.isConnected());
    EXPECT_EQ(App->CurrentUserId, 0);
    EXPECT_EQ(App->CurrentUserOwner, 0);
    EXPECT_EQ(window->windowTitle(), "Shelvista-[Guest]");
    EXPECT_EQ(DMLibrary->qBooks.param("userid").toInt(), 0);

    // Back in the first library the remembered owner logs in again; the lists that show his marks
    // follow him even while a page without a list (news not asked for yet) is in front.
    window->PageMain->setCurrentWidget(window->TeTabSheet5);
    ASSERT_FALSE(DMLibrary->qNews.isOpen());
    App->DataBaseFile = first;
    window->ReopenLibrary();
    EXPECT_EQ(App->CurrentUserName, "owner");
    EXPECT_EQ(App->CurrentUserOwner, 1);
    EXPECT_EQ(window->windowTitle(), "Shelvista-[owner]");
    EXPECT_EQ(DMLibrary->qBooks.param("userid").toInt(), App->CurrentUserId);
    EXPECT_TRUE(prompter.texts(Kind::Error).isEmpty());
}

} // namespace
