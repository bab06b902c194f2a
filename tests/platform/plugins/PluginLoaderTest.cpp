/*
 * Checks the plug-in loader against builds of one sample plug-in, copied into a temporary folder
 * under chosen names. The fixture records every command the loader announces and every load error
 * it reports, through the loader's two callbacks. For a failing file it keeps only the file name,
 * so the tests can compare the records directly with the files they placed. Command handlers are
 * checked through the sample's exported click counter, read through a second library handle on the
 * same file.
 */
#include "platform/plugins/PluginLoader.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PluginLoaderTest : public ::testing::Test
{
protected:
    PluginLoaderTest()
    {
        // The callbacks are set in the constructor, so they are in place before any loadFolder
        // call.
        loader.OnNewAction = [this](const plugins::Command &command) { actions.push_back(command); };
        loader.OnLoadError = [this](const QString &file, plugins::LoadError code) {
            errors.emplace_back(QFileInfo(file).fileName(), code);
        };
    }

    // Puts a built variant of the sample plug-in into the plugins folder under a name.
    void place(const QString &variant, const QString &name)
    {
        // SAMPLE_PLUGINS_DIR is a compile definition naming the folder of built variants, each
        // named sample_<variant>.so.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SAMPLE_PLUGINS_DIR "/sample_") + variant + ".so",
                                folder.filePath(name)));
    }

    QTemporaryDir folder;
    plugins::PluginLoader loader;
    std::vector<plugins::Command> actions;
    std::vector<std::pair<QString, plugins::LoadError>> errors;
};

} // namespace

TEST_F(PluginLoaderTest, APluginsCommandsArriveInItsOrderAndRunItsHandlers)
{
    place("normal", "a.so");
    loader.loadFolder(folder.path());
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].caption, QString::fromUtf8("Первая команда"));
    EXPECT_EQ(actions[0].hint, "the first");
    EXPECT_EQ(actions[1].caption, "Second command");
    EXPECT_TRUE(errors.empty());

    // Running the second command twice counts two clicks for it and none for the first.
    actions[1].run();
    actions[1].run();
    // The same path is already loaded, so this handle reaches the counters that the handlers
    // changed.
    QLibrary library(folder.filePath("a.so"));
    auto clicks = reinterpret_cast<int (*)(int)>(library.resolve("sampleClicks"));
    ASSERT_NE(clicks, nullptr);
    EXPECT_EQ(clicks(0), 0);
    EXPECT_EQ(clicks(1), 2);
}

// A failure does not stop the rest of the folder. Errors arrive in file-name order, each with its
// own code.
TEST_F(PluginLoaderTest, EachFailureIsReportedWithItsCodeAndTheNextFileStillLoads)
{
    QFile text(folder.filePath("b_text.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library at all");
    text.close();
    place("no_export", "c_noexport.so");
    place("returns_null", "d_null.so");
    place("init_fails", "e_init.so");
    place("too_new", "f_new.so");
    place("declines", "g_declines.so");
    place("one_instance", "h_one.so");
    place("one_instance", "i_one_again.so");
    // The capital extension still counts as a shared object, so this file loads.
    place("small", "j_small.SO"); // the extension in capitals
    // A file with another extension is passed over without any error.
    place("normal", "k_other.dll"); // not a shared object's extension
    ASSERT_TRUE(QDir(folder.path()).mkpath("sub"));
    // The copy in sub is never reached, because subfolders are not searched.
    ASSERT_TRUE(QFile::copy(folder.filePath("h_one.so"), folder.filePath("sub/z.so")));

    loader.loadFolder(folder.path());
    const std::vector<std::pair<QString, plugins::LoadError>> expected = {
        {"b_text.so", plugins::CannotLoad},     {"c_noexport.so", plugins::NoRegistration},
        {"d_null.so", plugins::NoPlugin},       {"e_init.so", plugins::InitFailed},
        {"f_new.so", plugins::NewerVersion},    {"g_declines.so", plugins::Declined},
        {"i_one_again.so", plugins::TooManyInstances},
    };
    // h_one.so loads, but i_one_again.so, a second copy of the single-instance plug-in, is
    // refused.
    EXPECT_EQ(errors, expected);
    // h_one.so and the small plug-in loaded, two commands each.
    EXPECT_EQ(loader.loadedCount(), 2);
    EXPECT_EQ(actions.size(), 4u);
}

TEST_F(PluginLoaderTest, ASmallPluginIsRefusedWhenItsKindIsNotEnabledAndNoFolderIsNoError)
{
    place("small", "a.so");
    // With small plug-ins disabled, a plug-in that registers through the small entry point is
    // reported as KindNotEnabled.
    loader.smallEnabled = false;
    loader.loadFolder(folder.path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, plugins::KindNotEnabled);

    // A folder that does not exist adds no error.
    loader.loadFolder(folder.filePath("missing"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PluginLoaderTest, UnloadingForgetsEveryPlugin)
{
    place("normal", "a.so");
    loader.loadFolder(folder.path());
    EXPECT_EQ(loader.loadedCount(), 1);
    // After unloadAll the loader counts no plug-in.
    loader.unloadAll();
    EXPECT_EQ(loader.loadedCount(), 0);
}
