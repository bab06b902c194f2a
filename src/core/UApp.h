#pragma once
// The application context: the program's paths, every setting of tomestack.ini, the current user
// and the translation table. One instance lives in the global App for the whole run.
#include "core/TranslationTable.h"

#include <QString>
#include <functional>

class QMenu;
class QWidget;

// The steps of start-up that belong to the windows and services above the core: the main window
// supplies them, TApp::StartUp runs them in their place in the start-up order.
struct StartUpSteps {
    QMenu *languageMenu = nullptr;
    std::function<void()> createDialogs;
    std::function<void()> createUserInterface;
    std::function<void()> openLibrary;
    std::function<void()> showFirstPage;
    // Shows the import tool modally; the import sits above the core.
    std::function<void()> addBooks;
    // Frees the services made by createUserInterface and openLibrary; run by the destructor.
    std::function<void()> freeServices;
};

class TApp
{
public:
    TApp();
    ~TApp();
    TApp(const TApp &) = delete;
    TApp &operator=(const TApp &) = delete;

    // --- settings and paths ------------------------------------------------------------------
    void LoadSettings();
    void SaveSettings() const;
    static QString AddTrailingBackslash(const QString &path);
    // The reader beside the program that opens books while no Reader is set.
    QString DefaultReader() const;
    // The language a new installation starts in: the language file shipped for the system's
    // language, else the Russian one.
    QString DefaultLanguage() const;

    // --- start-up ------------------------------------------------------------------------------
    // Makes the font family that the settings file names the application's, before the context
    // and its windows exist: the windows are made with it, and start-up's ApplyFont finds it in
    // place instead of passing a new font down through every widget.
    static void ApplyFontOfSettings();
    // Applies the widget style of the skin that the settings file names, before the context and
    // its windows exist: the windows are made in it, and ApplySkin, after start-up, finds it in
    // place instead of styling every window anew. A skin's style sheet waits for ApplySkin.
    static void ApplySkinStyleOfSettings();
    // Applies the skin of the settings (StyleFile when FromFile, else the built-in entry Style);
    // the skin in place is left as it is. False when StyleFile is taken but cannot be read: the
    // built-in entry is applied then.
    bool ApplySkin() const;
    void StartUp(StartUpSteps steps);
    // Shows the import tool modally and returns when it closes; nothing before start-up.
    void AddBooks();

    // --- window layout -----------------------------------------------------------------------
    // Writes the layout of the main window and the cover window to the layout file
    // (LayoutIniFileName); run when the main window closes, before the settings are saved.
    void SaveLayout() const;
    // Gives those windows the layout of the file; a missing or damaged value leaves the window's
    // own. Run by StartUp once every window exists, before the windows are translated.
    void RestoreLayout();

    // --- texts ---------------------------------------------------------------------------------
    // Fills the translation table from Language/*.lng and adds one item per language to the menu
    // (which may be null when no menu exists, as in tests).
    void LoadLanguages(QMenu *miLanguage);
    // The text of the trimmed key in the current language; a text that is no key comes back as it is.
    QString Translate(const QString &text) const;
    // The key of a caption as the windows show it now (in ShownLanguage), or an empty string.
    QString CaptionKey(const QString &text) const;
    // Translates every window's captions, tooltips, titles and grid titles into Language, each
    // from the key it was shown for, and makes Language the shown one.
    void ApplyLanguage();
    // Translates the children of the window that were made after the windows were translated
    // (their texts are the keys) into Language.
    void TranslateNewContent(QWidget *window);
    // Gives every window, and the windows made later, the font family Font.
    void ApplyFont();

    // --- the current user ----------------------------------------------------------------------
    // Shows the login dialog; true when a user logged in. The main window's caption follows.
    bool Login();
    // "Shelvista-[user]", translated, with the translated "Guest" when nobody is logged in.
    QString MainCaption() const;
    // Puts MainCaption on the main window.
    void ShowCaption() const;

    // Shows a translated progress line on the splash, or on the status window once start-up is
    // over, and lets queued paint events run.
    void ShowStatus(const QString &text);

    QString ShownLanguage = QStringLiteral("Original");
    TranslationTable Translations;

    QString DefaultUser;
    // Not a password: the random token of the remembered login of DefaultUser (settings key
    // DefaultPassword), whose hash the user's row keeps.
    QString DefaultPassword;
    QString IniFileName;
    QString LayoutIniFileName;
    int WorkMode = 0;
    QString CEFolder;
    QString PalmFolder;
    int ReadedColor = 0x8000;
    QString MountPoint;
    bool NotShowReadedBooks = false;
    int UserBookAction = 1;
    int Style = 2;
    int CurrentUserCanEdit = 0;
    bool FromFile = false;
    QString CurrentUserName;
    bool ConfirmExit = true;
    int CurrentUserId = 0;
    QString StyleFile;
    bool Translit = false;
    QString Font;
    int CurrentUserOwner = 0;
    QString Language;
    QString LibraryRoot;
    QString DataBaseFile;
    // The writable program folder (settings, portal, default library, temporary files).
    QString ExeDir;
    // The folder of the shipped read-only files: Language/, skins/, plugins/.
    QString SharedDir;
    QString NameMode;
    QString BadFolder;
    QString TmpFolder;
    QString NoFB2Folder;
    QString Sources;
    QString Duplicate;
    // The reader program the user chose; empty: the default reader, or the desktop (ChooseReader).
    QString Reader;
    QString LibraryTmpFolder;
    bool EmptyTmpFolder = false;
    // The server account of library and portal connections; the embedded engine ignores it.
    QString DBUser;
    QString DBPassword;

private:
    // Makes the family that of the application's font, which the windows inherit.
    static void UseFontFamily(const QString &family);

    std::function<void()> FreeServices;
    std::function<void()> AddBooksStep;
};

extern TApp *App;

// The writable program folder (see ProgramFolders.h); always with a trailing separator.
QString programFolder();

// Of the language files named ("English.lng", "Русский.lng": a language's name in English or in
// itself, and ".lng"), the one for the first of the user's interface languages (as
// QLocale::uiLanguages gives them, "en-GB", "ru-RU") that has one; empty when none has.
QString LanguageFileFor(const QStringList &uiLanguages, const QStringList &files);
