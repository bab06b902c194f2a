// What the reader takes from a description: every field of a full file, the encodings, and the
// rules for persons, sequences, dates, the cover and the names searched anywhere.
#include "Fb2Files.h"
#include "Printing.h"

#include "fb2/CoverDecoding.h"

#include <gtest/gtest.h>

namespace {

// The expectations spell out the contents of full-utf8.fb2 field by field. Authors keep their file
// order, while Translators and DocumentAuthors come back sorted, so a change to the reader's
// sorting shows up here.
TEST(BookRead, ReadsEveryFieldOfAFullDescriptionInTheDefaultNamespace)
{
    const auto book = parsedBook(fixturePath("full-utf8.fb2"));

    EXPECT_EQ(book->Status, Tbook::StatusParsed);
    EXPECT_TRUE(book->Parsed);
    EXPECT_EQ(book->LastError, "");
    EXPECT_EQ(book->ParseErrorReason, "");
    // person takes first, middle and last name, nickname, home page and email in that order, the
    // same order whose widths PersonRule checks.
    EXPECT_EQ(book->Authors,
              (QList<Person>{person("Лев", "Николаевич", "Толстой", "", "http://tolstoy.example/",
                                    "lev@example.org"),
                             // the first name is cut to its 20 characters; the author with no
                             // name part at all adds nothing
                             person("Maximilian-Alexander", "", "", "Max")}))
        << "authors keep file order";
    EXPECT_EQ(book->Genres, (QStringList{"sf_history", "prose_classic", "adventure"}));
    EXPECT_EQ(book->BookTitle, "Война и мир");
    EXPECT_EQ(book->Annotation, "First paragraph.\n    Second & last.");
    EXPECT_EQ(book->Keywords, "war, peace");
    EXPECT_EQ(book->DateValue, QDate(2003, 5, 1));
    EXPECT_EQ(book->DateText, "1 May 2003");
    EXPECT_EQ(book->Lang, "ru");
    EXPECT_EQ(book->SrcLang, "en");
    // Only a case-blind comparison puts "alpha" first: compared by code, "B" (0x42) is smaller
    // than "a" (0x61), so Beta would lead.
    EXPECT_EQ(book->Translators, (QList<Person>{person("", "", "alpha"), person("Bob", "", "Beta"),
                                               person("", "", "Gamma")}))
        << "sorted by last name without regard to case";
    EXPECT_EQ(book->SequenceName, "Epopee") << "title-info's sequence comes before publish-info's";
    EXPECT_EQ(book->SequenceNumber, "3");
    // The nickname-only "zeta" has an empty last name, and an empty string sorts ahead of "Adams".
    EXPECT_EQ(book->DocumentAuthors,
              (QList<Person>{person("", "", "", "zeta"), person("Ann", "", "Adams")}))
        << "an empty last name sorts first";
    EXPECT_EQ(book->ProgramUsed, "FictionBook Editor 2.4");
    EXPECT_EQ(book->DocDateValue, QDate(2007, 12, 31));
    EXPECT_EQ(book->DocDateText, "31.12.2007");
    EXPECT_EQ(book->SrcUrl, "http://lib.example/book");
    EXPECT_EQ(book->SrcOcr, "Scanned by somebody");
    EXPECT_EQ(book->DocumentId, "ABC-123");
    EXPECT_EQ(book->Version, "1.1");
    EXPECT_EQ(book->History, "1.1 typos mended");
    EXPECT_EQ(book->PublishBookName, "Война и мир. Том 1");
    EXPECT_EQ(book->Publisher, "Эксмо");
    EXPECT_EQ(book->City, "Москва");
    EXPECT_EQ(book->Year, "2003");
    EXPECT_EQ(book->Isbn, "5-04-000000-0");
    EXPECT_EQ(book->CustomInfo, "Custom text");
    EXPECT_EQ(book->CoverHref, "cover.jpg");
    // CoverData keeps the base64 text as written, inner line break included. The decode below must
    // skip that break: "/9j/4AAQ" gives 6 bytes and "SkZJRg==" gives 4, making the ten bytes
    // expected.
    EXPECT_EQ(book->CoverData, "/9j/4AAQ\nSkZJRg==") << "the later of two binaries with the id";
    EXPECT_EQ(decodeCoverData(book->CoverData),
              QByteArray::fromHex("ffd8ffe000104a464946"));
    // After a clean parse CurrentTag still holds a slash-joined path starting at description, here
    // ending at the cover image.
    EXPECT_EQ(book->CurrentTag, "description/title-info/coverpage/image");
}

// The three fixtures hold the same title and author in different encodings, so a wrong decoding
// shows as a mismatched string. The ASSERT inside the loop ends the whole test at the first file
// that fails to parse, and the files after it are not tried.
TEST(BookRead, DecodesTheEncodingTheFileDeclares)
{
    for (const char *name : {"cp1251.fb2", "koi8r.fb2", "utf16.fb2"}) {
        SCOPED_TRACE(name);
        const auto book = parsedBook(fixturePath(name));
        ASSERT_EQ(book->Status, Tbook::StatusParsed) << book->LastError.toStdString();
        EXPECT_EQ(book->BookTitle, "Мастер и Маргарита");
        EXPECT_EQ(book->Authors, QList<Person>{person("Михаил", "", "Булгаков")});
    }
}

TEST(BookRead, AFileWithoutADescriptionParsesWithEveryFieldEmpty)
{
    const auto book = parsedBook(fixturePath("no-description.fb2"));

    EXPECT_EQ(book->Status, Tbook::StatusParsed);
    EXPECT_TRUE(book->Parsed);
    // The fields are reached through pointers into the book, so a string field added to Tbook is
    // covered only once it is added to this list.
    for (const QString *field :
         {&book->BookTitle, &book->Annotation, &book->Keywords, &book->DateText, &book->CoverData,
          &book->CoverHref, &book->Lang, &book->SrcLang, &book->SequenceName, &book->SequenceNumber,
          &book->ProgramUsed, &book->DocDateText, &book->SrcUrl, &book->SrcOcr, &book->Version,
          &book->History, &book->PublishBookName, &book->Publisher, &book->DocumentId, &book->City,
          &book->Year, &book->Isbn, &book->CustomInfo})
        EXPECT_EQ(*field, "");
    EXPECT_FALSE(book->DateValue.isValid());
    EXPECT_FALSE(book->DocDateValue.isValid());
    EXPECT_TRUE(book->Genres.isEmpty());
    EXPECT_TRUE(book->Authors.isEmpty());
    EXPECT_TRUE(book->Translators.isEmpty());
    EXPECT_TRUE(book->DocumentAuthors.isEmpty());
}

TEST(BookRead, PersonRule)
{
    // 45 characters exceed every name column. The home page is given 90 because its width is 50.
    const QString x45(45, u'x');
    // Each case puts its authors in title-info and compares the whole Authors list, so an extra or
    // missing record fails as surely as a wrong part. An author whose only part is an empty
    // nickname still gives one record, with every part empty.
    const struct
    {
        const char *what;
        QString authors;
        QList<Person> expected;
    } cases[] = {
        {"the second author without a last name keeps the first one's record",
         "<author><first-name>Ann</first-name><last-name>Adams</last-name></author>"
         "<author><first-name>Bob</first-name><nickname>bobby</nickname></author>",
         {person("Ann", "", "Adams"), person("Bob", "", "", "bobby")}},
        {"no recognised child adds no record",
         "<author><id>7</id></author><author><last-name>Only</last-name></author>",
         {person("", "", "Only")}},
        {"an empty part still counts as present", "<author><nickname/></author>", {Person()}},
        {"the first child of a name is taken",
         "<author><last-name>First</last-name><last-name>Second</last-name></author>",
         {person("", "", "First")}},
        {"a value longer than its column is cut to the width",
         "<author><first-name>" + x45 + "</first-name><middle-name>" + x45 + "</middle-name>"
             + "<last-name>" + x45 + "</last-name><nickname>" + x45 + "</nickname><home-page>"
             + x45 + x45 + "</home-page><email>" + x45 + "</email></author>",
         {person(QString(20, u'x'), QString(30, u'x'), QString(40, u'x'), QString(40, u'x'),
                 QString(50, u'x'), QString(30, u'x'))}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto book = parsedBook(writeFile(dir, fb2Document(titleInfo(c.authors)).toUtf8()));
        ASSERT_EQ(book->Status, Tbook::StatusParsed);
        EXPECT_EQ(book->Authors, c.expected);
    }
}

// The outcome depends on the order of the attributes. With number="x" name="S" the number comes
// back empty, but with name="S" number="x" it is "x". A title attribute stands in for the name,
// and xml:lang in front of name yields nothing. An empty sequence in title-info hides
// publish-info's sequence.
TEST(BookRead, SequenceRule)
{
    const struct
    {
        QString titleInfo;
        QString publishInfo;
        QString name;
        QString number;
    } cases[] = {
        {R"(<sequence name="S" number="3"/>)", "", "S", "3"},
        {R"(<sequence number="x" name="S"/>)", "", "S", ""},
        {R"(<sequence name="S" number="x"/>)", "", "S", "x"},
        {R"(<sequence number="2"/>)", "", "", "2"},
        {R"(<sequence name="S"/>)", "", "S", ""},
        {R"(<sequence number="2" title="T"/>)", "", "T", "2"},
        {R"(<sequence xml:lang="ru" name="S"/>)", "", "", ""},
        {R"(<sequence/>)", R"(<sequence name="P" number="1"/>)", "", ""},
        {"", R"(<sequence name="P" number="1"/>)", "P", "1"},
        {"", "", "", ""},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE((c.titleInfo + " / " + c.publishInfo).toStdString());
        // An empty publishInfo leaves out the publish-info element entirely, so those cases stand
        // for a file without one, not for an empty one.
        const QString publishInfo = c.publishInfo.isEmpty()
                                        ? QString()
                                        : "<publish-info>" + c.publishInfo + "</publish-info>";
        const auto book =
            parsedBook(writeFile(dir, fb2Document(titleInfo(c.titleInfo, publishInfo)).toUtf8()));
        ASSERT_EQ(book->Status, Tbook::StatusParsed);
        EXPECT_EQ(book->SequenceName, c.name);
        EXPECT_EQ(book->SequenceNumber, c.number);
    }
}

// The same date element goes into both title-info and document-info, so the book's date and the
// document's date must read it alike. A parsable "when" outranks "value": 01.05.2003 yields
// 2003-05-01 rather than 1999-01-01. A value that is not a date leaves the date invalid but keeps
// the text.
TEST(BookRead, DateRule)
{
    const struct
    {
        QString date;
        QDate value;
        QString text;
    } cases[] = {
        {R"(<date value="2003-05-01">1 May 2003</date>)", QDate(2003, 5, 1), "1 May 2003"},
        {"<date>2003</date>", QDate(), "2003"},
        {R"(<date when="01.05.2003" value="1999-01-01">then</date>)", QDate(2003, 5, 1), "then"},
        {R"(<date value="sometime">long ago</date>)", QDate(), "long ago"},
        {"", QDate(), ""},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        const QString documentInfo = "<document-info>" + c.date + "</document-info>";
        const auto book =
            parsedBook(writeFile(dir, fb2Document(titleInfo(c.date, documentInfo)).toUtf8()));
        ASSERT_EQ(book->Status, Tbook::StatusParsed);
        EXPECT_EQ(book->DateValue, c.value);
        EXPECT_EQ(book->DateText, c.text);
        EXPECT_EQ(book->DocDateValue, c.value);
        EXPECT_EQ(book->DocDateText, c.text);
    }
}

// The cases cover the rules of the cover lookup. A binary ahead of the description is still found.
// Ids compare case-sensitively. A reference without "#" is used as it stands. An image with no
// reference matches no binary, not even one with an empty id. Any prefix bound to the XLink
// namespace works. Another attribute such as alt is never taken for the reference.
TEST(BookRead, CoverIsTheBinaryNamedByTheCoverpageImage)
{
    const QString cover = "<coverpage><image l:href=\"#cover.jpg\"/></coverpage>";
    const struct
    {
        const char *what;
        QString before; // content of the root in front of the description
        QString coverpage;
        QString after;
        QString href;
        QString data;
    } cases[] = {
        {"the binary is missing", "", cover, R"(<binary id="other.jpg">AAAA</binary>)",
         "cover.jpg", ""},
        {"ids match case-sensitively", "", cover, R"(<binary id="Cover.jpg">AAAA</binary>)",
         "cover.jpg", ""},
        {"a binary in front of the description", R"(<binary id="cover.jpg">QUJD</binary>)", cover,
         R"(<binary id="late.jpg">AAAA</binary>)", "cover.jpg", "QUJD"},
        {"a reference without #", "", R"(<coverpage><image l:href="pic"/></coverpage>)",
         R"(<binary content-type="image/png" id="pic">QUJD</binary>)", "pic", "QUJD"},
        {"an image without a reference matches no binary", "", "<coverpage><image/></coverpage>",
         R"(<binary id="">QUJD</binary>)", "", ""},
        {"no coverpage", "", "", R"(<binary id="cover.jpg">QUJD</binary>)", "", ""},
        {"the reference after another attribute", "",
         R"(<coverpage><image l:type="simple" l:href="#cover.jpg"/></coverpage>)",
         R"(<binary id="cover.jpg">QUJD</binary>)", "cover.jpg", "QUJD"},
        {"the reference under another prefix", "",
         R"(<coverpage><image xmlns:x="http://www.w3.org/1999/xlink" alt="c" x:href="#c.png"/></coverpage>)",
         R"(<binary id="c.png">QUJD</binary>)", "c.png", "QUJD"},
        {"an image whose attributes hold no reference", "",
         R"(<coverpage><image alt="cover.jpg"/></coverpage>)",
         R"(<binary id="cover.jpg">QUJD</binary>)", "", ""},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // before lands in the root ahead of the description and after lands behind it, both inside
        // the element that fb2Document builds.
        const auto book = parsedBook(
            writeFile(dir, fb2Document(c.before + titleInfo(c.coverpage) + c.after).toUtf8()));
        ASSERT_EQ(book->Status, Tbook::StatusParsed);
        EXPECT_EQ(book->CoverHref, c.href);
        EXPECT_EQ(book->CoverData, c.data);
    }
}

// title-info here holds neither a book title nor a language, so both come from src-title-info. The
// annotation comes from the first one in the body, and Keywords stays empty because the file holds
// none anywhere.
TEST(BookRead, NamesSearchedAnywhereFallBackToTheNextElementInDocumentOrder)
{
    QTemporaryDir dir;
    const auto book = parsedBook(writeFile(
        dir, fb2Document(titleInfo("<author><last-name>A</last-name></author>",
                                   "<src-title-info><book-title>Original</book-title>"
                                   "<lang>en</lang></src-title-info>")
                         + "<body><section><annotation><p>From the section</p></annotation>"
                           "<annotation><p>Second</p></annotation></section></body>")
                 .toUtf8()));

    ASSERT_EQ(book->Status, Tbook::StatusParsed);
    EXPECT_EQ(book->BookTitle, "Original");
    EXPECT_EQ(book->Lang, "en");
    EXPECT_EQ(book->Annotation, "From the section");
    EXPECT_EQ(book->Keywords, "");
}

} // namespace
