/*
 * Tests the rights gate, which takes a rule and decides from App's current user whether a command
 * may run, offering a guest a login first. The fixture makes the App and writes the user's id and
 * rights into it directly. SetGateLogin sets the login step that the gate runs once the offer is
 * confirmed, and the destructor clears it so it does not outlive the test. The prompter records
 * every warning and confirmation, and the tests count them.
 */
#include "mainwindow/RightsGate.h"

#include "support/AppFixture.h"

using Kind = testsupport::ScriptedPrompter::Kind;

class RightsGateTest : public AppFixture
{
protected:
    RightsGateTest()
    {
        makeApp();
    }
    ~RightsGateTest() override { SetGateLogin({}); }

    // Puts the id and rights straight into App with no dialog, so each case starts from exactly
    // these values.
    void logIn(int id, int owner, int canEdit)
    {
        App->CurrentUserId = id;
        App->CurrentUserOwner = owner;
        App->CurrentUserCanEdit = canEdit;
    }
};

TEST_F(RightsGateTest, EachRuleLetsThroughExactlyTheUsersItNames)
{
    struct Case {
        Right rule;
        int id, owner, canEdit, bookUserId;
        bool passes;
    };
    // Every row has a nonzero id, so no login is offered. bookUserId counts only for
    // OwnerOrBookUser, where a plain user passes on his own book (5 against 5) and an owner passes
    // on any book.
    const Case cases[] = {
        {Right::LoggedIn, 5, 0, 0, 0, true},
        {Right::Owner, 5, 0, 1, 0, false},
        {Right::Owner, 1, 1, 0, 0, true},
        {Right::OwnerOrCanEdit, 5, 0, 1, 0, true},
        {Right::OwnerOrCanEdit, 5, 0, 0, 0, false},
        {Right::OwnerOrBookUser, 5, 0, 0, 5, true},
        {Right::OwnerOrBookUser, 5, 0, 0, 6, false},
        {Right::OwnerOrBookUser, 1, 1, 0, 6, true},
    };
    for (const Case &c : cases) {
        logIn(c.id, c.owner, c.canEdit);
        EXPECT_EQ(PassRightsGate(c.rule, AfterLogin::GoOn, c.bookUserId), c.passes)
            << int(c.rule) << " user " << c.id;
    }
    // Only the failures were told, each with the rights warning.
    EXPECT_EQ(prompter.texts(Kind::Warning).size(), 3);
    EXPECT_TRUE(prompter.texts(Kind::Confirmation).isEmpty());
}

TEST_F(RightsGateTest, AGuestWhoDeclinesTheLoginIsToldNothingMore)
{
    prompter.answerConfirm(false);
    // With the offer declined, the gate returns false, and even WarnWhenCancelled adds no warning.
    EXPECT_FALSE(PassRightsGate(Right::LoggedIn, AfterLogin::WarnWhenCancelled));
    EXPECT_EQ(prompter.texts(Kind::Confirmation), QStringList{"You are not authorized. Wish you to login?"});
    EXPECT_TRUE(prompter.texts(Kind::Warning).isEmpty());
}

TEST_F(RightsGateTest, ACancelledLoginWarnsOnlyForTheCommandsThatSaySo)
{
    SetGateLogin([] { return false; });
    prompter.answerConfirm(true);
    // A login step that returns false counts as cancelled: GoOn stays silent, while
    // WarnWhenCancelled gives the rights warning.
    EXPECT_FALSE(PassRightsGate(Right::OwnerOrCanEdit, AfterLogin::GoOn));
    EXPECT_TRUE(prompter.texts(Kind::Warning).isEmpty());

    prompter.answerConfirm(true);
    EXPECT_FALSE(PassRightsGate(Right::OwnerOrCanEdit, AfterLogin::WarnWhenCancelled));
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{"You have not access rights to this operation"});
}

TEST_F(RightsGateTest, TheRuleIsAppliedToTheUserWhoJustLoggedIn)
{
    SetGateLogin([this] {
        logIn(3, 0, 1);
        return true;
    });
    prompter.answerConfirm(true);
    // The login step sets a user with CANEDIT, and the rule is judged on him, so it passes.
    EXPECT_TRUE(PassRightsGate(Right::OwnerOrCanEdit, AfterLogin::GoOn));
    // Resets to id 0 with no rights, so the second call offers the login again.
    logIn(0, 0, 0);
    SetGateLogin([this] {
        logIn(4, 0, 0);
        return true;
    });
    prompter.answerConfirm(true);
    // A successful login of a non-owner still fails the Owner rule, and only that failure brings a
    // warning.
    EXPECT_FALSE(PassRightsGate(Right::Owner, AfterLogin::GoOn));
    EXPECT_EQ(prompter.texts(Kind::Warning).size(), 1);
}
