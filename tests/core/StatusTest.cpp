#include "support/AppFixture.h"

#include "core/UStatus.h"
#include "core/UVerInfo.h"

#include <QCoreApplication>
#include <QLabel>

using StatusTest = AppFixture;

TEST_F(StatusTest, StatusTextsGoToTheSplashThenToTheStatusWindowTranslated)
{
    writeFile("Language/English.lng", "[DynamicStrings]\nConnecting to database=Connecting...\n");
    TApp &app = makeApp();
    app.Language = "English.lng";
    app.LoadLanguages(nullptr);

    ASSERT_NE(FrmLogo, nullptr);
    app.ShowStatus("Connecting to database");
    EXPECT_EQ(FrmLogo->LblLoadStatus->text(), "Connecting...");

    delete FrmLogo;
    FrmLogo = nullptr;
    {
        StatusWindowScope status;
        app.ShowStatus("Connecting to database");
        EXPECT_EQ(frmStatus->LblLoadStatus->text(), "Connecting...");
    }
    EXPECT_EQ(frmStatus, nullptr);
}

TEST_F(StatusTest, TheSplashShowsTheProgramVersion)
{
    makeApp();
    EXPECT_EQ(FrmLogo->lblVersion->text(), FrmLogo->verinfo.FileVersion + " RC2");
    EXPECT_FALSE(FrmLogo->verinfo.FileVersion.isEmpty());
    EXPECT_EQ(FrmLogo->verinfo.Comments, "n/a");
}

TEST(TgsFileVersionInfo, BuildIsTheTextAfterTheLastPoint)
{
    TgsFileVersionInfo info;
    info.FileVersion = "1.0.0.12";
    EXPECT_EQ(info.GetBuildOnly(), "12");
    info.FileVersion = "7";
    EXPECT_EQ(info.GetBuildOnly(), "7");
}

TEST(TgsFileVersionInfo, AMissingFileIsReported)
{
    TgsFileVersionInfo info;
    EXPECT_THROW(info.setFilename("/nonexistent/shelvista"), std::runtime_error);
}
