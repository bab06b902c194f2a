/*
 * Checks the ini reader and writer against files in UTF-8, in UTF-8 with a byte-order mark and in
 * code page 1251, with LF, CR LF and CR line ends. Reading finds sections and keys without regard
 * to case and trims values, with one pair of quotes protecting spaces. Writing changes values in
 * place and appends new keys and sections. Save keeps the file's comments, order, encoding and
 * line end, switches to UTF-8 when a value does not fit code page 1251, applies a chosen file
 * mode, and leaves the old file alone when it fails.
 */
#include "platform/text/Cp1251.h"
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;
using text::IniFile;

// Gives the permission bits of a file, or -1 when stat fails, so a test can compare them with
// 0600.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

enum class Encoding { Utf8, Utf8Bom, Cp1251 };

// The bytes of a text written with "\n" line ends, as a file in the given encoding and line end.
QByteArray fileBytes(QString content, Encoding encoding, const char *eol)
{
    // Line ends are replaced before encoding, so every encoding holds the same line ends.
    content.replace(u'\n', QString::fromLatin1(eol));
    switch (encoding) {
    case Encoding::Utf8: return content.toUtf8();
    case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + content.toUtf8();
    case Encoding::Cp1251: return text::toCp1251(content);
    }
    // Not reached for any of the three encodings; it gives the function a return on every path.
    return {};
}

struct FileVariant
{
    const char *name;
    Encoding encoding;
    const char *eol;
    const char *savedEol; // a file read with CR alone is written back with LF
};

// The same content runs through every variant. Files read with CR alone are expected back with LF,
// as savedEol says.
const FileVariant kVariants[] = {
    {"UTF-8, LF", Encoding::Utf8, "\n", "\n"},
    {"UTF-8 with BOM, CR LF", Encoding::Utf8Bom, "\r\n", "\r\n"},
    {"cp1251, CR LF", Encoding::Cp1251, "\r\n", "\r\n"},
    {"cp1251, CR", Encoding::Cp1251, "\r", "\n"},
};

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    void put(const QByteArray &bytes, const QString &name = QStringLiteral("test.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // As a std::string, so that a failure shows a readable line diff.
    std::string bytesOf(const QString &name = QStringLiteral("test.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir;
};

// Spaces around keys and values are trimmed, and a value in one pair of quotes keeps its inner
// spaces without the quotes. An unclosed quote stays in the value. Comment lines and lines without
// '=' are not keys. The first '=' splits the line, so any later '=' stays in the value. A
// bracketed section name is trimmed.
TEST_F(IniFileTest, ReadsLikeTheWindowsProfileFunctionsInEveryEncodingAndLineEnd)
{
    const QString content = QStringLiteral(u"; Настройки Shelvista\n"
                                           u"[Common]\n"
                                           u"  Language = Русский.lng  \n"
                                           u"Font=\"  Arial \"\n"
                                           u"Empty=\n"
                                           u"Half=\"abc\n"
                                           u";Commented=1\n"
                                           u"a line without equals\n"
                                           u"Путь=C:\\Книги\\=x\n"
                                           u" [ Scanner ] \n"
                                           u"NameMode=LNFN");
    for (const FileVariant &v : kVariants) {
        SCOPED_TRACE(v.name);
        put(fileBytes(content, v.encoding, v.eol));
        // The file is read in the constructor, and every check below only reads.
        const IniFile ini(path());

        EXPECT_EQ(ini.sections(), QStringList({"Common", "Scanner"}));
        // Keys keep their written case and file order. The commented line and the line without '='
        // are not listed.
        EXPECT_EQ(ini.keys("COMMON"), QStringList({"Language", "Font", "Empty", "Half", u"Путь"_s}));
        EXPECT_EQ(ini.readString("common", "LANGUAGE"), u"Русский.lng"_s);
        EXPECT_EQ(ini.readString("Common", "font"), "  Arial ");
        EXPECT_EQ(ini.readString("Common", "Empty", "default"), "");
        EXPECT_EQ(ini.readString("Common", "Half"), "\"abc");
        // Lookup without regard to case also folds Cyrillic letters.
        EXPECT_EQ(ini.readString("Common", u"пУТЬ"_s), u"C:\\Книги\\=x"_s);
        EXPECT_EQ(ini.readString("Common", "Missing", "default"), "default");
        EXPECT_EQ(ini.readString("Nowhere", "Language", "default"), "default");
        EXPECT_EQ(ini.readString("scanner", "NameMode"), "LNFN");
        EXPECT_TRUE(ini.hasKey("Common", "Empty"));
        EXPECT_FALSE(ini.hasKey("Common", ";Commented"));
        EXPECT_FALSE(ini.hasKey("Common", "Missing"));
        EXPECT_TRUE(ini.hasSection("SCANNER"));
        EXPECT_FALSE(ini.hasSection("Nowhere"));
    }
}

TEST_F(IniFileTest, IntegersAndBooleansFallBackToTheDefaultOnGarbage)
{
    struct Case
    {
        const char *value;
        std::optional<int> number; // none: not an integer, the default applies
    };
    // Only a plain decimal integer within int range counts, and one pair of quotes is allowed
    // around it. A trailing letter, a fraction, hex, an empty value or 99999999999, which
    // overflows int, gives the default.
    const Case cases[] = {
        {"42", 42},          {"-3", -3},  {"0", 0},        {"\"5\"", 5},
        {"abc", {}},         {"12abc", {}}, {"", {}},      {"1.5", {}},
        {"99999999999", {}}, {"0x10", {}},
    };
    QString content = QStringLiteral("[S]\n");
    for (int i = 0; i < int(std::size(cases)); ++i)
        content += QStringLiteral("K%1= %2 \n").arg(i).arg(cases[i].value);
    put(content.toUtf8());
    const IniFile ini(path());

    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.value);
        const QString key = QStringLiteral("K%1").arg(i);
        if (c.number) {
            EXPECT_EQ(ini.readInteger("S", key, 7), *c.number);
            // readBool takes any nonzero integer as true and zero as false, and anything else
            // gives the default, which is why both defaults are tried.
            EXPECT_EQ(ini.readBool("S", key, false), *c.number != 0);
            EXPECT_EQ(ini.readBool("S", key, true), *c.number != 0);
        } else {
            EXPECT_EQ(ini.readInteger("S", key, 7), 7);
            EXPECT_FALSE(ini.readBool("S", key, false));
            EXPECT_TRUE(ini.readBool("S", key, true));
        }
    }
    EXPECT_EQ(ini.readInteger("S", "Missing", -1), -1);
    EXPECT_TRUE(ini.readBool("S", "Missing", true));
}

// Language changes in place, and ReadedColor is appended after the last line of Common, before the
// blank line. Alpha changes in place, and Scanner is added at the end after a blank line. The
// comments and the unknown key stay where they were.
TEST_F(IniFileTest, SaveKeepsOrderCommentsUnknownKeysEncodingAndLineEnds)
{
    const QString before = QStringLiteral(u"; Настройки Shelvista\n"
                                          u"[Common]\n"
                                          u"Language=English.lng\n"
                                          u"Unknown=keep me\n"
                                          u"; a note\n"
                                          u"Font=Arial\n"
                                          u"\n"
                                          u"[Plugins]\n"
                                          u"Alpha=1\n");
    const QString after = QStringLiteral(u"; Настройки Shelvista\n"
                                         u"[Common]\n"
                                         u"Language=Русский.lng\n"
                                         u"Unknown=keep me\n"
                                         u"; a note\n"
                                         u"Font=Arial\n"
                                         u"ReadedColor=32768\n"
                                         u"\n"
                                         u"[Plugins]\n"
                                         u"Alpha=0\n"
                                         u"\n"
                                         u"[Scanner]\n"
                                         u"IncludeSubfolders=1\n");
    for (const FileVariant &v : kVariants) {
        SCOPED_TRACE(v.name);
        put(fileBytes(before, v.encoding, v.eol));
        IniFile ini(path());
        // Written as LANGUAGE in common, the existing line keeps its own spelling, Language, in
        // the saved file.
        ini.writeString("common", "LANGUAGE", u"Русский.lng"_s);
        ini.writeInteger("Common", "ReadedColor", 32768);
        ini.writeBool("Plugins", "Alpha", false);
        ini.writeBool("Scanner", "IncludeSubfolders", true);
        ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
        // The saved bytes must keep the read file's encoding and byte-order mark, with the line
        // end given by savedEol.
        EXPECT_EQ(bytesOf(), fileBytes(after, v.encoding, v.savedEol).toStdString());
    }
}

// A value outside code page 1251 makes save write the whole file in UTF-8, the earlier Cyrillic
// line included, and a later read takes it as UTF-8.
TEST_F(IniFileTest, AValueOutsideCp1251IsSavedInUtf8RatherThanLost)
{
    put(text::toCp1251(QStringLiteral(u"[Common]\r\nЯзык=Русский\r\n")));
    IniFile ini(path());
    ini.writeString("Common", "LastFolder", u"/книги/日本"_s);
    ASSERT_TRUE(ini.save());
    // No byte-order mark is added, and the file's CR LF line ends are kept.
    EXPECT_EQ(bytesOf(), QStringLiteral(u"[Common]\r\nЯзык=Русский\r\nLastFolder=/книги/日本\r\n").toUtf8().toStdString());

    const IniFile reread(path());
    EXPECT_EQ(reread.readString("Common", u"язык"_s), u"Русский"_s);
    EXPECT_EQ(reread.readString("Common", "LastFolder"), u"/книги/日本"_s);
}

TEST_F(IniFileTest, ACp1251FileEndingInItsOnlyLetterStaysCp1251)
{
    // "Я" is 0xDF, which UTF-8 would take for the start of a sequence that the end cuts off.
    put("[Common]\r\nLetter=\xDF");
    // Save writes back in code page 1251 with the file's CR LF. The new key goes after the last
    // line, which gets the line end it lacked.
    IniFile ini(path());
    EXPECT_EQ(ini.readString("Common", "Letter"), u"Я"_s);
    ini.writeInteger("Common", "Count", 1);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(bytesOf(), "[Common]\r\nLetter=\xDF\r\nCount=1\r\n");
}

TEST_F(IniFileTest, RepeatedKeysAreAllListedAndTheFirstIsRead)
{
    // Language files may repeat a key; a repeated section is shadowed by the first one.
    put(QStringLiteral(u"[DynamicStrings]\n"
                       u"Yes=Да\n"
                       u"Connecting to database = Подключение к базе = данных\n"
                       u"yes=Ага\n"
                       u"[dynamicstrings]\n"
                       u"No=Нет\n")
            .toUtf8());
    IniFile ini(path());
    using Entries = std::vector<std::pair<QString, QString>>;
    // sectionValues lists every entry of the first section in order, the repeated yes included.
    // The later [dynamicstrings] is ignored, so No is never found.
    EXPECT_EQ(ini.sectionValues("DYNAMICSTRINGS"),
              (Entries{{"Yes", u"Да"_s},
                       {"Connecting to database", u"Подключение к базе = данных"_s},
                       {"yes", u"Ага"_s}}));
    EXPECT_EQ(ini.keys("DynamicStrings"), QStringList({"Yes", "Connecting to database", "yes"}));
    EXPECT_EQ(ini.sections(), QStringList({"DynamicStrings"}));
    EXPECT_EQ(ini.readString("DynamicStrings", "YES"), u"Да"_s);
    EXPECT_FALSE(ini.hasKey("DynamicStrings", "No"));
    EXPECT_TRUE(ini.sectionValues("Missing").empty());

    // Writing a repeated key changes only its first entry, and the third keeps its value.
    ini.writeString("DynamicStrings", "YES", u"Конечно"_s);
    EXPECT_EQ(ini.sectionValues("DynamicStrings")[0].second, u"Конечно"_s);
    EXPECT_EQ(ini.sectionValues("DynamicStrings")[2].second, u"Ага"_s);
}

// A missing file reads as empty and every read gives its default. Save creates the file in UTF-8
// with LF, a blank line between sections and the mode set through setFileMode. Hidden files are
// listed, so no other file may be left beside it.
TEST_F(IniFileTest, AMissingFileReadsEmptyAndSaveCreatesItInUtf8WithTheFileMode)
{
    IniFile ini(path("tomestack.ini"));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString("Common", "DataBaseFile", "library.fdb"), "library.fdb");
    EXPECT_EQ(ini.readInteger("Common", "Style", 2), 2);

    ini.setFileMode(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.writeString("Common", "DBPassword", u"пароль"_s);
    // An empty value is written as the key followed by '=' and nothing more.
    ini.writeString("Scanner", "NoFB2Folder", "");
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    EXPECT_EQ(bytesOf("tomestack.ini"),
              QStringLiteral(u"[Common]\nDBPassword=пароль\n\n[Scanner]\nNoFB2Folder=\n").toUtf8().toStdString());
    EXPECT_EQ(modeOf(path("tomestack.ini")), 0600);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tomestack.ini"});
}

// The mode also replaces the permissions of a file that already exists: 0644 becomes 0600.
TEST_F(IniFileTest, TheFileModeAlsoAppliesToARewrittenFile)
{
    put("[Common]\nDefaultUser=owner\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    IniFile ini(path());
    ini.setFileMode(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.writeString("Common", "DefaultUser", "reader");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(modeOf(path()), 0600);
}

TEST_F(IniFileTest, ValuesThatReadingWouldChangeComeBackAsWritten)
{
    // Read back from a plain line, each of these values would change through trimming or quote
    // removal. writeString must therefore write them so that reading gives them back unchanged.
    const QString values[] = {"  padded  ", "\"quoted\"", "", "\"", "tab\tinside", "a=b;c", "\u00A0nbsp\u00A0"};
    IniFile ini(path());
    for (int i = 0; i < int(std::size(values)); ++i)
        ini.writeString("Values", QStringLiteral("V%1").arg(i), values[i]);
    ASSERT_TRUE(ini.save());

    const IniFile reread(path());
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(reread.readString("Values", QStringLiteral("V%1").arg(i), "missing"), values[i])
            << values[i].toStdString();
}

TEST_F(IniFileTest, WritesThatALineCannotHoldAreRefused)
{
    struct Case
    {
        const char *section;
        const char *key;
        const char *value;
    };
    // Each of these is refused with std::invalid_argument: a key with '=', an empty key, a key
    // with a leading space, a key starting with ';' or '[', a line break in a key or a value, a
    // section with ']' and an empty section.
    const Case cases[] = {
        {"Common", "a=b", "x"},   {"Common", "", "x"},       {"Common", " Key", "x"},
        {"Common", ";Key", "x"},  {"Common", "[Key]", "x"},  {"Common", "Key", "x\n[Other]\nKey=y"},
        {"Common", "Key", "x\r"}, {"Com]mon", "Key", "x"},   {"", "Key", "x"},
        {"Common", "Ke\ny", "x"},
    };
    IniFile ini(path());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key + " / " + c.value);
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), std::invalid_argument);
    }
    // No refused write adds a section.
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST_F(IniFileTest, AFailedSaveReportsItAndLeavesTheOldFileAlone)
{
    // A file in a missing folder fails to save, and the error text names the folder.
    IniFile inMissingFolder(path("no-such-folder/tomestack.ini"));
    inMissingFolder.writeString("Common", "Font", "Arial");
    EXPECT_FALSE(inMissingFolder.save());
    EXPECT_TRUE(inMissingFolder.errorString().contains("no-such-folder"));

    // Something that exists but cannot be read as a file is not overwritten by an empty ini.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    // A folder in place of the file already gives an error when read, and save fails rather than
    // replace the folder.
    IniFile unreadable(path("folder.ini"));
    EXPECT_FALSE(unreadable.errorString().isEmpty());
    unreadable.writeString("Common", "Font", "Arial");
    EXPECT_FALSE(unreadable.save());
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
}

} // namespace
