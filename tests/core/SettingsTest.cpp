/*
 * Tests TApp's settings in tomestack.ini in the fixture home. They cover the defaults and folders
 * of a first start, the keys SaveSettings writes and their sections, fallbacks for unreadable
 * values, survival of keys TApp does not know, and how the interface language is chosen from the
 * locale and the shipped files. A test that builds TApp more than once deletes App between builds.
 */
#include "support/AppFixture.h"

#include "platform/text/IniFile.h"

#include <QFileInfo>
#include <QLocale>

using SettingsTest = AppFixture;

TEST_F(SettingsTest, FirstStartTakesEveryDefaultAndCreatesTheWorkingFolders)
{
    TApp &app = makeApp();
    // Every default path below derives from ExeDir, which is the fixture home with a trailing
    // slash.
    const QString exe = QDir(home.path()).absolutePath() + "/";
    EXPECT_EQ(app.ExeDir, exe);
    EXPECT_EQ(app.IniFileName, exe + "tomestack.ini");
    EXPECT_EQ(app.LayoutIniFileName, exe + "fb2props.ini");
    EXPECT_EQ(app.LibraryRoot, exe + "Library/");
    EXPECT_EQ(app.DataBaseFile, exe + "Library/library.fdb");
    EXPECT_EQ(app.TmpFolder, exe + "Library/tmp");
    EXPECT_EQ(app.BadFolder, exe + "Library/Bad");
    EXPECT_EQ(app.Sources, exe + "Library/Sources");
    EXPECT_EQ(app.Duplicate, exe + "Library/Dupes");
    EXPECT_EQ(app.LibraryTmpFolder, exe + "Library/tmp");
    EXPECT_EQ(app.CEFolder, "/My Documents/");
    EXPECT_EQ(app.NameMode, "LNFN");
    EXPECT_EQ(app.Language, QString("Русский.lng"));
    EXPECT_EQ(app.Font, "Arial");
    // No reader is named: the default reader or the desktop opens the books.
    EXPECT_EQ(app.Reader, "");
    EXPECT_EQ(app.ReadedColor, 32768);
    EXPECT_EQ(app.UserBookAction, 1);
    EXPECT_EQ(app.Style, 2);
    EXPECT_TRUE(app.ConfirmExit);
    EXPECT_FALSE(app.EmptyTmpFolder);
    EXPECT_EQ(app.DBUser, "SYSDBA");
    EXPECT_EQ(app.CurrentUserId, 0);
    // Loading also creates every working folder, not just the names.
    for (const QString &folder : {app.BadFolder, app.TmpFolder, app.Sources, app.Duplicate, app.LibraryRoot})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(SettingsTest, SaveWritesEveryKeyThatLoadReadsBack)
{
    makeApp().SaveSettings();
    const text::IniFile ini(homePath("tomestack.ini"));
    // Keys are compared as ordered lists, so SaveSettings must write exactly these keys in this
    // order.
    const QStringList common = {"CEFolder", "PalmFolder", "ReadedColor", "ConfirmExit", "UserBookAction",
                                "DefaultUser", "DefaultPassword", "WorkMode", "MountPoint",
                                "NotShowReadedBooks", "Translit", "FromFile", "Style", "StyleFile",
                                "LibraryRoot", "DataBaseFile", "Language", "Reader", "Font",
                                "EmptyTmpFolder", "DBUser", "DBPassword"};
    const QStringList scanner = {"NameMode", "BadFolder", "TmpFolder", "NoFB2Folder", "Sources", "Duplicate"};
    EXPECT_EQ(ini.keys("Common"), common);
    EXPECT_EQ(ini.keys("Scanner"), scanner);
    // NoFB2Folder is written even when empty, as an empty value rather than an absent key.
    EXPECT_EQ(ini.readString("Scanner", "NoFB2Folder", "unset"), "");
    EXPECT_EQ(ini.readString("Common", "ConfirmExit"), "1");
    // The file carries the database password, so it is the owner's alone.
    EXPECT_EQ(QFileInfo(homePath("tomestack.ini")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    delete App;
    App = new TApp;
    App->ReadedColor = 1; // proves the next load reads the file rather than keeping the object
    App->LoadSettings();
    EXPECT_EQ(App->ReadedColor, 32768);
    EXPECT_EQ(App->Language, QString("Русский.lng"));
}

TEST_F(SettingsTest, FolderDefaultsFollowTheLibraryRootAsWritten)
{
    const QString root = homePath("Lib");
    writeFile("tomestack.ini", ("[Common]\nLibraryRoot=" + root + "\n").toUtf8());
    TApp &app = makeApp();
    // Joined without a separator, as the folders of old settings files were formed.
    EXPECT_EQ(app.BadFolder, root + "Bad");
    EXPECT_EQ(app.TmpFolder, root + "tmp");
    // The database file follows the same plain concatenation.
    EXPECT_EQ(app.DataBaseFile, root + "library.fdb");
    EXPECT_TRUE(QFileInfo(root + "Dupes").isDir());
}

TEST_F(SettingsTest, GarbageValuesFallBackToTheirDefaultsAndUnknownKeysSurvive)
{
    // Unreadable or empty numbers fall back to defaults. Mine, LastFolder and IncludeSubfolders
    // are unknown keys that must survive the save.
    writeFile("tomestack.ini", "[Common]\nReadedColor=green\nUserBookAction=\nConfirmExit=yes\nStyle=7\n"
                               "Mine=kept\n[Scanner]\nLastFolder=/books\nIncludeSubfolders=1\n");
    TApp &app = makeApp();
    EXPECT_EQ(app.ReadedColor, 32768);
    EXPECT_EQ(app.UserBookAction, 1);
    EXPECT_TRUE(app.ConfirmExit);
    // 7 parses as an integer, so it is kept as read.
    EXPECT_EQ(app.Style, 7);
    app.SaveSettings();
    const text::IniFile ini(homePath("tomestack.ini"));
    EXPECT_EQ(ini.readString("Common", "Mine"), "kept");
    EXPECT_EQ(ini.readString("Scanner", "LastFolder"), "/books");
    // The save writes the fallback value, not the unreadable text it replaced.
    EXPECT_EQ(ini.readInteger("Common", "ReadedColor", 0), 32768);
}

TEST(TAppPaths, AddTrailingBackslashAddsOneSeparator)
{
    // A path already ending in the separator is left unchanged, so the call can be repeated
    // safely.
    EXPECT_EQ(TApp::AddTrailingBackslash("/books"), "/books/");
    EXPECT_EQ(TApp::AddTrailingBackslash("/books/"), "/books/");
}

// The first start speaks the system's language when a language file is shipped for it, and
// Russian otherwise; a language once chosen stays whatever the system's.
TEST_F(SettingsTest, AFirstStartTakesTheSystemsLanguageWhenAFileIsShippedForIt)
{
    writeFile("Language/English.lng", "[DynamicStrings]\nGuest=Guest\n");
    writeFile("Language/Русский.lng", "[DynamicStrings]\nGuest=Гость\n");
    struct Case
    {
        const char *locale;
        QString language;
    };
    const Case cases[] = {
        {"en_GB", "English.lng"},
        {"en_US", "English.lng"},
        {"ru_RU", QString("Русский.lng")},
        {"de_DE", QString("Русский.lng")},
        {"C", QString("Русский.lng")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // Each locale gets a fresh App with no Language in the ini. de_DE and C have no shipped
        // file, so they fall back to Russian.
        QLocale::setDefault(QLocale(c.locale));
        EXPECT_EQ(makeApp().Language, c.language);
        delete App;
        App = nullptr;
    }

    // Once Language is in the ini, an English locale no longer changes it.
    writeFile("tomestack.ini", QString("[Common]\nLanguage=Русский.lng\n").toUtf8());
    QLocale::setDefault(QLocale("en_US"));
    EXPECT_EQ(makeApp().Language, QString("Русский.lng"));
    // The default locale is restored so that later tests do not inherit en_US.
    QLocale::setDefault(QLocale::system());
}

TEST(LanguageFileFor, TakesTheFirstInterfaceLanguageThatHasAFileByItsEnglishOrItsOwnName)
{
    const QStringList files = {"English.lng", QString("Русский.lng"), "Deutsch.txt"};
    // The first listed language with a file wins. de-DE has none, so ru-RU matches Русский.lng
    // before en-US is reached.
    EXPECT_EQ(LanguageFileFor({"de-DE", "ru-RU", "en-US"}, files), QString("Русский.lng"));
    // A script-tagged tag still resolves to English.
    EXPECT_EQ(LanguageFileFor({"en-Latn-GB", "en-GB"}, files), "English.lng");
    // Nothing matching gives an empty name; the same holds for "C" and for an empty file list.
    EXPECT_EQ(LanguageFileFor({"de-DE", "de"}, files), "");
    EXPECT_EQ(LanguageFileFor({"C"}, files), "");
    EXPECT_EQ(LanguageFileFor({"en-US"}, {}), "");
}
