#include "import/UBookInsert.h"

#include "core/UApp.h"
#include "core/UStruct.h"
#include "database/UBookQueries.h"
#include "fb2/UBookRead.h"
#include "import/BookFilePlacement.h"
#include "import/CoverJpeg.h"
#include "platform/fb/Statement.h"
#include "platform/files/Folder.h"
#include "platform/text/ProperCase.h"
#include "platform/text/Trim.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The word delimiters of the stored texts.
const QString NameDelimiters = QStringLiteral(" ");
const QString KeywordDelimiters = QStringLiteral(" ,;");
const QString SequenceDelimiters = QStringLiteral(" ,-");
// The sequence procedure gets the name without the comma as a delimiter.
const QString SequenceProcedureDelimiters = QStringLiteral(" -");

// The widths of the genre key columns, GENRE.GENREID and GENREALT.ALTID: a longer code is in
// neither, and binding it would fail the comparison instead of finding nothing.
constexpr int GenreIdWidth = 25;
constexpr int AltIdWidth = 30;

const char PersonCall[] = " (?LASTNAME, ?FIRSTNAME, ?MIDNAME, ?NICKNAME, ?EMAIL, ?HOMEPAGE, ?BOOKID)";

// Adds the detail line of a value longer than its column: with the flag set it says only that,
// with the flag clear it also announces the cut.
void CheckFieldLength(const QString &column, const QString &value, bool flag, QStringList &details)
{
    if (Struct->LengthLeft(column, int(value.size())) < 0)
        details.append(column + u' '
                       + App->Translate(flag ? QStringLiteral("length more than field size")
                                             : QStringLiteral("length more than field size. Will be truncate")));
}

// The value cut to the length of its column.
QString cut(const QString &value, const QString &column)
{
    return value.left(Struct->LengthLeft(column, 0));
}

QString seqNumberText(const QString &number)
{
    return number.size() >= 3 ? number : QString(3 - number.size(), u'0') + number;
}

// BOOK.FILENAME: the author folder and the archive's name, the path relative to the mount point.
QString StoredFileName(const QString &StorageFolder, const QString &FileName)
{
    return StorageFolder + u'/' + FileName;
}

} // namespace

qint64 FileSizeOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

struct TBookInsert::Statements
{
    Statements(fb::Database &db, fb::Transaction &tr)
        : qBookId(db, tr, "select id from bookid"),
          // The whole row at once, the cover and the archive with it: each later update of the
          // new row would cost the engine another round of its work on the row.
          qInsBook(db, tr,
                   "insert into book (sequenceid, genrelist, oldid, myid, bookid, bookname, annotation, "
                   "keywords, datevalue, lang, srclang, sequence, seqnumber, autorlist, datevisible, "
                   "datein, username, userid, coverpage, text, filesize, filename, ext)\n"
                   "values (:sequenceid, :genrelist, :oldid, :myid, :bookid, :bookname, :annotation, "
                   ":keywords, :datevalue, :lang, :srclang, :sequence, :seqnumber, :autorlist, "
                   ":datevisible, :datein, :username, :userid, :coverpage, :text, :filesize, :filename, :ext)"),
          qFileNameTaken(db, tr, StoredNameCountSql()),
          qInsertSequence(db, tr, "EXECUTE PROCEDURE INSERT_SEQUENCE (?SEQUENCE, ?BOOKID)"),
          spInsertAutor(db, tr, QStringLiteral("EXECUTE PROCEDURE INSERT_AUTHOR") + PersonCall),
          spInsertDocAuthor(db, tr, QStringLiteral("EXECUTE PROCEDURE INSERT_DOCAUTHOR") + PersonCall),
          spInsertTranslator(db, tr, QStringLiteral("EXECUTE PROCEDURE INSERT_TRANSL") + PersonCall),
          qInsertDocInfo(db, tr,
                         "INSERT INTO DOCINFO (BOOKID, PROGUSED, SRCURL, SRCOCR, DATEVALUE, DATETIME, "
                         "VERSION, FILEDATE, BOOKNAME, PUBLISHER, CITY, \"YEAR\", ISBN, HISTORY, CUSTOMINFO)\n"
                         "VALUES (:BOOKID, :PROGUSED, :SRCURL, :SRCOCR, :DATEVALUE, :DATETIME, :VERSION, "
                         ":FILEDATE, :BOOKNAME, :PUBLISHER, :CITY, :YEAR, :ISBN, :HISTORY, :CUSTOMINFO)"),
          spInsertGenre(db, tr, "EXECUTE PROCEDURE INSERT_GENRE (?GENRENAME, ?BOOKID)"),
          qGetGenre(db, tr, "select rusname,engname from genre where genreid=:genrename"),
          qGetAltGenre(db, tr,
                       "select rusname,engname from genrealt a,genre b where a.genreid=b.genreid "
                       "and altid=:genrename")
    {
    }

    fb::Statement qBookId;
    fb::Statement qInsBook;
    fb::Statement qFileNameTaken;
    fb::Statement qInsertSequence;
    fb::Statement spInsertAutor;
    fb::Statement spInsertDocAuthor;
    fb::Statement spInsertTranslator;
    fb::Statement qInsertDocInfo;
    fb::Statement spInsertGenre;
    fb::Statement qGetGenre;
    fb::Statement qGetAltGenre;
};

namespace {

// The first row for the code, or nothing when there is no row or the code is longer than the
// column it is compared with.
std::optional<QVariantList> firstRow(fb::Statement &query, const QString &name, const QString &code,
                                     int width)
{
    if (code.size() > width)
        return std::nullopt;
    query.setString(name, code);
    query.open();
    std::optional<QVariantList> row;
    if (query.fetch()) {
        row.emplace();
        for (int i = 0; i < query.columnCount(); ++i)
            row->append(query.value(i));
    }
    query.close();
    return row;
}

void insertPersons(fb::Statement &procedure, const QList<Person> &persons, qint64 bookId,
                   const QString &stepText, QStringList &details, QString &StepText)
{
    for (const Person &person : persons) {
        const QString lastName = text::trim(text::ProperCase(person.LastName, NameDelimiters));
        const QString firstName = text::trim(text::ProperCase(person.FirstName, NameDelimiters));
        const QString midName = text::trim(text::ProperCase(person.MidName, NameDelimiters));
        CheckFieldLength(QStringLiteral("LASTNAME"), lastName, true, details);
        CheckFieldLength(QStringLiteral("FIRSTNAME"), firstName, true, details);
        CheckFieldLength(QStringLiteral("MIDNAME"), midName, true, details);
        CheckFieldLength(QStringLiteral("NICKNAME"), person.NickName, false, details);
        CheckFieldLength(QStringLiteral("EMAIL"), person.Email, false, details);
        CheckFieldLength(QStringLiteral("HOMEPAGE"), person.HomePage, false, details);
        procedure.setString("LASTNAME", lastName);
        procedure.setString("FIRSTNAME", firstName);
        procedure.setString("MIDNAME", midName);
        procedure.setString("NICKNAME", cut(person.NickName, "NICKNAME"));
        procedure.setString("EMAIL", cut(person.Email, "EMAIL"));
        procedure.setString("HOMEPAGE", cut(person.HomePage, "HOMEPAGE"));
        procedure.setInt("BOOKID", bookId);
        StepText = App->Translate(stepText);
        procedure.execute();
    }
}

} // namespace

TBookInsert::TBookInsert(fb::Database &database, fb::Transaction &transaction)
    : q(std::make_unique<Statements>(database, transaction))
{
}

TBookInsert::~TBookInsert() = default;

QString TBookInsert::GenreDisplayName(const QString &code, const QString &language)
{
    const QString trimmed = text::trim(code);
    auto row = firstRow(q->qGetGenre, "genrename", trimmed.left(GenreIdWidth), GenreIdWidth);
    if (!row)
        row = firstRow(q->qGetAltGenre, "genrename", trimmed, AltIdWidth);
    if (!row)
        return code;
    return (language == u"rus" ? row->value(0) : row->value(1)).toString();
}

QString TBookInsert::FreeFileName(const QString &StorageFolder, const QString &FileName,
                                  const QString &ReplacedFileName)
{
    return FreeStoredFileName(App->MountPoint, StorageFolder, FileName, ReplacedFileName, [this](const QString &stored) {
        return StoredNameTaken(q->qFileNameTaken, stored);
    });
}

void TBookInsert::InsertBook(Tbook &book, BookInsertWork &work, QStringList &details,
                             QString &StepText, TBookFilePlacement &placement)
{
    // The new key.
    q->qBookId.open();
    if (!q->qBookId.fetch())
        throw std::runtime_error("The library gave no new book id");
    work.BookId = q->qBookId.value("id").toLongLong();
    q->qBookId.close();

    // The genre names, as the book lists show them.
    QString genreList;
    for (const QString &code : std::as_const(book.Genres)) {
        CheckFieldLength(QStringLiteral("GENREID"), code, true, details);
        genreList += GenreDisplayName(code, QStringLiteral("rus")) + QStringLiteral(", ");
    }
    work.GenreList = text::trim(genreList);
    work.GenreList.chop(1);

    // The sequence.
    work.SequenceId = 0;
    const QString sequenceName = text::trim(book.SequenceName);
    if (!sequenceName.isEmpty()) {
        q->qInsertSequence.setString("SEQUENCE", cut(text::ProperCase(sequenceName, SequenceProcedureDelimiters), "SEQUENCE"));
        q->qInsertSequence.setInt("BOOKID", work.BookId);
        q->qInsertSequence.execute();
        work.SequenceId = q->qInsertSequence.value("SEQUENCEID").toLongLong();
    }

    // The cover, always kept as JPEG. A cover that cannot be read costs the book its cover,
    // not its place in the library.
    const PreparedCover &cover = work.Cover;
    if (cover.Present && !cover.Jpeg)
        details.append(App->Translate(QStringLiteral("Cover")) + u' '
                       + App->Translate(QStringLiteral("cannot be read, the book is stored without it")));

    // The book archive: in the row, or as a file under the mount point. Where the file is,
    // relative to the mount point, is kept in both modes.
    QString fileName = QFileInfo(work.ArchivePath).fileName();
    QByteArray archive;
    if (App->WorkMode == 0) {
        StepText = App->Translate(QStringLiteral("Insert Book Content"));
        archive = files::ReadWholeFile(work.ArchivePath);
        work.FileSize = archive.size();
    } else {
        work.FileSize = FileSizeOf(work.ArchivePath);
        StepText = App->Translate(QStringLiteral("Place Book Content"));
        fileName = FreeFileName(work.StorageFolder, fileName, work.ReplacedFileName);
        placement.Stage(App->MountPoint, work.StorageFolder, fileName, work.ArchivePath);
    }

    // The BOOK row, each value checked against its column first.
    CheckFieldLength(QStringLiteral("GENRELIST"), work.GenreList, false, details);
    CheckFieldLength(QStringLiteral("AUTORLIST"), work.AutorList, false, details);
    CheckFieldLength(QStringLiteral("MYID"), work.MyId, false, details);
    CheckFieldLength(QStringLiteral("BOOKNAME"), book.BookTitle, true, details);
    CheckFieldLength(QStringLiteral("ANNOTATION"), book.Annotation, false, details);
    CheckFieldLength(QStringLiteral("KEYWORDS"), book.Keywords, false, details);
    CheckFieldLength(QStringLiteral("SEQUENCE"), book.SequenceName, false, details);
    const QString seqNumber = seqNumberText(book.SequenceNumber);
    CheckFieldLength(QStringLiteral("SEQNUMBER"), seqNumber, false, details);
    CheckFieldLength(QStringLiteral("OLDID"), book.DocumentId, false, details);
    fb::Statement &insert = q->qInsBook;
    if (work.SequenceId != 0)
        insert.setInt("sequenceid", work.SequenceId);
    else
        insert.setNull("sequenceid");
    insert.setString("genrelist", cut(work.GenreList, "GENRELIST"));
    insert.setString("oldid", cut(book.DocumentId, "OLDID"));
    insert.setString("myid", cut(work.MyId, "MYID"));
    insert.setInt("bookid", work.BookId);
    insert.setString("bookname", cut(text::ProperCase(book.BookTitle, NameDelimiters), "BOOKNAME"));
    insert.setString("annotation", cut(book.Annotation, "ANNOTATION"));
    insert.setString("keywords", cut(text::ProperCase(book.Keywords, KeywordDelimiters), "KEYWORDS"));
    insert.setDate("datevalue", book.DateValue);
    insert.setString("lang", cut(book.Lang, "LANG"));
    insert.setString("srclang", cut(book.SrcLang, "SRCLANG"));
    insert.setString("sequence", cut(text::ProperCase(book.SequenceName, SequenceDelimiters), "SEQUENCE"));
    insert.setString("seqnumber", cut(seqNumber, "SEQNUMBER"));
    insert.setString("autorlist", cut(work.AutorList, "AUTORLIST"));
    insert.setString("datevisible", cut(book.DateText, "DATEVISIBLE"));
    insert.setDate("datein", QDate::currentDate());
    insert.setString("username", App->CurrentUserName);
    insert.setInt("userid", App->CurrentUserId);
    if (cover.Jpeg)
        insert.setBlob("coverpage", *cover.Jpeg);
    else
        insert.setNull("coverpage");
    if (App->WorkMode == 0)
        insert.setBlob("text", archive);
    else
        insert.setNull("text");
    insert.setDouble("filesize", double(work.FileSize));
    insert.setString("filename", StoredFileName(work.StorageFolder, fileName));
    insert.setString("ext", QStringLiteral("fb2"));
    StepText = App->Translate(QStringLiteral("Insert Book"));
    insert.execute();

    // The people.
    insertPersons(q->spInsertAutor, book.Authors, work.BookId, QStringLiteral("Insert Author"), details, StepText);
    insertPersons(q->spInsertDocAuthor, book.DocumentAuthors, work.BookId,
                  QStringLiteral("Insert Document Author"), details, StepText);
    insertPersons(q->spInsertTranslator, book.Translators, work.BookId, QStringLiteral("Insert Translator"),
                  details, StepText);

    // The document information.
    const struct
    {
        const char *check;
        const char *param;
        const QString &value;
        const char *cutAs;
    } docInfo[] = {
        {"PROGUSED", "PROGUSED", book.ProgramUsed, "PROGUSED"},
        {"SRCURL", "SRCURL", book.SrcUrl, "SRCURL"},
        {"SRCOCR", "SRCOCR", book.SrcOcr, "SRCOCR"},
        {"DATETIME", "DATETIME", book.DocDateText, "DATETIME"},
        {"VERSION", "VERSION", book.Version, "VERSION"},
        {"DOCBOOKNAME", "BOOKNAME", book.PublishBookName, "DOCBOOKNAME"},
        {"PUBLISHER", "PUBLISHER", book.Publisher, "PUBLISHER"},
        {"CITY", "CITY", book.City, "CITY"},
        {"YEAR", "YEAR", book.Year, "YEAR"},
        {"ISBN", "ISBN", book.Isbn, "ISBN"},
    };
    fb::Statement &docInsert = q->qInsertDocInfo;
    for (const auto &column : docInfo)
        CheckFieldLength(QString::fromLatin1(column.check), column.value, true, details);
    for (const auto &column : docInfo)
        docInsert.setString(QString::fromLatin1(column.param), cut(column.value, QString::fromLatin1(column.cutAs)));
    docInsert.setInt("BOOKID", work.BookId);
    docInsert.setDate("DATEVALUE", book.DocDateValue);
    docInsert.setDate("FILEDATE", work.FileDate.date());
    docInsert.setString("HISTORY", book.History);
    docInsert.setString("CUSTOMINFO", book.CustomInfo);
    StepText = App->Translate(QStringLiteral("Insert Document Info"));
    docInsert.execute();

    // The genre links: the procedure links the catalogue's genre of the code or of its
    // alternative code, and "Not defined" for a code the catalogue does not know. A code longer
    // than both keys is none of the catalogue's and goes as NULL, which matches nothing.
    for (const QString &code : std::as_const(book.Genres)) {
        if (code.size() > std::max(GenreIdWidth, AltIdWidth))
            q->spInsertGenre.setNull("GENRENAME");
        else
            q->spInsertGenre.setString("GENRENAME", code);
        q->spInsertGenre.setInt("BOOKID", work.BookId);
        StepText = App->Translate(QStringLiteral("Insert new genre"));
        q->spInsertGenre.execute();
    }
}
