// How long a large library takes to open and to show an author's books.
//
// Builds a library of 100 000 books (20 000 authors, 5 000 series, Cyrillic titles) through the
// schema's own procedures, as the import fills one, then opens it with App and the data module
// set up as the program sets them up, and prints the times:
//   library_open_benchmark [FOLDER]
// Without FOLDER the library is made in a temporary folder and removed afterwards. With FOLDER, an
// existing folder, it is kept there as bench-library.fdb, and a later run on the same folder
// measures it again without building it anew. --help prints the usage.
#include "core/UApp.h"
#include "core/UErrLog.h"
#include "core/Uerrmess.h"
#include "database/GenreGroupCount.h"
#include "database/IndexStatistics.h"
#include "database/LibraryTemplate.h"
#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"
#include "platform/data/DataSetModel.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Each constant sets the library's size. Every one of the first kAuthors books goes to a different
// author, so kBooks must be at least kAuthors for every author to get a book.
constexpr int kBooks = 100000;
constexpr int kAuthors = 20000;
constexpr int kSeries = 5000;
// The build commits after every 5000th book, so the 100 000 books are written in 20 steps, each
// followed by a progress line that overwrites the one before.
constexpr int kBooksPerCommit = 5000;

// Author surnames. makeAuthors pairs each first name with every surname in turn, so this list
// times FirstNames must reach kAuthors.
const QStringList Surnames = {
    "Иванов",      "Петров",     "Сидоров",    "Смирнов",      "Кузнецов",    "Попов",
    "Васильев",    "Соколов",    "Михайлов",   "Новиков",      "Фёдоров",     "Морозов",
    "Волков",      "Алексеев",   "Лебедев",    "Семёнов",      "Егоров",      "Павлов",
    "Козлов",      "Степанов",   "Николаев",   "Орлов",        "Андреев",     "Макаров",
    "Никитин",     "Захаров",    "Зайцев",     "Соловьёв",     "Борисов",     "Яковлев",
    "Григорьев",   "Романов",    "Воробьёв",   "Сергеев",      "Кузьмин",     "Фролов",
    "Александров", "Дмитриев",   "Королёв",    "Гусев",        "Киселёв",     "Ильин",
    "Максимов",    "Поляков",    "Сорокин",    "Виноградов",   "Ковалёв",     "Белов",
    "Медведев",    "Антонов",    "Тарасов",    "Жуков",        "Баранов",     "Филиппов",
    "Комаров",     "Давыдов",    "Беляев",     "Герасимов",    "Богданов",    "Осипов",
    "Сидоренко",   "Матвеев",    "Титов",      "Марков",       "Миронов",     "Крылов",
    "Куликов",     "Карпов",     "Власов",     "Мельников",    "Денисов",     "Гаврилов",
    "Тихонов",     "Казаков",    "Афанасьев",  "Данилов",      "Савельев",    "Тимофеев",
    "Фомин",       "Чернов",     "Абрамов",    "Мартынов",     "Ефимов",      "Федотов",
    "Щербаков",    "Назаров",    "Калинин",    "Исаев",        "Чернышёв",    "Быков",
    "Маслов",      "Родионов",   "Коновалов",  "Лазарев",      "Воронин",     "Климов",
    "Филатов",     "Пономарёв",  "Голубев",    "Кудрявцев",    "Прохоров",    "Наумов",
    "Потапов",     "Журавлёв",   "Овчинников", "Трофимов",     "Леонов",      "Соболев",
    "Ермаков",     "Колесников", "Гончаров",   "Емельянов",    "Никифоров",   "Грачёв",
    "Котов",       "Гришин",     "Ефремов",    "Архипов",      "Громов",      "Кириллов",
    "Малышев",     "Панов",      "Моисеев",    "Румянцев",     "Акимов",      "Кондратьев",
    "Бирюков",     "Горбунов",   "Анисимов",   "Ерёмин",       "Тихомиров",   "Галкин",
    "Лукьянов",    "Михеев",     "Скворцов",   "Юдин",         "Белоусов",    "Нестеров",
    "Симонов",     "Прокофьев",  "Харитонов",  "Князев",       "Цветков",     "Левин",
    "Митрофанов",  "Воронов",    "Аксёнов",    "Софронов",     "Мальцев",     "Логинов",
    "Горшков",     "Савин",      "Краснов",    "Майоров",      "Демидов",     "Елисеев",
    "Рыбаков",     "Сафонов",    "Плотников",  "Демин",        "Хохлов",      "Фадеев",
    "Молчанов",    "Игнатов",    "Литвинов",   "Ершов",        "Ушаков",      "Дементьев",
    "Рябов",       "Мухин",      "Калашников", "Леонтьев",     "Лобанов",     "Кузин",
    "Корнилов",    "Евдокимов",  "Бородин",    "Платонов",     "Некрасов",    "Балашов",
    "Бобров",      "Жданов",     "Блинов",     "Игнатьев",     "Коротков",    "Муравьёв",
    "Крюков",      "Беляков",    "Богомолов",  "Дроздов",      "Лавров",      "Зуев",
    "Петухов",     "Ларин",      "Никулин",    "Серов",        "Терентьев",   "Зотов",
    "Устинов",     "Фокин",      "Самойлов",   "Константинов", "Сахаров",     "Шишкин",
    "Самсонов",    "Черкасов",   "Чистяков",   "Носов",        "Спиридонов",  "Карасёв",
    "Авдеев",      "Воронцов",   "Зверев",     "Владимиров",   "Селезнёв",    "Нечаев",
    "Кудряшов",    "Седов",      "Фирсов",     "Андрианов",    "Панин",       "Головин",
    "Терехов",     "Ульянов",    "Шестаков",   "Агеев",        "Никонов",     "Селиванов",
    "Баженов",     "Гордеев",    "Кожевников", "Пахомов",      "Зимин",       "Костин",
    "Широков",     "Филимонов",  "Ларионов",   "Овсянников",   "Сазонов",     "Суворов",
    "Нефёдов",     "Любимов",    "Львов",      "Горбачёв",     "Копылов",     "Лукин",
    "Токарев",     "Кулешов",    "Шилов",      "Большаков",    "Панкратов",   "Родин",
    "Шаповалов",   "Покровский", "Бочаров",    "Никольский",   "Маркин",      "Горелов",
    "Агафонов",    "Березин",    "Ермолаев",   "Зубков",       "Куприянов",   "Трифонов",
    "Масленников", "Круглов",    "Третьяков",  "Колосов",      "Рожков",      "Артамонов",
    "Шмелёв",      "Лаптев",     "Лапшин",     "Федосеев",     "Зиновьев",    "Зорин",
    "Уткин",       "Столяров",   "Зубов",      "Ткачёв",       "Дорофеев",    "Антипов",
    "Завьялов",    "Свиридов",   "Золотарёв",  "Кулаков",      "Мещеряков",   "Макеев",
    "Дьяконов",    "Гуляев",     "Петровский", "Бондарев",     "Поздняков",   "Панфилов",
    "Кочетков",    "Суханов",    "Рыжов",      "Старостин",    "Калмыков",    "Колесов",
    "Золотов",     "Кравцов",    "Субботин",   "Шубин",        "Щукин",       "Лосев",
    "Винокуров",   "Лапин",      "Парфёнов",   "Исаков",       "Голованов",   "Коровин",
    "Розанов",     "Артёмов",    "Козырев",    "Русаков",      "Алёшин",      "Крючков",
    "Булгаков",    "Кошелев",    "Сычёв",      "Синицын",      "Черных",      "Рогов",
    "Кононов",     "Лаврентьев", "Евсеев",     "Пименов",      "Пантелеев",   "Горячев",
    "Аникин",      "Лопатин",    "Рудаков",    "Одинцов",      "Серебряков",  "Панков",
    "Дегтярёв",    "Орехов",     "Царёв",      "Шувалов",      "Кондрашов",   "Горюнов",
    "Дубровин",    "Голиков",    "Курочкин",   "Латышев",      "Севастьянов", "Вавилов",
    "Ерофеев",     "Сальников",  "Клюев",      "Носков",       "Озеров",      "Кольцов",
    "Комиссаров",  "Меркулов",   "Киреев",     "Хомяков",      "Булатов",     "Ананьев",
    "Буров",       "Шапошников", "Дружинин",   "Островский",   "Шевелёв",     "Долгов",
    "Суслов",      "Шевцов",     "Пастухов",   "Рубцов",       "Бычков",      "Глебов",
    "Ильинский",   "Успенский",  "Дьячков",    "Кочергин",     "Ёлкин",       "Чеботарёв",
    "Гурьев",      "Кобзев",     "Трошин",     "Фролов-Южный"};
// The feminine names begin at "Анна", and makeAuthors uses that entry's position as the dividing
// line. Feminine names must therefore stay after it and masculine names before it.
const QStringList FirstNames = {
    "Александр", "Алексей",  "Анатолий",  "Андрей",   "Антон",   "Аркадий",   "Борис",
    "Вадим",     "Валентин", "Валерий",   "Василий",  "Виктор",  "Виталий",   "Владимир",
    "Владислав", "Вячеслав", "Геннадий",  "Георгий",  "Глеб",    "Григорий",  "Дмитрий",
    "Евгений",   "Егор",     "Иван",      "Игорь",    "Илья",    "Кирилл",    "Константин",
    "Лев",       "Леонид",   "Максим",    "Михаил",   "Никита",  "Николай",   "Олег",
    "Павел",     "Пётр",     "Роман",     "Руслан",   "Сергей",  "Станислав", "Степан",
    "Тимур",     "Фёдор",    "Юрий",      "Ярослав",  "Анна",    "Валентина", "Вера",
    "Галина",    "Дарья",    "Екатерина", "Елена",    "Ирина",   "Людмила",   "Мария",
    "Марина",    "Наталья",  "Ольга",     "Светлана", "Татьяна", "Юлия"};
// makeTitle draws title words from this list uniformly, with repeats allowed. The same list also
// fills the annotations.
const QStringList TitleWords = {
    "тайна",       "последний",   "звезда",      "дорога",     "город",       "тень",
    "ветер",       "огонь",       "путь",        "сердце",     "ночь",        "день",
    "время",       "легенда",     "война",       "мир",        "король",      "дракон",
    "замок",       "остров",      "море",        "небо",       "берег",       "песня",
    "свет",        "тьма",        "клинок",      "маг",        "кольцо",      "дом",
    "сад",         "лес",         "зима",        "лето",       "осень",       "весна",
    "река",        "гора",        "пламя",       "лёд",        "камень",      "ключ",
    "дверь",       "окно",        "зеркало",     "страж",      "охотник",     "странник",
    "пророчество", "наследие",    "возвращение", "падение",    "восстание",   "империя",
    "корона",      "тайный",      "тёмный",      "светлый",    "забытый",     "потерянный",
    "далёкий",     "чужой",       "белый",       "чёрный",     "красный",     "золотой",
    "серебряный",  "старый",      "новый",       "великий",    "малый",       "северный",
    "южный",       "древний",     "вечный",      "сон",        "память",      "след",
    "голос",       "крыло",       "волк",        "ворон",      "лис",         "сокол",
    "письмо",      "книга",       "хроника",     "дневник",    "приключение", "дело",
    "загадка",     "убийство",    "следствие",   "полковник",  "капитан",     "доктор",
    "княжна",      "императрица", "ведьма",      "академия",   "школа",       "станция",
    "планета",     "галактика",   "корабль",     "экспедиция", "граница",     "перекрёсток",
    "лабиринт",    "башня",       "врата"};
// The heads, nouns and tails are combined by makeSeries. Twenty heads, twenty-five nouns and ten
// tails give exactly 5000 names.
const QStringList SeriesHeads = {"Хроники",     "Сага о",   "Летопись", "Мир",        "Дело",
                                 "Приключения", "Тайны",    "Легенды",  "Истории",    "Записки",
                                 "Цикл",        "Путь",     "Война",    "Наследники", "Странствия",
                                 "Империя",     "Академия", "Звёзды",   "Тени",       "Врата"};
const QStringList SeriesNouns = {"Амбера",  "Севера", "Дракона", "Империи", "Пограничья",
                                 "Магов",   "Клинка", "Короны",  "Ветра",   "Океана",
                                 "Пустоши", "Леса",   "Звезды",  "Ночи",    "Рассвета",
                                 "Заката",  "Башни",  "Острова", "Долины",  "Гор",
                                 "Реки",    "Города", "Храма",   "Сердца",  "Мира"};
// The empty tail gives the bare name, such as "Хроники Амбера". Any other tail is appended after a
// full stop, as in "Хроники Амбера. Начало".
const QStringList SeriesTails = {
    "",         "Начало",      "Возвращение",    "Новая эра",       "Тёмные времена",
    "Наследие", "Пробуждение", "Расколотый мир", "Последняя глава", "Иные берега"};

QString capitalised(const QString &text)
{
    // Only the first character is upper-cased and the rest is left as it is. An empty string comes
    // back unchanged, so left(1) is never taken on nothing.
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Skewed towards the first items, the more so the higher the power: a few prolific authors and
// long series, many authors with one or two books.
int skewed(QRandomGenerator &random, int count, double power)
{
    // generateDouble lies in [0, 1), and raising it to a power above 1 pushes it towards 0. With
    // count 20000 and power 2, a draw of 0.5 gives 5000 and 0.1 gives 200, so half of all draws
    // land in the first quarter. min keeps the result at most count - 1.
    return std::min(count - 1, int(count * std::pow(random.generateDouble(), power)));
}

struct Author
{
    QString last;
    QString first;
};

struct Series
{
    QString name;
    // The number the next book placed in this series gets, starting at 1. buildLibrary increments
    // it, so numbers within a series rise in the order the books are made.
    int next = 1;
};

struct Genre
{
    QString code;
    QString name;
};

// Authors come out in first-name-major order: every surname with the first first name, then every
// surname with the second, and so on. The loop stops as soon as kAuthors are made.
std::vector<Author> makeAuthors()
{
    std::vector<Author> authors;
    authors.reserve(kAuthors);
    for (const QString &first : FirstNames)
        for (const QString &last : Surnames) {
            if (int(authors.size()) == kAuthors)
                return authors;
            QString family = last;
            // Surnames of women end in "а" (Иванова, Полякова), except the indeclinable ones.
            if (FirstNames.indexOf(first) >= FirstNames.indexOf("Анна")
                && (last.endsWith("ов") || last.endsWith("ев") || last.endsWith("ёв")
                    || last.endsWith("ин")))
                family += "а";
            authors.push_back({family, first});
        }
    // Not reached with the lists above; a guard against shortening them.
    throw std::runtime_error("too few names for the authors wanted");
}

std::vector<Series> makeSeries()
{
    std::vector<Series> series;
    for (const QString &tail : SeriesTails)
        for (const QString &head : SeriesHeads)
            for (const QString &noun : SeriesNouns)
                series.push_back({head + ' ' + noun + (tail.isEmpty() ? QString() : ". " + tail)});
    // The three lists give exactly kSeries names, so this keeps them all. With shorter lists it
    // would pad the vector with default entries, and with longer ones it would drop the names past
    // kSeries.
    series.resize(kSeries);
    return series;
}

QString makeTitle(QRandomGenerator &random)
{
    // bounded(4) yields 0 to 3, so a title has two to five words.
    const int words = 2 + int(random.bounded(4));
    QStringList title;
    for (int i = 0; i < words; ++i)
        title << TitleWords[int(random.bounded(TitleWords.size()))];
    return capitalised(title.join(' '));
}

std::vector<Genre> readGenres(fb::Database &db, fb::Transaction &transaction)
{
    // Genres are read ordered by id, so skewed draws over this vector favour the lowest ids. The
    // id serves as the code passed to INSERT_GENRE, and rusname becomes the text of the book's
    // genre list.
    fb::Statement query(db, transaction, "select genreid, rusname from genre order by genreid");
    query.open();
    std::vector<Genre> genres;
    while (query.fetch())
        genres.push_back({query.value(0).toString(), query.value(1).toString()});
    return genres;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // nsecsElapsed is in nanoseconds, so dividing by 1e6 gives milliseconds with a fractional
    // part.
    return timer.nsecsElapsed() / 1e6;
}

void report(const char *what, double ms)
{
    // The label is left-aligned in 58 columns so the times line up. Flushing shows each result at
    // once, even while later steps still run or if the program stops.
    std::printf("%-58s %10.1f ms\n", what, ms);
    std::fflush(stdout);
}

void buildLibrary(const QString &path)
{
    fb::ConnectParams params;
    params.database = path;
    // The schema is created first and the file is then attached. All inserts run in the single
    // transaction started here, which is kept open across batches by commitRetaining.
    database::createLibrary(path, params);
    fb::Database db;
    db.attach(params);
    fb::Transaction transaction(db);
    transaction.start();

    // Each book's id is read from bookid before its row is written. The sequence, author and genre
    // procedures below all take that id.
    fb::Statement nextId(db, transaction, "select id from bookid");
    fb::Statement insertSequence(db, transaction,
                                 "EXECUTE PROCEDURE INSERT_SEQUENCE (:SEQUENCE, :BOOKID)");
    fb::Statement insertBook(
        db, transaction,
        "insert into book (bookid, bookname, autorlist, sequence, seqnumber, sequenceid, "
        "genrelist, "
        "annotation, lang, datein, username, userid, filesize, filename, ext, myid) "
        "values (:BOOKID, :BOOKNAME, :AUTORLIST, :SEQUENCE, :SEQNUMBER, :SEQUENCEID, :GENRELIST, "
        ":ANNOTATION, 'ru', :DATEIN, 'owner', 1, :FILESIZE, :FILENAME, 'fb2', :MYID)");
    fb::Statement insertAuthor(
        db, transaction,
        "EXECUTE PROCEDURE INSERT_AUTHOR (:LASTNAME, :FIRSTNAME, '', '', '', '', :BOOKID)");
    fb::Statement insertGenre(db, transaction,
                              "EXECUTE PROCEDURE INSERT_GENRE (:GENRENAME, :BOOKID)");

    const std::vector<Author> authors = makeAuthors();
    std::vector<Series> series = makeSeries();
    const std::vector<Genre> genres = readGenres(db, transaction);
    // A fixed seed makes every build produce the same books, so timings from separate builds
    // compare like for like.
    QRandomGenerator random(20240506);
    // Every author has a book: the first books go to the authors in turn, the rest to a skewed
    // choice.
    std::vector<int> order(authors.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Skewed draws pick positions in order, not in the authors vector. After the shuffle, the
    // prolific authors are spread over the alphabet instead of all sharing the first first name.
    // The shuffle's own fixed seed keeps that spread the same on every build.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const QDateTime added(QDate(2024, 1, 1), QTime(12, 0));

    for (int book = 0; book < kBooks; ++book) {
        nextId.open();
        nextId.fetch();
        const qint64 id = nextId.value(0).toLongLong();
        // The statement is closed after every fetch so that it can be opened again for the next
        // book's id.
        nextId.close();

        QList<const Author *> bookAuthors{
            &authors[size_t(order[size_t(book < kAuthors ? book : skewed(random, kAuthors, 2))])]};
        // The 3% case gives two co-authors. Otherwise a second draw gives one co-author with 12%
        // odds, about 11.6% of all books, and the rest have a single author.
        const int extra = random.bounded(100) < 3 ? 2 : random.bounded(100) < 12 ? 1 : 0;
        while (bookAuthors.size() < 1 + extra) {
            const Author *coauthor = &authors[size_t(order[size_t(skewed(random, kAuthors, 2))])];
            // A draw that repeats an author already on the book is rejected and the loop draws
            // again.
            if (!bookAuthors.contains(coauthor))
                bookAuthors << coauthor;
        }
        QStringList authorList;
        for (const Author *author : bookAuthors)
            authorList << author->last + ' ' + author->first;

        QVariant sequenceId;
        QString sequenceName;
        QString seqNumber;
        // About 40% of books go into a series. A power of 1.5 skews less than the authors' 2, so
        // series lengths are less uneven than author output.
        if (random.bounded(100) < 40) {
            Series &chosen = series[size_t(skewed(random, kSeries, 1.5))];
            sequenceName = chosen.name;
            // Zero-padded to three digits, so 7 becomes "007". Numbers past 999 keep all their
            // digits.
            seqNumber = QString::number(chosen.next++).rightJustified(3, '0');
            insertSequence.setString("SEQUENCE", sequenceName);
            insertSequence.setInt("BOOKID", id);
            insertSequence.execute();
            // The procedure's first output is taken as the series id and written into the book
            // row. A book outside any series leaves sequenceId as a null QVariant.
            sequenceId = insertSequence.value(0);
        }

        QStringList genreNames;
        QStringList genreCodes;
        const int genreCount =
            1 + (random.bounded(100) < 30 ? 1 : 0) + (random.bounded(100) < 5 ? 1 : 0);
        while (genreCodes.size() < genreCount) {
            // A power of 3 concentrates books on the first genres by id: a draw of 0.5 lands in
            // the first eighth of the list.
            const Genre &genre = genres[size_t(skewed(random, int(genres.size()), 3))];
            if (!genreCodes.contains(genre.code)) {
                genreCodes << genre.code;
                genreNames << genre.name;
            }
        }

        const QString title = makeTitle(random);
        insertBook.setInt("BOOKID", id);
        insertBook.setString("BOOKNAME", title);
        insertBook.setString("AUTORLIST", authorList.join(", "));
        insertBook.setString("SEQUENCE", sequenceName);
        insertBook.setString("SEQNUMBER", seqNumber);
        insertBook.setValue("SEQUENCEID", sequenceId);
        insertBook.setString("GENRELIST", genreNames.join(", "));
        // The annotation is the title followed by three more generated titles in lower case, for
        // example "Тень дракона. Ночь … — …, …."
        insertBook.setString("ANNOTATION", title + ". " + capitalised(makeTitle(random).toLower())
                                               + " — " + makeTitle(random).toLower() + ", "
                                               + makeTitle(random).toLower() + ".");
        // Each book is added one minute after the one before, so book 1440 lands exactly one day
        // after the first.
        insertBook.setTimestamp("DATEIN", added.addSecs(book * 60));
        // File sizes fall between 100 000 and 999 999 bytes.
        insertBook.setDouble("FILESIZE", 100000 + random.bounded(900000));
        insertBook.setString("FILENAME", authorList.first() + '/' + title + ".fb2.zip");
        // The key is the upper-cased title followed by the authors' names run together in upper
        // case, with no separators.
        insertBook.setString("MYID", title.toUpper() + authorList.join(QString()).toUpper());
        insertBook.execute();

        // Authors and genres are linked only after the book row exists, since both procedures are
        // given its id.
        for (const Author *author : bookAuthors) {
            insertAuthor.setString("LASTNAME", author->last);
            insertAuthor.setString("FIRSTNAME", author->first);
            insertAuthor.setInt("BOOKID", id);
            insertAuthor.execute();
        }
        for (const QString &code : genreCodes) {
            insertGenre.setString("GENRENAME", code);
            insertGenre.setInt("BOOKID", id);
            insertGenre.execute();
        }
        if ((book + 1) % kBooksPerCommit == 0) {
            // commitRetaining makes the batch permanent but keeps the transaction and its prepared
            // statements usable, so the loop goes on without preparing them again.
            transaction.commitRetaining();
            std::printf("  %d books\r", book + 1);
            std::fflush(stdout);
        }
    }
    fb::Statement mode(db, transaction, "update verinfo set mode = 1, mount = '/books'");
    mode.execute();
    // Statistics and genre counts are handled after the final commit, so they see every book.
    transaction.commit();
    // As the import does at the end of a run: the indexes were measured on the empty tables, and
    // the genre groups' counts are folded.
    database::RecomputeIndexStatistics(db);
    database::FoldGenreGroupCount(db);
    std::printf("\n");
}

qint64 count(fb::Database &db, const QString &sql)
{
    // Each count runs in a transaction of its own, and only the first column of the first row is
    // returned. This lets it also return an id from a query that selects one.
    fb::Transaction transaction(db);
    transaction.start();
    fb::Statement query(db, transaction, sql);
    query.open();
    query.fetch();
    return query.value(0).toLongLong();
}

// The error dialog would wait for a user: close it and say so.
void closeErrorDialogs()
{
    // Parented to the application so it lives for the whole run. Every 50 ms it looks for the
    // error form, prints its message and rejects it, so a failed open returns instead of blocking
    // on a dialog nobody will answer.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (frmerrmess && frmerrmess->isVisible()) {
            std::printf("the library failed to open: %s\n", qPrintable(frmerrmess->ErrMess));
            frmerrmess->reject();
        }
    });
    timer->start(50);
}

// Where the time goes: each dataset of the three browse pages reopened on its own (Open opens
// those of the page shown, the others open when their page is first shown).
void reportDatasetOpens()
{
    TDMLibrary &dm = *DMLibrary;
    const std::pair<const char *, data::DataSet *> steps[] = {
        {"  qUsers", &dm.qUsers}, {"  qAuthors", &dm.qAuthors},     {"  qBooks", &dm.qBooks},
        {"  qSeq", &dm.qSeq},     {"  qSeqBook", &dm.qSeqBook},     {"  qGrGenre", &dm.qGrGenre},
        {"  qGenre", &dm.qGenre}, {"  qGenreBook", &dm.qGenreBook},
    };
    std::printf("open of each dataset (statement run, first batch of rows fetched):\n");
    for (const auto &[name, dataSet] : steps) {
        // Each dataset is closed first so that the timed open really runs its statement. That
        // separates each dataset's cost from the combined figure for Open.
        dataSet->close();
        report(name, millisecondsOf([dataSet] { dataSet->open(); }));
    }
}

void reportReopens()
{
    std::vector<double> reopens;
    for (int i = 0; i < 3; ++i)
        reopens.push_back(millisecondsOf([] { BaseWork->Open(); }));
    // After sorting, index 1 of the three times is the median, which is less swayed by a single
    // slow or cached run.
    std::sort(reopens.begin(), reopens.end());
    report("TBaseWork::Open again (median of 3)", reopens[1]);
}

// The open library: reopened, its Sequences and Genres pages first shown, back on the Authors
// page, and each browse dataset opened on its own.
void reportOpenedLibrary()
{
    reportReopens();
    // Page 1 is the Sequences page and page 2 the Genres page, which are timed as their lists open
    // on first showing. ShowPage(0) returns to the Authors page before the per-dataset timings.
    report("Sequences page first shown (its lists opened)", millisecondsOf([] { BaseWork->ShowPage(1); }));
    report("Genres page first shown (its lists opened)", millisecondsOf([] { BaseWork->ShowPage(2); }));
    BaseWork->ShowPage(0);
    reportDatasetOpens();
}

// A copy of the library whose index statistics are computed anew. The engine computes an index's
// selectivity only when the index is made or when asked: the build, as the import, asks at its
// end, and opening a library asks when its tables have grown well past their figures.
QString copyWithFreshStatistics(const QString &path)
{
    // The copy sits beside the library. Any older copy is removed first because QFile::copy does
    // not overwrite an existing file.
    const QString copy = QFileInfo(path).absolutePath() + "/bench-library-statistics.fdb";
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("cannot copy the library");
    fb::ConnectParams params;
    params.database = copy;
    fb::Database db;
    db.attach(params);
    database::RecomputeIndexStatistics(db);
    return copy;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a set platform the offscreen one is used, so the grid can be shown and painted with
    // no display. A platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    const char *usage = "usage: library_open_benchmark [FOLDER]\n"
                        "       library_open_benchmark --help\n"
                        "FOLDER, an existing folder, keeps the library for later runs.\n";
    if (args.size() == 2 && (args[1] == u"--help" || args[1] == u"-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    // More than one argument, or a single one starting with '-' other than the help flags, is
    // rejected with exit code 2, as is a path that is not a folder.
    if (args.size() > 2 || (args.size() == 2 && args[1].startsWith(u'-'))) {
        std::fprintf(stderr, "library_open_benchmark: unknown argument \"%s\"\n", qPrintable(args.last()));
        std::fputs(usage, stderr);
        return 2;
    }
    if (args.size() == 2 && !QFileInfo(args[1]).isDir()) {
        std::fprintf(stderr, "library_open_benchmark: \"%s\" is not a folder\n", qPrintable(args[1]));
        std::fputs(usage, stderr);
        return 2;
    }

    // The temporary folder is made even when FOLDER is given. Its destructor removes it, and the
    // temporary library in it, when main returns.
    QTemporaryDir scratch;
    const QString folder = args.size() == 2 ? QDir(args[1]).absolutePath() : scratch.path();
    QDir().mkpath(folder + "/home");
    const QString path = folder + "/bench-library.fdb";
    // An existing bench-library.fdb is reused as it is, so a kept library is measured without the
    // build.
    if (QFileInfo::exists(path)) {
        std::printf("measuring the library already in %s\n", qPrintable(path));
    } else {
        std::printf("building %d books by %d authors in %d series in %s\n", kBooks, kAuthors,
                    kSeries, qPrintable(path));
        report("build", millisecondsOf([&] { buildLibrary(path); }));
    }
    {
        // In its own block, so this connection and the objects of count go out of scope before
        // start-up opens the library.
        fb::ConnectParams params;
        params.database = path;
        fb::Database db;
        db.attach(params);
        std::printf("books %lld, authors %lld, author links %lld, series %lld, genre links %lld\n",
                    count(db, "select count(*) from book"), count(db, "select count(*) from autor"),
                    count(db, "select count(*) from book_autor"),
                    count(db, "select count(*) from sequences"),
                    count(db, "select count(*) from book_genre"));
    }

    // As start-up does it: the program folder, App with its splash, the error log, then BaseWork,
    // which makes the data module and opens the library of DataBaseFile.
    qputenv("SHELVISTA_HOME", QFile::encodeName(folder + "/home"));
    // The same order as start-up: App, then the error log, then the library path that TBaseWork
    // opens. The dialog closer must be running before that open.
    App = new TApp;
    ErrLog = new TErrLog;
    App->DataBaseFile = path;
    closeErrorDialogs();

    report("TBaseWork::TBaseWork (data module and first Open)",
           millisecondsOf([] { BaseWork = new TBaseWork; }));
    // A failed open leaves the data module disconnected. The dialog closer has already printed
    // why, and the run ends with exit code 1.
    if (!DMLibrary->DataBaseMain.isConnected())
        return 1;
    reportOpenedLibrary();
    TDMLibrary &dm = *DMLibrary;

    // Finding books by a word of their titles, and the author list of one alphabet letter.
    // The search list fetches every row as it opens.
    report("search by a word (\"ДРАКОН\": answered, every row fetched)",
           millisecondsOf([] { BaseWork->Search(QStringLiteral("ДРАКОН")); }));
    // The search list fetches every row as it opens, so recordCount here is the full number of
    // matches.
    std::printf("  %d books found\n", dm.qSearch.recordCount());
    report("authors of one alphabet letter (\"П\", first rows)", millisecondsOf([] {
               BaseWork->FilterAuthors(QStringLiteral("П"));
           }));
    BaseWork->FilterAuthors(QStringLiteral("*"));

    // The Authors page: a grid of the current author's books.
    QTableView view;
    // Each pair maps a field of qBooks to a column header of the grid.
    data::DataSetModel model(&dm.qBooks,
                             {{"BOOKNAME", "Title"},
                              {"SEQUENCE", "Series"},
                              {"SEQNUMBER", "No."},
                              {"GENRE", "Genre"},
                              {"FILESIZE", "Size"},
                              {"AVRG", "Rating"}},
                             &view);
    view.setModel(&model);
    view.resize(1000, 600);
    // The first author is made current and its books closed, so the timed step covers the open of
    // the books as well as showing and painting the grid.
    dm.qAuthors.first();
    dm.qBooks.close();
    report("first author's books shown (opened, grid shown and painted)", millisecondsOf([&] {
               dm.qBooks.open();
               view.show();
               view.viewport()->repaint();
           }));
    std::vector<double> moves;
    // Each step moves to the next author, makes qBooks catch up with the new author at once, and
    // repaints. The time therefore includes the reload of the books that would otherwise wait.
    for (int i = 0; i < 20; ++i)
        moves.push_back(millisecondsOf([&] {
            dm.qAuthors.next();
            dm.qBooks.flushPendingDetail();
            view.viewport()->repaint();
        }));
    std::sort(moves.begin(), moves.end());
    // With 20 sorted times, index 10 is the upper of the two middle values.
    report("next author's books shown (median of 20)", moves[moves.size() / 2]);
    report("next author's books shown (slowest of 20)", moves.back());

    // The author with the most books.
    fb::ConnectParams params;
    params.database = path;
    fb::Database db;
    db.attach(params);
    const qint64 prolific =
        count(db, "select first 1 autorid from book_autor group by autorid order by count(*) desc");
    const qint64 prolificBooks = count(
        db, QStringLiteral("select count(*) from book_autor where autorid = %1").arg(prolific));
    // Found first, so that only the reopen of the books and the painting are measured.
    dm.qAuthors.locate("AUTORID", prolific);
    report(qPrintable(QStringLiteral("books of the most prolific author (%1 books) shown")
                          .arg(prolificBooks)),
           millisecondsOf([&] {
               dm.qBooks.flushPendingDetail();
               view.viewport()->repaint();
           }));
    db.detach();

    std::printf("the same library with its index statistics computed anew:\n");
    // The copy becomes the library path, and reportOpenedLibrary's first Open loads it. The same
    // measurements then show what fresh statistics change.
    App->DataBaseFile = copyWithFreshStatistics(path);
    reportOpenedLibrary();
    // The library is disconnected before its file is removed.
    DMLibrary->DisconnectLibrary();
    QFile::remove(App->DataBaseFile);

    // BaseWork is deleted before the data module, and App last, each pointer cleared after its
    // object goes.
    delete BaseWork;
    BaseWork = nullptr;
    delete DMLibrary;
    DMLibrary = nullptr;
    delete App;
    App = nullptr;
    return 0;
}
