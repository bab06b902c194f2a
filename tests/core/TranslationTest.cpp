/*
 * Tests the language handling on .lng files that SetUp writes into the test home. Translate looks
 * keys up in the current language. LoadLanguages builds a table with one column and one menu item
 * per file. ApplyLanguage relabels shown widgets when the language changes and finds each widget's
 * own key again on the way back. loadedApp sets the current language before loading, so each test
 * starts from a loaded table.
 */
#include "support/AppFixture.h"

#include "platform/text/Cp1251.h"

#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

class TranslationTest : public AppFixture
{
protected:
    void SetUp() override
    {
        writeFile("Language/English.lng", "[DynamicStrings]\n"
                                          "Connecting to database=Connecting to the library\n"
                                          "Authors=Authors\n"
                                          "Book=Book\n");
        // The Russian file is written in code page 1251, as the shipped language files may be.
        writeFile("Language/Русский.lng", text::toCp1251("[DynamicStrings]\n"
                                                        "Connecting to database=Подключение к базе\n"
                                                        "Authors=Авторы\n"
                                                        "Only in Russian=Только по-русски\n"));
        // This file has no DynamicStrings section, so it is listed as a language but gives no
        // keys.
        writeFile("Language/Empty.lng", "[Other]\nAuthors=nothing\n");
    }

    TApp &loadedApp(const QString &language)
    {
        TApp &app = makeApp();
        app.Language = language;
        // The fixture's menu receives one action per language file.
        app.LoadLanguages(&menu);
        return app;
    }

    QMenu menu;
};

} // namespace

TEST_F(TranslationTest, TranslateLooksUpTheTrimmedKeyInTheCurrentLanguage)
{
    const TApp &app = loadedApp("Русский.lng");
    // Blanks and tabs around the key are trimmed before lookup, but a key that is not found, or is
    // blank, comes back exactly as passed, blanks included.
    EXPECT_EQ(app.Translate("  Connecting to database \t"), QString("Подключение к базе"));
    EXPECT_EQ(app.Translate(" not a key "), " not a key ");
    EXPECT_EQ(app.Translate("   "), "   ");
    EXPECT_EQ(app.Translate("authors"), "authors"); // keys are case-sensitive
}

TEST_F(TranslationTest, AKeyTheLanguageLacksShowsAsItsEnglishKey)
{
    const TApp &app = loadedApp("English.lng");
    EXPECT_EQ(app.Translate("Only in Russian"), "Only in Russian");
    // Rows are the union of keys across files: Connecting to database, Authors and Book from
    // English plus Only in Russian make 4, and Empty.lng adds none.
    EXPECT_EQ(app.Translations.rowCount(), 4);
    // A language named in the settings but not installed shows the keys too.
    App->Language = "Klingon.lng";
    EXPECT_EQ(app.Translate("Authors"), "Authors");
}

TEST_F(TranslationTest, EveryLanguageFileGetsAMenuItemAndAColumn)
{
    const TApp &app = loadedApp("English.lng");
    // Languages are sorted by file name, and the menu captions below are those names without the
    // .lng extension.
    EXPECT_EQ(app.Translations.languages(), QStringList({"Empty.lng", "English.lng", "Русский.lng"}));
    QStringList captions;
    for (QAction *item : menu.actions())
        captions << item->text();
    EXPECT_EQ(captions, QStringList({"Empty", "English", "Русский"}));
}

TEST_F(TranslationTest, AnUnreadableLanguageFileIsSkippedWithAWarning)
{
    // A link to a path that does not exist gives a language file that is found but cannot be read.
    ASSERT_TRUE(QFile::link(homePath("Language/nowhere"), homePath("Language/Broken.lng")));
    const TApp &app = loadedApp("English.lng");
    EXPECT_FALSE(app.Translations.hasLanguage("Broken.lng"));
    // Exactly one warning is raised, and it names the file; the other languages still load and
    // translate.
    ASSERT_EQ(prompter.texts(testsupport::ScriptedPrompter::Kind::Warning).size(), 1);
    EXPECT_TRUE(prompter.texts(testsupport::ScriptedPrompter::Kind::Warning)[0].contains("Broken.lng"));
    EXPECT_EQ(app.Translate("Authors"), "Authors");
}

TEST_F(TranslationTest, ApplyLanguageRelabelsWhatTheShownLanguageSays)
{
    TApp &app = loadedApp("English.lng");
    QWidget window;
    window.setWindowTitle("Book");
    auto *known = new QLabel("Authors", &window);
    auto *unknown = new QLabel("Authors of the month", &window);
    auto *grid = new QTableView(&window);
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({" ", "Authors"});
    grid->setModel(&model);
    window.show();

    // ShownLanguage records the language the widgets now show, which the switches below start
    // from.
    app.ApplyLanguage();
    EXPECT_EQ(app.ShownLanguage, "English.lng");

    app.Language = "Русский.lng";
    app.ApplyLanguage();
    EXPECT_EQ(known->text(), QString("Авторы"));
    // Only a text that is a whole key changes; a label that merely contains a key keeps its text.
    EXPECT_EQ(unknown->text(), "Authors of the month");
    // Header sections are relabelled as well, and a blank header, which is no key, is left alone.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), " ");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString("Авторы"));
    // "Book" has no Russian text: it is shown as its key and still found on the way back.
    EXPECT_EQ(window.windowTitle(), "Book");

    app.Language = "English.lng";
    app.ApplyLanguage();
    EXPECT_EQ(known->text(), "Authors");
    EXPECT_EQ(window.windowTitle(), "Book");
}

TEST_F(TranslationTest, MessageBoxButtonsSpeakTheProgramsLanguage)
{
    writeFile("Language/Русский.lng", "[DynamicStrings]\nYes=Да\nNo=Нет\n");
    TApp &app = loadedApp("Русский.lng");
    QMessageBox russian(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Standard message box buttons take their texts from the current language's Yes and No keys.
    EXPECT_EQ(russian.button(QMessageBox::Yes)->text(), QString("Да"));
    EXPECT_EQ(russian.button(QMessageBox::No)->text(), QString("Нет"));
    // A text the language lacks stays as Qt has it.
    EXPECT_EQ(russian.button(QMessageBox::Cancel)->text(), "Cancel");

    app.Language = "English.lng";
    QMessageBox english(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
    // The English file has no Yes key, so Qt's own text, with its mnemonic ampersand, is shown.
    EXPECT_EQ(english.button(QMessageBox::Yes)->text(), "&Yes");
}

TEST_F(TranslationTest, TwoKeysSharingATranslationGetTheirOwnCaptionsBack)
{
    // Both files are rewritten so that Edit and Change share one Russian text, yet the switch back
    // to English must still tell them apart.
    writeFile("Language/English.lng", "[DynamicStrings]\nEdit=Edit\nChange=Change\nVoting=Voting\n");
    writeFile("Language/Русский.lng", text::toCp1251("[DynamicStrings]\n"
                                                    "Edit=Изменить\nChange=Изменить\nVoting=Оценка\n"));
    TApp &app = loadedApp("English.lng");
    QWidget window;
    window.setWindowTitle("Change");
    auto *edit = new QPushButton("Edit", &window);
    auto *change = new QPushButton("Change", &window);
    auto *item = new QAction("Change", &window);
    window.addAction(item);
    // A count shown as data keeps its text, but its tooltip is a caption.
    auto *count = new QLabel("Change", &window);
    // The untranslated property keeps this label's text as it is, while its tooltip is still
    // relabelled.
    count->setProperty("untranslated", true);
    count->setToolTip("Voting");
    window.show();
    app.ApplyLanguage();

    app.Language = "Русский.lng";
    app.ApplyLanguage();
    EXPECT_EQ(edit->text(), QString("Изменить"));
    EXPECT_EQ(change->text(), QString("Изменить"));
    EXPECT_EQ(count->text(), "Change");
    EXPECT_EQ(count->toolTip(), QString("Оценка"));

    app.Language = "English.lng";
    app.ApplyLanguage();
    EXPECT_EQ(edit->text(), "Edit");
    EXPECT_EQ(change->text(), "Change");
    // Actions and window titles get their own key back, just as buttons do.
    EXPECT_EQ(item->text(), "Change");
    EXPECT_EQ(window.windowTitle(), "Change");
    EXPECT_EQ(count->toolTip(), "Voting");

    // A caption the program replaced since is looked up from its new text.
    app.Language = "Русский.lng";
    app.ApplyLanguage();
    // The program sets a new text while Russian is shown, and the next switch to English finds the
    // key Voting from that text.
    edit->setText(QString("Оценка"));
    app.Language = "English.lng";
    app.ApplyLanguage();
    EXPECT_EQ(edit->text(), "Voting");
}

TEST_F(TranslationTest, AStartWithOnlyAHomeOfItsOwnFindsTheShippedLanguages)
{
    // The home holds the writable files only; the languages lie beside the program.
    qunsetenv("SHELVISTA_SHARED");
    TApp &app = loadedApp("English.lng");
    QStringList captions;
    for (QAction *item : menu.actions())
        captions << item->text();
    EXPECT_TRUE(captions.contains("English")) << captions.join(", ").toStdString();
    EXPECT_TRUE(captions.contains(QString("Русский"))) << captions.join(", ").toStdString();
    EXPECT_FALSE(captions.contains("Empty"));
    // The settings file is still the one in the home.
    EXPECT_EQ(app.IniFileName, homePath("tomestack.ini"));
}
