// The search, the news, the lists of the Search results page, the author filter and the page
// refresh of the open library.
#include "database/UBaseWork.h"

#include "core/UApp.h"
#include "database/UDMLibrary.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// The columns every list of the Search results page shows, after the user's own read and
// favourite marks.
const QStringList SearchColumns = {
    "select filename,ANNOTATION,autorlist,bookname,a.bookid,a.genrelist as genre,",
    "text,coverpage,sequence,seqnumber,a.userid,a.username,a.filesize,",
};
const QString ReadedColumn =
    "(select readed from history where history.bookid=a.bookid and userid=:userid) as readed,";
const QString FavoritsColumn =
    "(select favorits from history where history.bookid=a.bookid and userid=:userid) as favorits,";
const QString NotesCountColumn = "(select count(*)  from notes where notes.bookid=a.bookid) as notescnt";
const QString GradeColumn = "(select avg(point) from grade where grade.bookid=a.bookid) as avrg";
const QString SearchOrder = "order by autorlist,sequence,seqnumber";

// The pattern as a value of its own width, whichever text it is compared with.
const QString Pattern = QStringLiteral("cast(:pattern as varchar(255))");

// The found books, from the narrow search table: its text joins the four searched columns with
// the byte 0x01. An order on the table's own columns sorts these narrow rows, before
// the wide BOOK rows are read; the derived table names its one column apart from BOOK's, so that
// an order the grid writes from its column names stays unambiguous outside.
const QString FoundBooks = "from (select bookid from book_search where searchtext like " + Pattern;
const QString JoinBooks = QStringLiteral(") found_books (foundid) left join book a on a.bookid = found_books.foundid");

// A "%" or "_" in the text may match across two of the joined columns, and so may the joining
// byte itself: each column is then compared on its own as well.
const QString EachColumnMatches = "and (uppercase(a.sequence) like " + Pattern + " or uppercase(a.autorlist) like " + Pattern
                                  + " or uppercase(a.bookname) like " + Pattern + " or uppercase(a.keywords) like " + Pattern
                                  + ")";

bool mayMatchAcrossColumns(const QString &text)
{
    return text.contains(u'%') || text.contains(u'_') || text.contains(QChar(1));
}

// Whether an order names only columns that the search table holds as BOOK holds them.
bool sortsByFoundColumns(const QString &order)
{
    static const QRegularExpression orderBy(QStringLiteral("^\\s*order\\s+by\\s+"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = orderBy.match(order);
    if (!match.hasMatch())
        return false;
    for (const QString &item : order.mid(match.capturedEnd()).split(u',')) {
        const QStringList words = item.simplified().toLower().split(u' ');
        const bool column = QStringList{"autorlist", "sequence", "seqnumber"}.contains(words.first());
        const bool direction = words.size() == 1 || (words.size() == 2 && (words[1] == "asc" || words[1] == "desc"));
        if (!column || !direction)
            return false;
    }
    return true;
}

// A list keeps the order its grid's sort marks gave it: the last line of its statement, which
// the grid writes from its own column names.
QString currentOrder(const data::DataSet &books, const QString &defaultOrder)
{
    return books.lines().isEmpty() ? defaultOrder : books.lines().last();
}

// Opens qSearch anew on the columns every Search results list shows and the rest of its
// statement, for the current user; params gives the statement's other values.
TBaseWork::ListOutcome openSearchList(const QStringList &rest, const QVariantMap &params = {})
{
    data::DataSet &search = DMLibrary->qSearch;
    search.close();
    search.setSql(SearchColumns + rest);
    search.clearParams();
    search.setParam("userid", App->CurrentUserId);
    for (auto param = params.cbegin(); param != params.cend(); ++param)
        search.setParam(param.key(), param.value());
    search.open();
    return search.isEmpty() ? TBaseWork::ListOutcome::NothingFound : TBaseWork::ListOutcome::Found;
}

} // namespace

QString TBaseWork::SearchListOrder() const
{
    const QStringList lines = DMLibrary->qSearch.lines();
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        return lines.last();
    return m_searchOrder.isEmpty() ? SearchOrder : m_searchOrder;
}

TBaseWork::ListOutcome TBaseWork::Search(const QString &text)
{
    if (text.trimmed().isEmpty())
        return ListOutcome::Blank;
    m_searchOrder = SearchListOrder();
    const bool sortedFirst = sortsByFoundColumns(m_searchOrder);
    const QString typed = text.left(MaxSearchText);
    // The typed text is a value, never a part of the statement: quotes and SQL in it are
    // searched for as they stand. The search edit upper-cases what is typed; a text from
    // elsewhere is compared the same way.
    return openSearchList({ReadedColumn, FavoritsColumn, NotesCountColumn + ",", GradeColumn, FoundBooks,
                           sortedFirst ? m_searchOrder : QString(), JoinBooks,
                           "where a.bookid is not null " + (mayMatchAcrossColumns(typed) ? EachColumnMatches : QString()),
                           sortedFirst ? QString() : m_searchOrder},
                          {{"pattern", "%" + typed.toUpper() + "%"}});
}

TBaseWork::ListOutcome TBaseWork::ShowReadingPlan()
{
    // The plan's own READED, which marking the book read keeps up to date.
    return openSearchList({"readed,", FavoritsColumn, NotesCountColumn, "from book a,toread b",
                           "where a.bookid=b.bookid and b.userid=:userid", SearchListOrder()});
}

TBaseWork::ListOutcome TBaseWork::ShowBooksWithNotes()
{
    return openSearchList({ReadedColumn, FavoritsColumn, NotesCountColumn, "from book a,notes b",
                           "where a.bookid=b.bookid", SearchListOrder()});
}

void TBaseWork::RemoveFromReadingPlan()
{
    TDMLibrary &dm = *DMLibrary;
    const data::DataSet::Place place = dm.qSearch.place();
    dm.qUnmarkToRead.setParam("USERID", App->CurrentUserId);
    dm.qUnmarkToRead.setParam("BOOKID", dm.qSearch.field("bookid"));
    dm.qUnmarkToRead.execute();
    dm.qSearch.reopen();
    dm.qSearch.returnTo(place);
}

TBaseWork::NewsPeriod TBaseWork::ShowNews(NewsPeriod period)
{
    QString condition;
    QVariant from;
    QVariant to;
    const QDate today = QDate::currentDate();
    switch (period.Range) {
    case LastWeek:
        condition = "where datein > :dfrom";
        from = QDateTime::currentDateTime().addDays(-7);
        break;
    case LastMonth:
        condition = "where datein > :dfrom";
        from = QDateTime(today.addDays(-31), QTime(0, 0));
        break;
    case LastYear:
        condition = "where datein > :dfrom";
        from = QDateTime(today.addDays(-365), QTime(0, 0));
        break;
    case CustomPeriod:
        if (!period.From.isValid())
            period.From = today;
        if (!period.To.isValid())
            period.To = today;
        if (period.From == period.To) {
            condition = "where cast(datein as date) = :dto";
        } else {
            condition = "where cast(datein as date) between :dfrom and :dto";
            from = qMin(period.From, period.To);
        }
        to = qMax(period.From, period.To);
        break;
    default:
        // No period chosen: every book.
        break;
    }

    data::DataSet &news = DMLibrary->qNews;
    const QString order = currentOrder(news, "order by a.datein,a.sequence,a.seqnumber");
    news.close();
    news.setSql({"select a.bookname,a.sequence,a.seqnumber,a.annotation,a.coverpage,a.autorlist,a.filename,"
                 "a.bookid,a.text,a.datein,a.userid,a.username,a.filesize,",
                 "genrelist as genre,", ReadedColumn, FavoritsColumn, NotesCountColumn + ",", GradeColumn, "from",
                 "book_autor b", "left outer join", "book a on a.bookid=b.bookid", condition, order});
    news.clearParams();
    news.setParam("userid", App->CurrentUserId);
    news.setParam("dfrom", from);
    news.setParam("dto", to);
    news.open();
    return period;
}

void TBaseWork::FilterAuthors(const QString &tabText)
{
    data::DataSet &authors = DMLibrary->qAuthors;
    authors.close();
    authors.clearParams();
    QStringList condition;
    // A tab of "*" lists every author; so does an empty one, which has no letter to filter by.
    if (!tabText.isEmpty() && !tabText.startsWith(u'*')) {
        condition << "where (";
        for (int i = 0; i < tabText.size(); ++i) {
            if (i > 0)
                condition << "or";
            // Each letter is a value: the statement only numbers them.
            const QString name = QStringLiteral("letter%1").arg(i);
            condition << "lastname like :" + name;
            authors.setParam(name, tabText.mid(i, 1) + "%");
        }
        condition << ")";
    }
    authors.setSql(TDMLibrary::AuthorsSql(condition));
    authors.open();
}

TBaseWork::PagePlace TBaseWork::PlaceOn(int page) const
{
    TDMLibrary &dm = *DMLibrary;
    PagePlace place;
    place.page = page;
    switch (page) {
    case 0:
        place.lists[0] = dm.qAuthors.place();
        place.lists[1] = dm.qBooks.place();
        break;
    case 1:
        place.key = dm.qSeq.recNo() > 0 ? dm.qSeq.field("sequence") : QVariant();
        place.lists[0] = dm.qSeq.place();
        place.lists[1] = dm.qSeqBook.place();
        break;
    case 2:
        place.lists[0] = dm.qGrGenre.place();
        place.lists[1] = dm.qGenre.place();
        place.lists[2] = dm.qGenreBook.place();
        break;
    default:
        place.page = -1;
        break;
    }
    return place;
}

void TBaseWork::ReopenAt(const PagePlace &place)
{
    TDMLibrary &dm = *DMLibrary;
    switch (place.page) {
    case 0:
    case 1: {
        data::DataSet &master = place.page == 0 ? dm.qAuthors : dm.qSeq;
        data::DataSet &books = place.page == 0 ? dm.qBooks : dm.qSeqBook;
        master.reopen();
        if (!place.key.isValid() || !master.locate("sequence", place.key))
            master.returnTo(place.lists[0]);
        books.reopen();
        books.returnTo(place.lists[1]);
        break;
    }
    case 2: {
        // Each list opens on its master's row, once the master is back on it.
        data::DataSet *const lists[] = {&dm.qGrGenre, &dm.qGenre, &dm.qGenreBook};
        for (data::DataSet *list : lists)
            list->close();
        for (int i = 0; i < 3; ++i) {
            lists[i]->open();
            lists[i]->returnTo(place.lists[i]);
        }
        break;
    }
    default:
        // The Search results and News pages keep their lists as they are.
        break;
    }
}

void TBaseWork::RefreshPage(int page)
{
    const PagePlace place = PlaceOn(page);
    try {
        ReopenAt(place);
    } catch (...) {
        // The lists are closed now: where the user was is known only from before.
        m_failedPlace = place;
        throw;
    }
    m_failedPlace = PagePlace();
}

void TBaseWork::RefreshCurrentBook(data::DataSet &books)
{
    const QVariant book = books.isOpen() && books.recNo() > 0 ? books.field("bookid") : QVariant();
    books.reopen();
    if (book.isValid())
        books.locate("bookid", book);
}
