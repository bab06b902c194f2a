/*
 * Starts the main window with a plugins folder holding one loadable sample plug-in and one file
 * that is not a library, then checks the Additional menu and the warning that names the bad file.
 * A second suite builds the error text from a file name and an error code alone.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QMenu>

using Kind = testsupport::ScriptedPrompter::Kind;

TEST_F(MainWindowTest, PluginCommandsFillAdditionalAndABadFileIsReportedWithItsReason)
{
    writeFile("plugins/broken.so", "not a library");
    ASSERT_TRUE(QFile::copy(SAMPLE_PLUGINS_DIR "/sample_normal.so", homePath("plugins/sample.so")));
    writeFile("Language/English.lng", "[DynamicStrings]\nSecond command=Translated\nAuthors=Authors\n");
    writeFile("tomestack.ini", "[Common]\nConfirmExit=0\nLanguage=English.lng\n");

    TFrmMain &main = start();
    QStringList captions;
    for (QAction *item : main.miAdditional->actions())
        captions << item->text();
    // A plug-in's captions stand as the plug-in wrote them, in its order.
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8("Первая команда"), "Second command"}));
    // The bad file does not stop loading: the good plug-in's commands are already in the menu, and
    // the warning gives the full path and the loader's reason.
    EXPECT_EQ(prompter.texts(Kind::Warning),
              QStringList{"An Error Occured in " + homePath("plugins/broken.so") +
                          "!\n\rThe error is: Cannot open the plugin."});

    main.miAdditional->actions().first()->trigger(); // runs the plug-in's own handler
    EXPECT_TRUE(main.close());
    // Closing the window takes the plug-in commands out of the Additional menu again.
    EXPECT_TRUE(main.miAdditional->actions().isEmpty());
}

using PluginErrorText = AppFixture;

TEST_F(PluginErrorText, CodesWithoutAReasonLeaveTheSecondLineEmpty)
{
    makeApp();
    // Code 6 has no reason, so nothing stands between "The error is: " and the full stop, while
    // code 5 puts its reason there.
    EXPECT_EQ(TFrmMain::PluginErrorText("x.so", 6), "An Error Occured in x.so!\n\rThe error is: .");
    EXPECT_EQ(TFrmMain::PluginErrorText("x.so", 5), "An Error Occured in x.so!\n\rThe error is: Incorrect Plugin Version.");
}
