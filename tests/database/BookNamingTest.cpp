/*
 * Tests the text helpers used for book files and duplicate detection. TBaseWork::MakeBookFileName
 * builds a folder and file name from author, title, sequence and number. TBaseWork::Translit turns
 * Cyrillic into Latin letters, and KeepKeyChars filters a text down to key characters.
 * MakeDuplicateKey joins a title and sorted authors into one key. Most tests run a table of cases
 * and compare each result whole.
 */
#include "database/UBaseWork.h"

#include <gtest/gtest.h>

namespace {

// One naming case: the inputs to MakeBookFileName and the folder and file name expected back.
struct NamingCase {
    const char *what;
    QString lastName, firstName, title, sequence, seqNumber, extension, nameMode;
    bool translit;
    QString folder, fileName;
};

TEST(MakeBookFileName, BuildsFolderAndFileNameFromAuthorTitleAndSequence)
{
    const QString last = QStringLiteral(u"Иванов"), first = QStringLiteral(u"Иван");
    const QString title = QStringLiteral(u"Война и мир"), saga = QStringLiteral(u"Эпопея");
    const QString folder = QStringLiteral(u"иванов_иван");
    // Names are lower-cased, blanks and punctuation become underscores, and the trimmed sequence
    // goes in brackets. A dash and the number follow only when the number, after leading blanks,
    // is a whole integer: " 007" gives 7 and "+2" gives 2, while "1a" and "1 " give none. A blank
    // sequence drops the brackets. Only "FNLN" exactly puts the first name first, an empty first
    // name leaves its underscore, and the extension is lower-cased.
    const NamingCase cases[] = {
        {"worked example", last, first, title, saga, "1", ".zip", "LNFN", false, folder,
         QStringLiteral(u"иванов_иван_война_и_мир(эпопея-1).zip")},
        {"worked example in Latin", last, first, title, saga, "1", ".zip", "LNFN", true,
         "ivanov_ivan", "ivanov_ivan_voina_i_mir(epopeya-1).zip"},
        {"no sequence", last, first, title, "", "1", ".zip", "LNFN", false, folder,
         QStringLiteral(u"иванов_иван_война_и_мир.zip")},
        {"number no integer", last, first, title, saga, "1a", ".zip", "LNFN", false, folder,
         QStringLiteral(u"иванов_иван_война_и_мир(эпопея).zip")},
        {"blank after the digits", last, first, title, saga, "1 ", ".zip", "LNFN", false, folder,
         QStringLiteral(u"иванов_иван_война_и_мир(эпопея).zip")},
        {"empty number", last, first, title, saga, "", ".zip", "LNFN", false, folder,
         QStringLiteral(u"иванов_иван_война_и_мир(эпопея).zip")},
        {"leading zeros and blanks", last, first, title, QStringLiteral(u" Эпопея "), " 007",
         ".fb2", "LNFN", false, folder, QStringLiteral(u"иванов_иван_война_и_мир(эпопея-7).fb2")},
        {"blank sequence with a number", last, first, title, "  ", "3", ".zip", "LNFN", false,
         folder, QStringLiteral(u"иванов_иван_война_и_мир.zip")},
        {"sequence name sanitised", last, first, title, QStringLiteral(u"Мир: том"), "+2", ".zip",
         "LNFN", false, folder, QStringLiteral(u"иванов_иван_война_и_мир(мир__том-2).zip")},
        {"first name first", last, first, title, "", "", ".zip", "FNLN", false,
         QStringLiteral(u"иван_иванов"), QStringLiteral(u"иван_иванов_война_и_мир.zip")},
        {"small fnln is another mode", last, first, title, "", "", ".zip", "fnln", false, folder,
         QStringLiteral(u"иванов_иван_война_и_мир.zip")},
        {"empty first name", last, "", title, "", "", ".zip", "LNFN", false,
         QStringLiteral(u"иванов_"), QStringLiteral(u"иванов__война_и_мир.zip")},
        {"capitals and extension in small letters", QStringLiteral(u"ЩУКИН"), "Ivan", "Book",
         "", "", ".FB2", "", true, "chshukin_ivan", "chshukin_ivan_book.fb2"},
    };
    for (const NamingCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The nickname argument is fixed and appears in none of the expected names.
        const TBaseWork::BookFileName name = TBaseWork::MakeBookFileName(
            c.lastName, c.firstName, "nick", c.title, c.sequence, c.seqNumber, c.extension,
            c.nameMode, c.translit);
        EXPECT_EQ(name.Folder, c.folder);
        EXPECT_EQ(name.FileName, c.fileName);
    }
}

// A title or sequence of any length names a file that the file system takes: the name is cut at
// its end, before the extension, to 200 bytes at most (Cyrillic letters take two, and Щ in Latin
// letters four characters).
TEST(MakeBookFileName, ANameTooLongForAFileIsCutBeforeItsExtension)
{
    // 33000 letters are far past the limit, so every case here must be cut.
    const QString huge(33000, QChar(u'ж'));
    const struct {
        const char *what;
        QString lastName, title, sequence;
        bool translit;
        QString folder, start;
    } cases[] = {
        {"long title", "Petrov", huge, "", false, "petrov_ivan", QStringLiteral(u"petrov_ivan_жжж")},
        {"long sequence", "Petrov", "Dune", huge, false, "petrov_ivan", QStringLiteral(u"petrov_ivan_dune(жжж")},
        {"long title in Latin", "Petrov", QString(33000, QChar(u'щ')), "", true, "petrov_ivan",
         "petrov_ivan_chshchsh"},
        {"long author in Latin", QString(60, QChar(u'Щ')), "Dune", "Saga", true,
         QString(60, u'x').replace("x", "chsh") + "_ivan", "chshchsh"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TBaseWork::BookFileName name =
            TBaseWork::MakeBookFileName(c.lastName, "Ivan", "", c.title, c.sequence, "1", ".FB2", "LNFN", c.translit);
        // The folder is cut to 200 characters: 60 Щ in Latin give 240 letters before the cut.
        EXPECT_EQ(name.Folder, c.folder.left(200));
        EXPECT_TRUE(name.FileName.startsWith(c.start)) << name.FileName.toStdString();
        EXPECT_TRUE(name.FileName.endsWith(".fb2")) << name.FileName.toStdString();
        EXPECT_LE(name.FileName.toUtf8().size(), 200);
        EXPECT_GT(name.FileName.toUtf8().size(), 195) << "no more is cut than must be";
    }
}

TEST(Translit, FollowsTheTableAndLeavesEverythingElse)
{
    const QString capitals = QStringLiteral(u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    // Ъ and Ь give nothing and Щ gives CHSH, so the Latin text is longer than the Cyrillic.
    const QString latin = "ABVGDEYOZHZIIKLMNOPRSTUFKHTSCHSHCHSHYEYUYA";
    EXPECT_EQ(TBaseWork::Translit(capitals), latin);
    EXPECT_EQ(TBaseWork::Translit(capitals.toLower()), latin.toLower());
    // Case follows the letter, so Щ gives CHSH; Latin letters, digits, punctuation and letters
    // outside the table, such as Ў, Є and і, pass unchanged.
    EXPECT_EQ(TBaseWork::Translit(QStringLiteral(u"Щука, Объём: abc 123!? ЎЄі")),
              QStringLiteral(u"CHSHuka, Obyom: abc 123!? ЎЄі"));
}

TEST(KeepKeyChars, KeepsDigitsAndCapitalsAndReadsYoAsYe)
{
    // Only digits and capital letters, Latin or Cyrillic, are kept, and capital Ё becomes Е; small
    // ё is dropped like the other small letters.
    EXPECT_EQ(KeepKeyChars(QStringLiteral(u"Abc Ёж-9ЯЁё.Z_z")), QStringLiteral(u"AЕ9ЯЕZ"));
    EXPECT_EQ(KeepKeyChars(""), "");
}

TEST(MakeDuplicateKey, DependsOnTitleAndAuthorsNotOnTheirSpellingOrOrder)
{
    QStringList authors = {QStringLiteral(u"ТОЛСТОЙЛЕВ"), QStringLiteral(u"ПУШКИНАЛЕКСАНДР")};
    QStringList reversed = {authors[1], authors[0]};

    const QString key = TBaseWork::MakeDuplicateKey(authors, QStringLiteral(u"Война и мир"));

    // The upper-cased, filtered title comes first, then the sorted author entries.
    EXPECT_EQ(key, QStringLiteral(u"ВОЙНАИМИРПУШКИНАЛЕКСАНДРТОЛСТОЙЛЕВ"));
    // MakeDuplicateKey sorts the list it is given in place.
    EXPECT_EQ(authors, QStringList({QStringLiteral(u"ПУШКИНАЛЕКСАНДР"), QStringLiteral(u"ТОЛСТОЙЛЕВ")}))
        << "the caller's list is sorted";
    // Reversed authors and a title with other case, blanks and punctuation give the same key.
    EXPECT_EQ(TBaseWork::MakeDuplicateKey(reversed, QStringLiteral(u"  война, и МИР! ")), key);
}

TEST(MakeDuplicateKey, SortsWithoutRegardToCaseAndKeepsOnlyKeyCharacters)
{
    QStringList authors = {"b", "C", "a"};
    // The entries are sorted regardless of case into a, b, C, but are not upper-cased, so only C
    // survives the filter, while the title is upper-cased to TITLE.
    EXPECT_EQ(TBaseWork::MakeDuplicateKey(authors, "Title"), "TITLEC")
        << "small letters of the entries are dropped";
    EXPECT_EQ(authors, QStringList({"a", "b", "C"}));

    QStringList none;
    // With no authors the key is the title alone, with Ё read as Е.
    EXPECT_EQ(TBaseWork::MakeDuplicateKey(none, QStringLiteral(u"Ёлка 2")),
              QStringLiteral(u"ЕЛКА2"));
}

} // namespace
