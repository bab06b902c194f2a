/*
 * Holds the global application context. The constructor decides the folders, shows the splash and
 * loads tomestack.ini, and SaveSettings writes the keys back. StartUp runs the steps the main
 * window supplies, in a fixed order around layout, language and font. Two static helpers read the
 * font and the skin from the settings file before any TApp exists, so the windows are created with
 * them.
 */
#include "core/UApp.h"

#include "core/ProgramFolders.h"
#include "core/UErrLog.h"
#include "core/UFrmLogo.h"
#include "core/UStatus.h"
#include "core/Uerrmess.h"
#include "platform/text/IniFile.h"
#include "platform/ui/GridFindDialog.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Skins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QLabel>
#include <QLocale>

// Null while no context exists; the end of the run tests it before closing the window.
TApp *App = nullptr;

namespace {

const QString Common = QStringLiteral("Common");
const QString Scanner = QStringLiteral("Scanner");

// The file name of the outside reader that a new installation starts books with.
const QString DefaultReaderName = QStringLiteral("fbreader");

// The layout file, fb2props.ini, is put in the same folder as this file.
const QString SettingsFileName = QStringLiteral("tomestack.ini");

QString readFont(const text::IniFile &ini)
{
    return ini.readString(Common, "Font", "Arial");
}

// The skin settings: the skin file and whether it is taken, and the built-in entry otherwise.
struct SkinSettings
{
    bool fromFile = false;
    QString file;
    // 2 is the built-in entry taken when the file has no Style key.
    int style = 2;
};

SkinSettings readSkin(const text::IniFile &ini)
{
    return {ini.readBool(Common, "FromFile", false), ini.readString(Common, "StyleFile", ""),
            ini.readInteger(Common, "Style", 2)};
}

} // namespace

QString programFolder()
{
    return programFolders().data;
}

TApp::TApp()
{
    // ExeDir is the writable data folder, which need not be the executable's folder; the settings
    // file lies in it.
    const ProgramFolders folders = programFolders();
    ExeDir = folders.data;
    SharedDir = folders.shared;
    IniFileName = ExeDir + SettingsFileName;
    FrmLogo = new TFrmLogo;
    frmerrmess = new Tfrmerrmess;
    // The splash is shown before the settings load, so that ShowStatus during start-up writes on
    // it.
    FrmLogo->show();
    LoadSettings();
}

TApp::~TApp()
{
    // The callback set in StartUp captures this; it is cleared so the dialog cannot call into a
    // destroyed context.
    ui::GridFindDialog::SetContentTexts({});
    if (FreeServices)
        FreeServices();
    delete ErrLog;
    ErrLog = nullptr;
}

QString TApp::AddTrailingBackslash(const QString &path)
{
    // Only '/' is tested; an empty path becomes "/".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString TApp::DefaultReader() const
{
    // With data folder "/home/u/.local/share/shelvista/", this is
    // "/home/u/.local/share/shelvista/fbreader".
    return ExeDir + DefaultReaderName;
}

QString TApp::DefaultLanguage() const
{
    const QStringList shipped =
        QDir(SharedDir + QStringLiteral("Language/")).entryList({QStringLiteral("*.lng")}, QDir::Files);
    const QString system = LanguageFileFor(QLocale().uiLanguages(), shipped);
    // Also taken when the Language folder is missing or lists no .lng files.
    return system.isEmpty() ? QStringLiteral("Русский.lng") : system;
}

void TApp::LoadSettings()
{
    // The folder of the settings file, with a separator added, plus the layout file's name.
    LayoutIniFileName =
        AddTrailingBackslash(QFileInfo(IniFileName).absolutePath()) + QStringLiteral("fb2props.ini");

    text::IniFile ini(IniFileName);
    CEFolder = ini.readString(Common, "CEFolder", "/My Documents/");
    PalmFolder = ini.readString(Common, "PalmFolder", AddTrailingBackslash(QDir::homePath()));
    ReadedColor = ini.readInteger(Common, "ReadedColor", 0x8000);
    UserBookAction = ini.readInteger(Common, "UserBookAction", 1);
    ConfirmExit = ini.readBool(Common, "ConfirmExit", true);
    DefaultUser = ini.readString(Common, "DefaultUser", "");
    DefaultPassword = ini.readString(Common, "DefaultPassword", "");
    WorkMode = ini.readInteger(Common, "WorkMode", 0);
    MountPoint = ini.readString(Common, "MountPoint", "");
    const SkinSettings skin = readSkin(ini);
    Style = skin.style;
    FromFile = skin.fromFile;
    StyleFile = skin.file;
    NotShowReadedBooks = ini.readBool(Common, "NotShowReadedBooks", false);
    Translit = ini.readBool(Common, "Translit", false);
    // LibraryRoot must be read before the keys below, whose defaults are built from it.
    LibraryRoot = ini.readString(Common, "LibraryRoot", ExeDir + "Library/");
    Font = readFont(ini);
    // The defaults below follow the library root just read, joined without a separator.
    DataBaseFile = ini.readString(Common, "DataBaseFile", LibraryRoot + "library.fdb");
    // The default argument is evaluated every time, so Language/ is listed even when the key is
    // set.
    Language = ini.readString(Common, "Language", DefaultLanguage());
    NameMode = ini.readString(Scanner, "NameMode", "LNFN");
    BadFolder = ini.readString(Scanner, "BadFolder", LibraryRoot + "Bad");
    TmpFolder = ini.readString(Scanner, "TmpFolder", LibraryRoot + "tmp");
    Sources = ini.readString(Scanner, "Sources", LibraryRoot + "Sources");
    Duplicate = ini.readString(Scanner, "Duplicate", LibraryRoot + "Dupes");
    Reader = ini.readString(Common, "Reader", "");
    EmptyTmpFolder = ini.readBool(Common, "EmptyTmpFolder", false);
    DBUser = ini.readString(Common, "DBUser", "SYSDBA");
    DBPassword = ini.readString(Common, "DBPassword", "vintorulp");

    // Not read from the file: always LibraryRoot plus "tmp", so it equals TmpFolder's default.
    LibraryTmpFolder = LibraryRoot + "tmp";

    // An empty folder setting is left alone rather than turned into the current folder.
    for (const QString &folder : {BadFolder, TmpFolder, Sources, Duplicate, LibraryTmpFolder, LibraryRoot})
        if (!folder.isEmpty())
            QDir().mkpath(folder);
}

void TApp::SaveSettings() const
{
    text::IniFile ini(IniFileName);
    ini.writeString(Common, "CEFolder", CEFolder);
    ini.writeString(Common, "PalmFolder", PalmFolder);
    ini.writeInteger(Common, "ReadedColor", ReadedColor);
    ini.writeBool(Common, "ConfirmExit", ConfirmExit);
    ini.writeInteger(Common, "UserBookAction", UserBookAction);
    ini.writeString(Common, "DefaultUser", DefaultUser);
    ini.writeString(Common, "DefaultPassword", DefaultPassword);
    ini.writeInteger(Common, "WorkMode", WorkMode);
    ini.writeString(Common, "MountPoint", MountPoint);
    ini.writeBool(Common, "NotShowReadedBooks", NotShowReadedBooks);
    ini.writeBool(Common, "Translit", Translit);
    ini.writeBool(Common, "FromFile", FromFile);
    ini.writeInteger(Common, "Style", Style);
    ini.writeString(Common, "StyleFile", StyleFile);
    ini.writeString(Common, "LibraryRoot", LibraryRoot);
    ini.writeString(Common, "DataBaseFile", DataBaseFile);
    ini.writeString(Common, "Language", Language);
    ini.writeString(Scanner, "NameMode", NameMode);
    ini.writeString(Scanner, "BadFolder", BadFolder);
    ini.writeString(Scanner, "TmpFolder", TmpFolder);
    ini.writeString(Scanner, "NoFB2Folder", NoFB2Folder);
    ini.writeString(Scanner, "Sources", Sources);
    ini.writeString(Scanner, "Duplicate", Duplicate);
    ini.writeString(Common, "Reader", Reader);
    ini.writeString(Common, "Font", Font);
    ini.writeBool(Common, "EmptyTmpFolder", EmptyTmpFolder);
    ini.writeString(Common, "DBUser", DBUser);
    ini.writeString(Common, "DBPassword", DBPassword);
    // The file holds the database password: only its owner may read it.
    ini.setFileMode(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ini.save())
        ui::prompter().error(Translate("The settings cannot be saved:") + QLatin1Char(' ') + ini.errorString());
}

void TApp::ApplyFontOfSettings()
{
    // Reads the file on its own because no context exists yet; programFolders also creates the
    // data folder.
    UseFontFamily(readFont(text::IniFile(programFolders().data + SettingsFileName)));
}

void TApp::ApplySkinStyleOfSettings()
{
    const SkinSettings skin = readSkin(text::IniFile(programFolders().data + SettingsFileName));
    // An empty path makes applySkinStyle use the built-in entry.
    ui::applySkinStyle(skin.fromFile ? skin.file : QString(), skin.style);
}

bool TApp::ApplySkin() const
{
    // Skin files are looked up under the shared folder's skins subfolder.
    return ui::applySkin(FromFile ? StyleFile : QString(), Style, SharedDir + QStringLiteral("skins"));
}

void TApp::StartUp(StartUpSteps steps)
{
    // Kept for later: addBooks runs from AddBooks, and freeServices from the destructor.
    FreeServices = std::move(steps.freeServices);
    AddBooksStep = std::move(steps.addBooks);
    // Languages load first so that ApplyLanguage, after the windows and their layout exist, can
    // translate them.
    LoadLanguages(steps.languageMenu);
    ui::GridFindDialog::SetContentTexts([this](QWidget *dialog) { TranslateNewContent(dialog); });
    ErrLog = new TErrLog;
    if (steps.createDialogs)
        steps.createDialogs();
    if (steps.createUserInterface)
        steps.createUserInterface();
    RestoreLayout();
    ApplyLanguage();
    ApplyFont();
    ShowStatus("Connecting to database");
    if (steps.openLibrary)
        steps.openLibrary();
    // Saved only after the library opens, so the values used so far, defaults included, are
    // written to the file.
    SaveSettings();
    if (steps.showFirstPage)
        steps.showFirstPage();
    // Once FrmLogo is null, ShowStatus writes on the status window instead.
    FrmLogo->close();
    delete FrmLogo;
    FrmLogo = nullptr;
}

void TApp::AddBooks()
{
    if (AddBooksStep)
        AddBooksStep();
}

void TApp::ShowStatus(const QString &text)
{
    // The splash is preferred; with neither window present, nothing is shown.
    QLabel *line = FrmLogo ? FrmLogo->LblLoadStatus : frmStatus ? frmStatus->LblLoadStatus : nullptr;
    if (!line)
        return;
    line->setText(Translate(text));
    // repaint paints at once, even while the caller's operation keeps the loop busy.
    line->window()->repaint();
    // Paint and other queued events run; clicks and keys wait until the operation is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
