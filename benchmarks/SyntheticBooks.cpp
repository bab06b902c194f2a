/*
 * Generates a reproducible folder of made-up FB2 books and counts the import result each file
 * should get. The Writer constructor builds the author pool, the pre-encoded word lists and the
 * JPEG covers. write then walks the file numbers in order: kindOf decides what each number
 * becomes, makeBook or the remembered previous book supplies the data, fb2 and description render
 * it, broken may damage it, and writeFile or writeZip stores it. A single std::mt19937 with a
 * fixed seed feeds every random choice, in makeBook and in the body text alike, so the same count
 * and size always give the same files.
 */
#include "SyntheticBooks.h"

#include "platform/text/Cp1251.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// Name pools for the author pool; the Writer constructor walks them in order by author index, so
// their sizes set when first names and middle names start to vary.
const QStringList RussianSurnames = {
    "Иванов",   "Петров",  "Сидоров",   "Смирнов",  "Кузнецов", "Попов",     "Васильев", "Соколов",
    "Михайлов", "Новиков", "Фёдоров",   "Морозов",  "Волков",   "Алексеев",  "Лебедев",  "Семёнов",
    "Егоров",   "Павлов",  "Козлов",    "Степанов", "Николаев", "Орлов",     "Андреев",  "Макаров",
    "Никитин",  "Захаров", "Зайцев",    "Соловьёв", "Борисов",  "Яковлев",   "Григорьев", "Романов",
    "Воробьёв", "Сергеев", "Кузьмин",   "Фролов",   "Дмитриев", "Королёв",   "Гусев",    "Киселёв"};
const QStringList RussianFirstNames = {"Александр", "Сергей",  "Дмитрий", "Андрей",   "Алексей",
                                       "Максим",    "Евгений", "Иван",    "Михаил",   "Николай",
                                       "Юрий",      "Олег",    "Виктор",  "Владимир", "Павел"};
const QStringList RussianMiddleNames = {"Александрович", "Сергеевич", "Иванович", "Петрович"};
const QStringList LatinSurnames = {"Smith",  "Johnson", "Williams", "Brown",  "Jones",  "Miller",
                                   "Davis",  "Wilson",  "Anderson", "Taylor", "Thomas", "Moore",
                                   "Martin", "Jackson", "Thompson", "White",  "Harris", "Clark",
                                   "Lewis",  "Walker",  "Hall",     "Allen",  "Young",  "King"};
const QStringList LatinFirstNames = {"James",   "John",   "Robert", "Michael", "William", "David",
                                     "Richard", "Joseph", "Thomas", "Charles", "Mary",    "Linda"};

// Words for titles and body text; the Writer constructor encodes each one once in UTF-8 and in
// windows-1251.
const QStringList RussianWords = {
    "тайна",  "старого",  "маяка",  "дорога",   "домой",   "ветер",   "над",     "морем",  "последний",
    "рассвет", "город",   "теней",  "звёздный", "путь",    "хроника", "забытых", "лет",    "сердце",
    "ночи",   "пламя",    "и",      "лёд",      "долгая",  "зима",    "северный", "берег", "в",
    "тишине", "дальний",  "край",   "голос",    "из",      "прошлого", "осенний", "сад",   "на",
    "краю",   "света",    "письмо", "капитана", "время",   "перемен", "серебряный", "ключ", "под",
    "небом",  "чужой",    "земли",  "он",       "она",     "сказал",  "посмотрел", "через", "окно",
    "была",   "тёмная",   "улица",  "шёл",      "дождь",   "никто",   "не",      "знал",   "что"};
const QStringList EnglishWords = {
    "secret", "of",      "the",     "old",      "lighthouse", "road",   "home",    "wind",   "over",
    "sea",    "last",    "dawn",    "city",     "shadows",    "star",   "path",    "chronicle",
    "forgotten", "years", "heart",  "night",    "flame",      "and",    "ice",     "long",   "winter",
    "northern", "shore", "in",      "silence",  "distant",    "land",   "voice",   "from",   "past",
    "autumn", "garden",  "edge",    "world",    "letter",     "captain", "time",   "change", "silver",
    "key",    "under",   "sky",     "foreign",  "he",         "she",    "said",    "looked", "through",
    "window", "was",     "dark",    "street",   "rain",       "nobody", "knew",    "what",   "came"};
const QStringList SeriesRussian = {"Хроники Севера", "Сага о Драконе", "Летопись Империи",
                                   "Тайны Пограничья", "Звёзды Рассвета", "Врата Ночи"};
const QStringList SeriesEnglish = {"Northern Chronicles", "Saga of the Dragon", "Empire Annals",
                                   "Borderland Mysteries", "Stars of Dawn", "Gates of Night"};
// Codes of the genre catalogue, alternative codes that it maps to one of them, and codes it
// does not know.
const QStringList KnownGenres = {"sf_history",    "sf_action",   "sf_space",   "sf_fantasy",
                                 "det_classic",   "det_police",  "thriller",   "prose_classic",
                                 "prose_history", "love_short",  "adv_history", "child_tale",
                                 "sci_history",   "comp_programming", "nonf_biography", "humor_prose"};
const QStringList AlternativeGenres = {"fantasy_alt_hist", "sf_cyber_punk", "horror", "romance",
                                       "literature_classics", "travel_europe"};
const QStringList UnknownGenres = {"bench_unknown_genre", "sf_bench_new"};

// One person in the author pool; the same Author value is copied into every book that draws it,
// which is how authors recur.
struct Author
{
    QString last;
    QString first;
    QString middle;
    // Decides which name lists the author comes from, and through the first author of a book, that
    // book's language.
    bool russian = true;
};

struct Book
{
    // The file number that made the book; it also seeds the title suffix, the dates, the source
    // URL and the ISBN.
    int number = 0;
    QString title;
    QList<Author> authors;
    QString translator;
    QStringList genres;
    QString series;
    int seriesNumber = 0;
    QString documentId;
    QString version = QStringLiteral("1.0");
    // Taken from the first author; it picks the word pool, the series names and the fixed Russian
    // or English phrases.
    bool russian = true;
    bool cover = true;
    // Index into the covers that makeCovers produced.
    int coverVariant = 0;
};

// Book is an ordinary new book; Duplicate and Update reuse the last ordinary book; the broken
// kinds are damaged XML; TwoBooksZipped puts the same content into one archive twice.
enum class Kind { Book, Duplicate, Update, BrokenXml, BrokenXmlZipped, TwoBooksZipped };

QString escaped(const QString &text)
{
    // Escapes the characters that are special in markup, so titles and names can go inside
    // elements and attribute values.
    return text.toHtmlEscaped();
}

// A few small pictures, encoded once: real JPEG data as an FB2 binary holds it, in lines of 76.
QList<QByteArray> makeCovers()
{
    // Four colours give four covers, so coverVariant ranges from 0 to 3.
    QList<QByteArray> covers;
    const QColor colours[] = {QColor(70, 90, 160), QColor(160, 60, 60), QColor(40, 120, 80), QColor(120, 100, 40)};
    for (const QColor &colour : colours) {
        QImage image(120, 180, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(10, 10, 100, 40, Qt::white);
        painter.setPen(colour.darker());
        for (int y = 60; y < 170; y += 6)
            painter.drawLine(10, y, 110, y + 3);
        painter.end();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Saving needs Qt's JPEG image plugin; without it, nothing can be generated.
        if (!image.save(&buffer, "JPEG", 80))
            throw std::runtime_error("Qt cannot write JPEG pictures here");
        const QByteArray base64 = buffer.data().toBase64();
        QByteArray lines;
        // Example: 4000 base64 characters become 53 lines, the last one holding 48 characters,
        // each line ending in a newline.
        for (qsizetype at = 0; at < base64.size(); at += 76)
            lines += base64.mid(at, 76) + '\n';
        covers.append(lines);
    }
    return covers;
}

class Writer
{
public:
    // The body size is held as qint64, so the product with 1024 cannot overflow int.
    Writer(int count, int sizeKb)
        : m_count(count), m_bodyBytes(qint64(sizeKb) * 1024), m_random(20240601), m_covers(makeCovers())
    {
        // Example: a count of 1000 gives 250 authors; below 48 books the pool stays at 12.
        const int authors = std::max(12, count / 4);
        for (int i = 0; i < authors; ++i) {
            Author author;
            // Two authors in three are Russian: those with i % 3 of 0 or 1.
            author.russian = i % 3 != 2;
            const QStringList &surnames = author.russian ? RussianSurnames : LatinSurnames;
            const QStringList &firsts = author.russian ? RussianFirstNames : LatinFirstNames;
            author.last = surnames[i % surnames.size()];
            // The surname cycles fastest and the first name advances once per full pass through
            // the surnames. Example for a Russian author: i 40 gives surname index 0 and
            // first-name index 1.
            author.first = firsts[(i / surnames.size()) % firsts.size()];
            // Past the plain combinations, a middle name keeps the people apart.
            const int round = i / int(surnames.size() * firsts.size());
            // With 40 Russian surnames and 15 first names, round becomes 1 at i 600; the Latin
            // lists give 24 × 12 = 288 per round.
            if (author.russian && round > 0)
                author.middle = RussianMiddleNames[(round - 1) % RussianMiddleNames.size()];
            else if (round > 0)
                author.middle = QString(QChar(u'A' + (round - 1) % 26)) + u'.';
            m_authors.push_back(author);
        }
        // Index 0 of m_wordBytes holds the Russian words and index 1 the English ones, matching
        // the lookup in fb2.
        for (const QStringList *words : {&RussianWords, &EnglishWords}) {
            std::vector<QByteArray> utf8;
            std::vector<QByteArray> cp1251;
            for (const QString &word : *words) {
                utf8.push_back(word.toUtf8());
                cp1251.push_back(text::toCp1251(word));
            }
            m_wordBytes.push_back({utf8, cp1251});
        }
    }

    // Returns the two folders, the file counts and the expected tally per result code.
    SyntheticBooks write(const QString &root)
    {
        SyntheticBooks set;
        set.BooksFolder = root + QStringLiteral("/books");
        set.UpdatesFolder = root + QStringLiteral("/updates");
        // Failing to make either main folder throws; nothing is written then.
        for (const QString &folder : {set.BooksFolder, set.UpdatesFolder})
            if (!QDir().mkpath(folder))
                throw std::runtime_error("cannot make the folder of the books");
        // A few subfolders, as collections are kept.
        for (int i = 0; i < 8; ++i)
            QDir().mkpath(set.BooksFolder + QStringLiteral("/shelf-%1").arg(i));

        // The last book of Kind::Book, which Duplicate and Update copy. A duplicate may still
        // differ in encoding, name, folder and packing from the original, because those follow its
        // own number.
        Book previous;
        for (int i = 0; i < m_count; ++i) {
            const Kind kind = kindOf(i);
            // One file in ten is zipped, plus every broken-zipped and two-book archive.
            const bool zipped = i % 10 == 3 || kind == Kind::BrokenXmlZipped || kind == Kind::TwoBooksZipped;
            // Odd numbers are written in windows-1251 and even numbers in UTF-8.
            const bool cp1251 = i % 2 == 1;
            Book book = kind == Kind::Duplicate || kind == Kind::Update ? previous : makeBook(i);
            if (kind == Kind::Update)
                book.version = QStringLiteral("1.1");
            QByteArray content = fb2(book, cp1251);
            if (kind == Kind::BrokenXml || kind == Kind::BrokenXmlZipped)
                content = broken(content, i);

            // Updates go to the separate folder, which is searched after the books; other files
            // spread over the eight shelves by i % 8.
            const QString folder = kind == Kind::Update
                                       ? set.UpdatesFolder
                                       : set.BooksFolder + QStringLiteral("/shelf-%1").arg(i % 8);
            // Some names are Cyrillic, as they are on real disks.
            const QString stem = i % 20 == 7 ? QStringLiteral("книга-%1").arg(i, 6, 10, QChar(u'0'))
                                             : QStringLiteral("book-%1").arg(i, 6, 10, QChar(u'0'));
            if (zipped) {
                QList<std::pair<QByteArray, QByteArray>> entries{{(stem + QStringLiteral(".fb2")).toUtf8(), content}};
                if (kind == Kind::TwoBooksZipped)
                    entries.append({QByteArrayLiteral("second.fb2"), content});
                writeZip(folder + u'/' + stem + QStringLiteral(".zip"), entries);
                ++set.Zipped;
            } else {
                writeFile(folder + u'/' + stem + QStringLiteral(".fb2"), content);
            }
            // Counts files on disk, so a two-book archive counts once.
            ++set.Files;
            // Indices follow the result codes in the header: 0 added, 1 bad archive, 2 XML error,
            // 4 duplicate, 7 updated.
            switch (kind) {
            case Kind::Book: ++set.Expected[0]; break;
            case Kind::TwoBooksZipped: ++set.Expected[1]; break;
            case Kind::BrokenXml:
            case Kind::BrokenXmlZipped: ++set.Expected[2]; break;
            case Kind::Duplicate: ++set.Expected[4]; break;
            case Kind::Update: ++set.Expected[7]; break;
            }
            // Broken files and copies never become previous, so copies always refer to a
            // well-formed book.
            if (kind == Kind::Book)
                previous = book;
        }
        return set;
    }

private:
    // Spread evenly through the numbers, so that any count above a hundred has every kind: about
    // 2% broken, 0.2% archives with two books, 2% exact copies and 1% newer versions of the book
    // just before them.
    static Kind kindOf(int i)
    {
        // Example: i 517 is BrokenXml, while i 17 and 1017 are BrokenXmlZipped; i 41, 541 and 1041
        // are two-book archives; i 10, 60 and 110 are duplicates; i 30 is an update.
        const int r = i % 100;
        if (r == 17 || r == 67)
            return i % 1000 == 17 ? Kind::BrokenXmlZipped : Kind::BrokenXml;
        if (r == 41 && (i / 100) % 5 == 0)
            return Kind::TwoBooksZipped;
        if (r == 10 || r == 60)
            return Kind::Duplicate;
        if (r == 30)
            return Kind::Update;
        return Kind::Book;
    }

    // Returns 0 to count − 1; count must be at least 1.
    int uniform(int count) { return int(std::uniform_int_distribution<int>(0, count - 1)(m_random)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    // A few prolific authors and many with one or two books.
    int skewed(int count)
    {
        const double x = std::uniform_real_distribution<double>(0, 1)(m_random);
        // Squaring a uniform x crowds results toward 0: an index below k comes up with probability
        // √(k / count), so with 100 authors the first 25 get half the books. The min keeps
        // rounding within range.
        return std::min(count - 1, int(count * std::pow(x, 2.0)));
    }

    Book makeBook(int i)
    {
        Book book;
        book.number = i;
        // One author with probability 0.75, two with 0.15, three with 0.1.
        const int authorCount = chance(0.75) ? 1 : (chance(0.6) ? 2 : 3);
        for (int a = 0; a < authorCount; ++a) {
            const Author &author = m_authors[size_t(skewed(int(m_authors.size())))];
            // An author drawn twice is kept once, so a book may end up with fewer authors than
            // drawn, but never with none, because the first draw is always added.
            if (!std::any_of(book.authors.begin(), book.authors.end(),
                             [&](const Author &other) { return other.last == author.last && other.first == author.first; }))
                book.authors.append(author);
        }
        book.russian = book.authors.front().russian;
        const QStringList &words = book.russian ? RussianWords : EnglishWords;
        QStringList title;
        for (int w = 2 + uniform(3); w > 0; --w)
            title << words[uniform(int(words.size()))];
        // Capitalises the first letter of the first title word.
        title.front()[0] = title.front()[0].toUpper();
        // The number keeps two made-up books from sharing title and authors by chance.
        book.title = title.join(u' ') + u' ' + QString::number(i);
        if (!book.russian && chance(0.3))
            book.translator = RussianSurnames[uniform(int(RussianSurnames.size()))];
        // One to three draws: 85% known codes, 12% alternative, 3% unknown; a repeated code is
        // dropped.
        for (int g = 1 + uniform(3); g > 0; --g) {
            const double which = std::uniform_real_distribution<double>(0, 1)(m_random);
            const QStringList &list = which < 0.85 ? KnownGenres : which < 0.97 ? AlternativeGenres : UnknownGenres;
            const QString code = list[uniform(int(list.size()))];
            if (!book.genres.contains(code))
                book.genres << code;
        }
        if (chance(0.6)) {
            const QStringList &series = book.russian ? SeriesRussian : SeriesEnglish;
            // The series pool grows with the count. Example: a count of 1000 gives 50 series; s 14
            // becomes the third name followed by " 14", while s below 6 uses the name alone.
            const int pool = std::max(1, m_count / 20);
            const int s = uniform(pool);
            book.series = series[s % series.size()] + (s >= series.size() ? u' ' + QString::number(s) : QString());
            book.seriesNumber = 1 + uniform(30);
        }
        // A raw draw from the generator supplies the five-digit part, so document ids differ
        // between books and stay equal only in copies.
        book.documentId = QStringLiteral("BENCH-%1-%2").arg(i, 6, 10, QChar(u'0')).arg(m_random() % 100000, 5, 10, QChar(u'0'));
        // About one book in twenty has no cover, and so neither a coverpage nor a binary.
        book.cover = !chance(0.05);
        book.coverVariant = uniform(int(m_covers.size()));
        return book;
    }

    // Empty first and middle names are left out; the last name is always written.
    QString person(const char *tag, const QString &first, const QString &middle, const QString &last) const
    {
        QString xml = QStringLiteral("<%1>").arg(QLatin1String(tag));
        if (!first.isEmpty())
            xml += QStringLiteral("<first-name>%1</first-name>").arg(escaped(first));
        if (!middle.isEmpty())
            xml += QStringLiteral("<middle-name>%1</middle-name>").arg(escaped(middle));
        xml += QStringLiteral("<last-name>%1</last-name></%2>\n").arg(escaped(last), QLatin1String(tag));
        return xml;
    }

    QString description(const Book &book) const
    {
        QString xml = QStringLiteral("<description>\n<title-info>\n");
        for (const QString &genre : book.genres)
            xml += QStringLiteral("<genre>%1</genre>\n").arg(genre);
        for (const Author &author : book.authors)
            xml += person("author", author.first, author.middle, author.last);
        xml += QStringLiteral("<book-title>%1</book-title>\n").arg(escaped(book.title));
        xml += QStringLiteral("<annotation><p>%1</p><p>%2 &amp; %3.</p></annotation>\n")
                   .arg(escaped(book.title), book.russian ? QStringLiteral("Роман о любви") : QStringLiteral("A novel of love"),
                        book.russian ? QStringLiteral("приключениях") : QStringLiteral("adventure"));
        xml += QStringLiteral("<keywords>%1</keywords>\n")
                   .arg(book.russian ? QStringLiteral("приключения, море, тайна") : QStringLiteral("adventure, sea, mystery"));
        // Example: book 123 is dated 2003, since 123 % 70 is 53.
        xml += QStringLiteral("<date value=\"%1-03-12\">%1</date>\n").arg(1950 + book.number % 70);
        if (book.cover)
            xml += QStringLiteral("<coverpage><image l:href=\"#cover.jpg\"/></coverpage>\n");
        xml += QStringLiteral("<lang>%1</lang>\n").arg(book.russian ? "ru" : "en");
        // Translated books state English as their source language and name a translator with a
        // fixed first name.
        if (!book.translator.isEmpty())
            xml += QStringLiteral("<src-lang>en</src-lang>\n") + person("translator", "Анна", {}, book.translator);
        if (!book.series.isEmpty())
            xml += QStringLiteral("<sequence name=\"%1\" number=\"%2\"/>\n").arg(escaped(book.series)).arg(book.seriesNumber);
        xml += QStringLiteral("</title-info>\n<document-info>\n");
        xml += QStringLiteral("<author><nickname>bench-maker</nickname></author>\n");
        xml += QStringLiteral("<program-used>Shelvista import benchmark</program-used>\n");
        xml += QStringLiteral("<date value=\"2024-01-02\">2 January 2024</date>\n");
        xml += QStringLiteral("<src-url>https://example.org/books/%1</src-url>\n").arg(book.number);
        xml += QStringLiteral("<id>%1</id>\n<version>%2</version>\n").arg(book.documentId, book.version);
        xml += QStringLiteral("<history><p>%1</p></history>\n</document-info>\n").arg(book.version);
        xml += QStringLiteral("<publish-info><book-name>%1</book-name><publisher>%2</publisher><city>%3</city>"
                              "<year>%4</year><isbn>978-5-%5</isbn></publish-info>\n")
                   .arg(escaped(book.title), book.russian ? QStringLiteral("Эксмо") : QStringLiteral("Penguin"),
                        book.russian ? QStringLiteral("Москва") : QStringLiteral("London"))
                   .arg(1990 + book.number % 30)
                   .arg(book.number, 6, 10, QChar(u'0'));
        xml += QStringLiteral("</description>\n");
        return xml;
    }

    QByteArray fb2(const Book &book, bool cp1251)
    {
        // Markup is ASCII and is appended as it is; only text passes through this lambda, so the
        // bytes match the encoding that the XML declaration names.
        const auto encode = [cp1251](const QString &text) { return cp1251 ? text::toCp1251(text) : text.toUtf8(); };
        QByteArray out;
        // Reserves the body size plus room for the description, header and cover, so appends
        // rarely reallocate.
        out.reserve(m_bodyBytes + 16 * 1024);
        out += cp1251 ? "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                      : "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        out += "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
               "xmlns:l=\"http://www.w3.org/1999/xlink\">\n";
        out += encode(description(book));
        out += "<body>\n<title><p>" + encode(escaped(book.title)) + "</p></title>\n";

        const WordBytes &words = m_wordBytes[book.russian ? 0 : 1];
        const std::vector<QByteArray> &pool = cp1251 ? words.cp1251 : words.utf8;
        // The body target is counted from the end of the description, so it covers only body text;
        // the loop overshoots by up to one paragraph and the closing tags.
        const qint64 end = out.size() + m_bodyBytes;
        int chapter = 0;
        // Sections of up to twelve paragraphs, each of 30 to 119 words, repeat until the target is
        // reached; the inner test stops a section early once it is.
        while (out.size() < end) {
            out += "<section><title><p>" + encode(book.russian ? QStringLiteral("Глава %1").arg(++chapter)
                                                                 : QStringLiteral("Chapter %1").arg(++chapter))
                   + "</p></title>\n";
            for (int paragraph = 0; paragraph < 12 && out.size() < end; ++paragraph) {
                out += "<p>";
                for (int word = 30 + uniform(90); word > 0; --word) {
                    // Words come pre-encoded from the constructor, so the body loop only appends
                    // bytes.
                    out += pool[size_t(uniform(int(pool.size())))];
                    // Counting down, every eleventh word ends a sentence.
                    out += word % 11 == 1 ? ". " : " ";
                }
                out += "</p>\n";
            }
            out += "</section>\n";
        }
        out += "</body>\n";
        if (book.cover)
            out += "<binary id=\"cover.jpg\" content-type=\"image/jpeg\">\n" + m_covers[book.coverVariant] + "</binary>\n";
        out += "</FictionBook>\n";
        return out;
    }

    // Half the broken files stop in the middle of the body, the other half close an element that
    // is not open.
    static QByteArray broken(const QByteArray &content, int i)
    {
        // Example: i 17 and 67 are cut in half, while i 117 and 167 get the mismatched element.
        if ((i / 100) % 2 == 0)
            return content.left(content.size() / 2);
        QByteArray damaged = content;
        const qsizetype body = damaged.indexOf("<body>");
        // Inserted right after the six characters of "<body>": the paragraph is left open when the
        // section closes.
        damaged.insert(body + 6, "<section><p>text</section>");
        return damaged;
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        // Fails on an open error or a short write, with the path in the message.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error(("cannot write " + path).toStdString());
    }

    static void writeZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &entries)
    {
        int error = 0;
        // Creates the archive, or empties an existing one; error receives libzip's code.
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive)
            throw std::runtime_error(("cannot make " + path).toStdString());
        for (const auto &[name, content] : entries) {
            // The contents stay alive in `entries` until zip_close has read them.
            zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
            // On failure the source is freed here, as the archive has not taken it, and the
            // archive is dropped without being written.
            if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
                zip_source_free(source);
                zip_discard(archive);
                throw std::runtime_error(("cannot fill " + path).toStdString());
            }
        }
        // zip_close reads the buffers and writes the file; if it fails, the archive is still open
        // and must be discarded.
        if (zip_close(archive) < 0) {
            zip_discard(archive);
            throw std::runtime_error(("cannot write " + path).toStdString());
        }
    }

    // The same words in both encodings, in the same order as the source list.
    struct WordBytes
    {
        std::vector<QByteArray> utf8;
        std::vector<QByteArray> cp1251;
    };

    int m_count;
    qint64 m_bodyBytes;
    // Seeded once in the constructor; every random choice of the whole run draws from it in order.
    std::mt19937 m_random;
    QList<QByteArray> m_covers;
    // Chosen by skewed index in makeBook.
    std::vector<Author> m_authors;
    std::vector<WordBytes> m_wordBytes;
};

} // namespace

// A fresh Writer each call restarts the generator, which keeps the output reproducible.
SyntheticBooks writeSyntheticBooks(const QString &root, int count, int sizeKb)
{
    return Writer(count, sizeKb).write(root);
}

} // namespace bench
