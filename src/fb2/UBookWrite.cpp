/*
 * Rebuilds a stored FB2 book: the body and everything after it are kept from the stored bytes,
 * while the description and the cover binary are written anew from the library's rows. Write sets
 * the order: PrepareStoredFile splits the stored file into its declaration, its root tag and the
 * kept body text, all in the file's own byte form. LoadFromDatabase then fills the member fields,
 * which HeaderText, OutputName and the cover step read. The pieces are joined, written to the
 * temporary folder, checked as XML and zipped, and FileName is set only when all of that succeeds.
 */
#include "fb2/UBookWrite.h"

#include "core/UApp.h"
#include "database/UBaseWork.h"
#include "fb2/Base64Unit.h"
#include "fb2/Fb2Scan.h"
#include "fb2/UZipUnzip.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/files/Folder.h"
#include "platform/text/FileNames.h"
#include "platform/text/Trim.h"
#include "platform/ui/Prompter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <iconv.h>

namespace {

// The namespace given to every href prefix that DeclareMissingPrefixes adds, and to xlink.
constexpr char kXLink[] = "http://www.w3.org/1999/xlink";

// --- the stored file as text -------------------------------------------------------------------

using Form = TBookWriter::TextForm;

// Only the first two bytes decide. A byte order mark FF FE, or a non-zero byte followed by zero
// (e.g. "<" as 3C 00), means UTF-16LE; FE FF or a zero followed by a non-zero means UTF-16BE.
// Anything else, UTF-8 included, and any input shorter than two bytes is Bytes.
Form formOf(const QByteArray &bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = quint8(bytes[0]), b1 = quint8(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 != 0 && b1 == 0))
            return Form::Utf16LE;
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 != 0))
            return Form::Utf16BE;
    }
    return Form::Bytes;
}

// The characters of the file, up to a NUL (which ends the text); a byte order mark stays.
QString decodeForm(const QByteArray &bytes, Form form)
{
    QString text;
    if (form == Form::Bytes) {
        // Latin-1 maps each byte to one character and encodeForm maps it back with toLatin1, so
        // any byte sequence comes back unchanged. A UTF-8 multibyte character shows as several
        // characters, which the ASCII-only patterns below do not care about.
        text = QString::fromLatin1(bytes);
    } else {
        // An odd trailing byte is dropped by the integer division: 7 bytes give 3 characters.
        text.resize(bytes.size() / 2);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto *unit = reinterpret_cast<const uchar *>(bytes.constData() + 2 * i);
            text[i] = QChar(form == Form::Utf16LE ? qFromLittleEndian<quint16>(unit)
                                                  : qFromBigEndian<quint16>(unit));
        }
    }
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QByteArray encodeForm(const QString &text, Form form)
{
    if (form == Form::Bytes)
        return text.toLatin1();
    // Each 16-bit unit becomes two bytes, so a surrogate pair stays as its two units.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        auto *unit = reinterpret_cast<uchar *>(bytes.data() + 2 * i);
        if (form == Form::Utf16LE)
            qToLittleEndian<quint16>(text[i].unicode(), unit);
        else
            qToBigEndian<quint16>(text[i].unicode(), unit);
    }
    return bytes;
}

// The line break the file uses after its first line: CR LF, LF or CR (CR LF when it has none).
QString lineBreakOf(const QString &text)
{
    // Only the first CR or LF counts; a CR is joined with a following LF into CR LF.
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at < 0)
        return QStringLiteral("\r\n");
    if (text[at] == u'\r')
        return at + 1 < text.size() && text[at + 1] == u'\n' ? QStringLiteral("\r\n")
                                                             : QStringLiteral("\r");
    return QStringLiteral("\n");
}

// --- the pieces of the stored file -------------------------------------------------------------

// The XML declaration at the start of the text, a byte order mark included; empty when the file
// starts with anything else.
QString declarationOf(const QString &text)
{
    // The optional mark is the single U+FEFF that a UTF-16 decoding keeps. The lazy match ends at
    // the first "?>", and \A keeps any later declaration-like text from matching.
    static const QRegularExpression declaration(QStringLiteral("\\A\\x{FEFF}?[ \t\r\n]*<\\?xml.*?\\?>"),
                                                QRegularExpression::DotMatchesEverythingOption);
    return declaration.match(text).captured();
}

QString declaredEncoding(const QString &declaration)
{
    // The back-reference makes the value end at the quote that opened it. The result is
    // upper-cased (encoding='windows-1251' gives WINDOWS-1251), and UTF-8 is the answer when no
    // encoding attribute is present.
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*([\"'])(.*?)\\1"));
    const QRegularExpressionMatch match = encoding.match(declaration);
    return match.hasMatch() ? match.captured(2).trimmed().toUpper() : QStringLiteral("UTF-8");
}

// The id of the old cover picture: the reference of the coverpage's image without its "#".
QString oldCoverId(const QString &text, const QString &defaultId)
{
    // Only the first coverpage block counts. Its text after the first "#" is cut at the next
    // quote, so a block holding image l:href="#cover.jpg" yields cover.jpg.
    static const QRegularExpression coverpage(QStringLiteral("<coverpage.*?>.+?</coverpage>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = coverpage.match(text);
    if (!match.hasMatch())
        return defaultId;
    QString id = match.captured();
    const qsizetype hash = id.indexOf(u'#');
    if (hash >= 0)
        id = id.mid(hash + 1);
    static const QRegularExpression valueEnd(QStringLiteral("[\"']"));
    const qsizetype end = id.indexOf(valueEnd);
    return end < 0 ? id : id.left(end);
}

QStringList ListDeclaredPrefixes(const QString &rootTag)
{
    // Only colon forms are listed: xmlns:l="..." gives l, and the default xmlns= gives nothing.
    static const QRegularExpression declared(QStringLiteral("xmlns:([^=\\s]*)\\s*="));
    QStringList prefixes;
    for (const QRegularExpressionMatch &match : declared.globalMatch(rootTag))
        prefixes << match.captured(1);
    return prefixes;
}

QStringList ListUsedPrefixes(const QString &text)
{
    // Searches the whole text, body included, and keeps duplicates; DeclareMissingPrefixes adds
    // each prefix once.
    static const QRegularExpression used(QStringLiteral("([_a-zA-Z\\d\\-\\.]+):href"));
    QStringList prefixes;
    for (const QRegularExpressionMatch &match : used.globalMatch(text))
        prefixes << match.captured(1);
    return prefixes;
}

// The root tag declaring, with the XLink namespace, every href prefix the file uses but does not
// declare, and the prefix xlink that the new cover image uses.
QString DeclareMissingPrefixes(const QString &rootTag, QStringList declared, const QStringList &used)
{
    QString added;
    for (const QString &prefix : used) {
        // Prefixes are case-sensitive in XML: x and X are two prefixes.
        if (declared.contains(prefix))
            continue;
        added += QStringLiteral("xmlns:%1=\"%2\" ").arg(prefix, QLatin1String(kXLink));
        // Recording the added prefix keeps a prefix used many times from being declared twice.
        declared << prefix;
    }
    // Twelve characters are the length of "<FictionBook", so only its attributes and closing ">"
    // remain. The later mid(13) skips "<FictionBook " with its space, so xmlns:xlink lands first.
    // Example: root xmlns="..." with l used gives <FictionBook xmlns:xlink="..." xmlns:l="..."
    // xmlns="...">.
    const QString attributes = rootTag.mid(12).trimmed();
    QString tag = QStringLiteral("<FictionBook ") + added + attributes;
    if (!tag.contains(QLatin1String("xmlns:xlink")))
        tag = QStringLiteral("<FictionBook xmlns:xlink=\"%1\" ").arg(QLatin1String(kXLink))
              + tag.mid(13);
    return tag;
}

// The part after the last body: the old cover binary, the closing root tag and the lines left
// blank are taken out; the rest of the line that ends the last body stays as it is.
QString cleanTail(const QString &tail, const QString &coverId)
{
    QString text = tail;
    if (!coverId.isEmpty()) {
        // The id is escaped, so the dot in cover.jpg matches only a dot. The lazy body ends at the
        // first closing binary tag, and any other binary stays.
        const QRegularExpression cover(
            QStringLiteral("<binary\\b[^>]*\\bid\\s*=\\s*([\"'])%1\\1[^>]*>.*?</binary\\s*>")
                .arg(QRegularExpression::escape(coverId)),
            QRegularExpression::DotMatchesEverythingOption);
        text.remove(cover);
    }
    static const QRegularExpression closingRoot(QStringLiteral("</FictionBook\\s*>"));
    text.remove(closingRoot);

    // Each match is one line with its break. The empty match at the very end is skipped. The first
    // piece, the rest of the line closing the last body, is kept even when blank; later blank
    // lines are dropped.
    static const QRegularExpression line(QStringLiteral("[^\r\n]*(\r\n|\r|\n|$)"));
    QString kept;
    bool first = true;
    // Example: "\r\n  \r\n<binary id=\"a\">AA</binary>\r\n" keeps "\r\n", drops "  \r\n" and keeps
    // the binary line with its break.
    for (const QRegularExpressionMatch &match : line.globalMatch(text)) {
        const QString whole = match.captured();
        if (whole.isEmpty())
            continue;
        if (first || !text::trim(whole).isEmpty())
            kept += whole;
        first = false;
    }
    return kept;
}

// --- writing -------------------------------------------------------------------------------------

QString translated(const char *text)
{
    const QString key = QString::fromLatin1(text);
    // Without an application object the English key itself is used, so the writer works without
    // one.
    return App ? App->Translate(key) : key;
}

// Does nothing when there is no application object.
void showStatus(const char *text)
{
    if (App)
        App->ShowStatus(translated(text));
}

// The error of a rebuild that cannot go on: the translated text, then the detail.
BookWriteError failure(const char *text, const QString &detail = {})
{
    QString message = translated(text);
    if (!detail.isEmpty())
        message += QStringLiteral(": ") + detail;
    return BookWriteError(message.toStdString());
}

// Drops the characters that XML 1.0 cannot hold: control characters other than tab, line feed and
// carriage return, and halves of broken surrogate pairs.
QString xmlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Tab, LF and CR are the only control characters kept.
        if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r')
            continue;
        // A high surrogate is kept only together with the low surrogate right after it; the pair
        // is copied as one step.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += ch;
            kept += text[++i];
            continue;
        }
        // Reaching this test means the surrogate is unpaired. U+FFFE and U+FFFF are dropped as
        // well.
        if (ch.isSurrogate() || ch.unicode() == 0xFFFE || ch.unicode() == 0xFFFF)
            continue;
        kept += ch;
    }
    return kept;
}

QString trimmedEscaped(const QString &text)
{
    return XmlEscape(text::trim(text));
}

QString element(const char *tag, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), value);
}

QString dateElement(const QString &value, const QString &text)
{
    return QStringLiteral("<date value=\"%1\">%2</date>").arg(XmlEscape(value), XmlEscape(text));
}

// Every element is written even when its value is empty. Title-info authors pass true and get the
// nickname after email; translators and document authors get it after last-name.
QStringList personBlock(const char *tag, const Person &person, bool nickNameLast)
{
    QStringList lines{QStringLiteral("<%1>").arg(QLatin1String(tag)),
                      element("first-name", trimmedEscaped(person.FirstName)),
                      element("middle-name", trimmedEscaped(person.MidName)),
                      element("last-name", trimmedEscaped(person.LastName))};
    const QString nickName = element("nickname", trimmedEscaped(person.NickName));
    if (!nickNameLast)
        lines << nickName;
    lines << element("home-page", trimmedEscaped(person.HomePage))
          << element("email", trimmedEscaped(person.Email));
    if (nickNameLast)
        lines << nickName;
    lines << QStringLiteral("</%1>").arg(QLatin1String(tag));
    return lines;
}

// A date column as the FB2 date value writes it (year first); empty for NULL.
QString dateText(const QVariant &value)
{
    // A NULL column gives an invalid date and so an empty value, e.g. 2003-05-01 for a set one.
    const QDate date = value.toDate();
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString textOf(const fb::Statement &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// The rows of one person table of the book, in the order of the link rows' insertion.
QList<Person> loadPeople(fb::Database &database, fb::Transaction &transaction, const QString &sql,
                         const char *idColumn, int bookId)
{
    // Without an id column (the translators) Id keeps the Person default. Each row is cut to
    // kFb2PersonWidths before it is stored.
    fb::Statement query(database, transaction, sql);
    query.setInt(QStringLiteral("BOOKID"), bookId);
    query.open();
    QList<Person> people;
    while (query.fetch()) {
        Person person{textOf(query, "FIRSTNAME"), textOf(query, "MIDNAME"),
                      textOf(query, "LASTNAME"),  textOf(query, "NICKNAME"),
                      textOf(query, "HOMEPAGE"),  textOf(query, "EMAIL")};
        if (idColumn)
            person.Id = query.value(QString::fromLatin1(idColumn)).toInt();
        people << person.cutTo(kFb2PersonWidths);
    }
    return people;
}

} // namespace

QString XmlEscape(const QString &Text)
{
    // toHtmlEscaped replaces exactly '"', '&', '<' and '>'.
    return xmlCharacters(Text).toHtmlEscaped();
}

TBookWriter::TBookWriter() = default;
TBookWriter::~TBookWriter() = default;

TBookWriter::PreparedFile TBookWriter::PrepareStoredFile(const QByteArray &StoredFile,
                                                         const QString &DefaultCoverId)
{
    showStatus("Deleting old information");
    const Form form = formOf(StoredFile);
    const QString text = decodeForm(StoredFile, form);
    // A file of only spaces and line breaks counts as empty.
    if (text::trim(text).isEmpty())
        throw failure("The book file is empty");

    PreparedFile prepared;
    prepared.Form = form;
    const QString declaration = declarationOf(text);
    // Stored in the file's byte form, so Write can join it with the other byte pieces directly.
    prepared.FirstLine = encodeForm(declaration, form);
    // A UTF-16 form wins over whatever the declaration names; a byte file uses the declared name,
    // or UTF-8 without one.
    prepared.Encoding = form == Form::Utf16LE   ? QStringLiteral("UTF-16LE")
                        : form == Form::Utf16BE ? QStringLiteral("UTF-16BE")
                                                : declaredEncoding(declaration);

    static const QRegularExpression rootTag(QStringLiteral("<FictionBook.*?>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The lazy match ends at the root tag's first ">"; with no root tag the text is empty.
    const QString storedRoot = rootTag.match(text).captured();
    prepared.RootTag = encodeForm(
        DeclareMissingPrefixes(storedRoot, ListDeclaredPrefixes(storedRoot), ListUsedPrefixes(text)),
        form);

    static const QRegularExpression bodyStart(QStringLiteral("<body(\\s[^>]*)?>"));
    const QRegularExpressionMatch body = bodyStart.match(text);
    if (!body.hasMatch())
        throw failure("The book file has no body");
    // The first body's opening tag sets where kept text starts. Its attributes are dropped,
    // because the kept text begins with a bare body tag.
    const qsizetype bodyEnd = body.capturedEnd();
    const qsizetype lastBodyClose = text.lastIndexOf(QLatin1String("</body>"));
    // Everything up to the end of the last closing body tag is kept untouched, note bodies
    // included. When no closing tag lies after the first opening tag, the tail starts right after
    // that opening tag.
    const qsizetype tailStart =
        lastBodyClose >= bodyEnd ? lastBodyClose + qsizetype(strlen("</body>")) : bodyEnd;

    QString kept = QStringLiteral("<body>") + text.mid(bodyEnd, tailStart - bodyEnd)
                   + cleanTail(text.mid(tailStart), oldCoverId(text, DefaultCoverId));
    // Makes the closing lines that Write appends start on a line of their own.
    if (!kept.endsWith(u'\n') && !kept.endsWith(u'\r'))
        kept += lineBreakOf(text);
    prepared.Kept = encodeForm(kept, form);
    // Taken from the kept text, so generated lines use the break found after its first line.
    prepared.LineBreak = lineBreakOf(kept);
    return prepared;
}

QStringList TBookWriter::EncodeCover(const QByteArray &Cover)
{
    // Each pass takes three bytes; the last group holds one or two when the size is not a multiple
    // of three.
    QStringList lines;
    QString running;
    TBase64Group group{{0, 0, 0}, 0};
    for (qsizetype at = 0; at < Cover.size(); at += 3) {
        group.Count = quint8(std::min<qsizetype>(3, Cover.size() - at));
        for (int i = 0; i < group.Count; ++i)
            group.Bytes[i] = quint8(Cover[at + i]);
        running += Base64EncodeGroup(group);
        // A line is closed only when the running text is exactly 72 characters long.
        if (running.size() == 72) {
            lines << running;
            running.clear();
        }
    }
    if (!running.isEmpty())
        lines << running;
    return lines;
}

QByteArray TBookWriter::ToFileEncoding(const QString &Encoding, const QString &Text)
{
    const QByteArray name = Encoding.toUpper().toLatin1();
    // UTF-8 needs no conversion. Any other name goes to iconv, which throws here when it does not
    // know the name.
    if (name == "UTF-8" || name == "UTF8")
        return Text.toUtf8();
    iconv_t converter = iconv_open(name.constData(), "UTF-8");
    if (converter == iconv_t(-1))
        throw failure("The encoding of the book file is not supported", Encoding);
    QByteArray result;
    auto convert = [&](const QByteArray &utf8) {
        // Four bytes of output for each input byte, plus room for a closing shift sequence.
        QByteArray out(utf8.size() * 4 + 16, Qt::Uninitialized);
        char *in = const_cast<char *>(utf8.constData());
        size_t inLeft = utf8.size();
        char *outPtr = out.data();
        size_t outLeft = out.size();
        // The state is reset before each piece, and the flushing call writes any closing shift
        // sequence. Every piece is therefore complete on its own.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(converter, &in, &inLeft, &outPtr, &outLeft) != size_t(-1)
                        && iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1);
        if (ok)
            result.append(out.constData(), outPtr - out.constData());
        return ok;
    };
    // The whole text is tried first. Any failure, such as a character the encoding lacks, restarts
    // from an empty result.
    if (convert(Text.toUtf8())) {
        iconv_close(converter);
        return result;
    }
    // One character at a time, so that a character the encoding lacks becomes a reference.
    result.clear();
    for (const uint code : Text.toUcs4()) {
        const char32_t character = code;
        const QByteArray utf8 = QString::fromUcs4(&character, 1).toUtf8();
        if (convert(utf8))
            continue;
        // A character that fails becomes a decimal reference such as &#8212; for U+2014, converted
        // byte by byte.
        for (const char ch : QStringLiteral("&#%1;").arg(code).toLatin1())
            convert(QByteArray(1, ch));
    }
    iconv_close(converter);
    return result;
}

QString TBookWriter::SanitizeFileName(const QString &Text)
{
    return text::SanitizeFileName(Text);
}

void TBookWriter::LoadFromDatabase(fb::Database &Database, fb::Transaction &Transaction, int BookId)
{
    showStatus("Reception of essential elements of the book");
    // Starts the transaction only when the caller has not; a running one is used as it is.
    if (!Transaction.isActive())
        Transaction.start();
    {
        fb::Statement book(Database, Transaction,
                           QStringLiteral("SELECT ANNOTATION,KEYWORDS,DATEVALUE,DATEVISIBLE,LANG,"
                                          "SRCLANG,SEQUENCE,SEQNUMBER,BOOKNAME,COVERPAGE FROM BOOK "
                                          "WHERE BOOKID=:BOOKID"));
        book.setInt(QStringLiteral("BOOKID"), BookId);
        book.open();
        // A missing BOOK row stops the rebuild before any field is changed.
        if (!book.fetch())
            throw failure("The book is not in the library", QString::number(BookId));
        BookName = textOf(book, "BOOKNAME");
        Annotation = textOf(book, "ANNOTATION");
        Keywords = textOf(book, "KEYWORDS");
        DateValue = dateText(book.value(QStringLiteral("DATEVALUE")));
        Sequence = textOf(book, "SEQUENCE");
        SeqNumber = textOf(book, "SEQNUMBER");
        DateVisible = textOf(book, "DATEVISIBLE");
        Lang = textOf(book, "LANG");
        SrcLang = textOf(book, "SRCLANG");
        // A non-empty cover makes HeaderText write a coverpage and Write a binary.
        Cover = book.bytes(QStringLiteral("COVERPAGE"));
    }
    // The link rows have no order column; the order of their insertion is the file's order.
    Authors = loadPeople(Database, Transaction,
                         QStringLiteral("SELECT A.* FROM BOOK_AUTOR B JOIN AUTOR A "
                                        "ON A.AUTORID=B.AUTORID WHERE B.BOOKID=:BOOKID "
                                        "ORDER BY B.RDB$DB_KEY"),
                         "AUTORID", BookId);
    {
        fb::Statement genres(Database, Transaction,
                             QStringLiteral("SELECT A.GENREID FROM BOOK_GENRE B JOIN GENRE A "
                                            "ON A.GENREID=B.GENREID WHERE B.BOOKID=:BOOKID "
                                            "ORDER BY B.RDB$DB_KEY"));
        genres.setInt(QStringLiteral("BOOKID"), BookId);
        genres.open();
        // Cleared first so a second load does not add to the old codes; the person lists are
        // replaced by assignment.
        Genres.clear();
        while (genres.fetch())
            Genres << genres.value(0).toString();
    }
    Translators = loadPeople(Database, Transaction,
                             QStringLiteral("SELECT A.* FROM BOOK_TRANSLATE B JOIN TRANSLATE A "
                                            "ON A.TRANSLATEID=B.TRANSLATEID WHERE B.BOOKID=:BOOKID "
                                            "ORDER BY B.RDB$DB_KEY"),
                             nullptr, BookId);
    DocumentAuthors = loadPeople(Database, Transaction,
                                 QStringLiteral("SELECT A.* FROM BOOK_DOCAUTOR B JOIN DOCAUTHOR A "
                                                "ON A.DOCAUTORID=B.DOCAUTORID WHERE B.BOOKID=:BOOKID "
                                                "ORDER BY B.RDB$DB_KEY"),
                                 "DOCAUTORID", BookId);

    fb::Statement info(Database, Transaction,
                       QStringLiteral("SELECT * FROM DOCINFO WHERE BOOKID=:BOOKID"));
    info.setInt(QStringLiteral("BOOKID"), BookId);
    info.open();
    // Without a DOCINFO row the document-info and publish-info fields keep whatever they held
    // before.
    if (!info.fetch())
        return;
    DocDateValue = dateText(info.value(QStringLiteral("DATEVALUE")));
    DocDateText = textOf(info, "DATETIME");
    ProgramUsed = textOf(info, "PROGUSED");
    History = textOf(info, "HISTORY");
    SrcUrl = textOf(info, "SRCURL");
    SrcOcr = textOf(info, "SRCOCR");
    Version = textOf(info, "VERSION");
    PublishBookName = textOf(info, "BOOKNAME");
    Publisher = textOf(info, "PUBLISHER");
    City = textOf(info, "CITY");
    Year = textOf(info, "YEAR");
    Isbn = textOf(info, "ISBN");
    CustomInfo = textOf(info, "CUSTOMINFO");
}

QString TBookWriter::HeaderText(const QString &DocumentId) const
{
    // Elements come in a fixed order, and optional ones are written even when empty. Lines are
    // joined with LF only, because Write splits them again into the file's own break.
    QStringList lines{QStringLiteral("<description>"), QStringLiteral("<title-info>")};
    for (const QString &genre : Genres)
        lines << element("genre", trimmedEscaped(genre));
    for (const Person &author : Authors)
        lines << personBlock("author", author, true);
    lines << element("book-title", trimmedEscaped(BookName)) << QStringLiteral("<annotation>")
          << element("p", trimmedEscaped(Annotation)) << QStringLiteral("</annotation>")
          << element("keywords", trimmedEscaped(Keywords))
          << dateElement(DateValue, DateVisible);
    // The "#cover.jpg" reference matches the id of the binary that Write appends.
    if (!Cover.isEmpty())
        lines << QStringLiteral("<coverpage>") << QStringLiteral("<image xlink:href=\"#cover.jpg\"/>")
              << QStringLiteral("</coverpage>");
    lines << element("lang", XmlEscape(Lang)) << element("src-lang", XmlEscape(SrcLang));
    for (const Person &translator : Translators)
        lines << personBlock("translator", translator, false);
    lines << QStringLiteral("<sequence name=\"%1\" number=\"%2\"/>")
                 .arg(XmlEscape(Sequence), XmlEscape(SeqNumber))
          << QStringLiteral("</title-info>") << QStringLiteral("<document-info>");
    for (const Person &author : DocumentAuthors)
        lines << personBlock("author", author, false);
    lines << element("program-used", XmlEscape(ProgramUsed))
          << dateElement(DocDateValue, DocDateText)
          << element("src-url", XmlEscape(SrcUrl)) << element("src-ocr", XmlEscape(SrcOcr))
          << element("id", XmlEscape(DocumentId)) << element("version", XmlEscape(Version))
          << QStringLiteral("<history><p>%1</p></history>").arg(XmlEscape(History))
          << QStringLiteral("</document-info>") << QStringLiteral("<publish-info>")
          << element("book-name", XmlEscape(PublishBookName))
          << element("publisher", XmlEscape(Publisher))
          << element("city", XmlEscape(City)) << element("year", XmlEscape(Year))
          << element("isbn", XmlEscape(Isbn)) << QStringLiteral("</publish-info>")
          << QStringLiteral("<custom-info info-type=\"general\">%1</custom-info>")
                 .arg(XmlEscape(CustomInfo))
          << QStringLiteral("</description>");
    return lines.join(u'\n');
}

QString TBookWriter::OutputName() const
{
    // Without authors an empty Person is used, so the name part is just "_".
    const Person first = Authors.isEmpty() ? Person{} : Authors.first();
    const QString names = App && App->NameMode == QLatin1String("FNLN")
                              ? first.FirstName + u'_' + first.LastName
                              : first.LastName + u'_' + first.FirstName;
    // Example: first name F, last name L, title T, sequence S, number " 03 ": before sanitising,
    // this gives L_F.T(S-3). A number that does not parse, such as "3a", leaves only (S).
    QString name = SanitizeFileName(names + u'.' + BookName);
    const QString sequence = text::trim(Sequence);
    if (!sequence.isEmpty()) {
        bool isNumber = false;
        const int number = text::trim(SeqNumber).toInt(&isNumber);
        name += u'(' + SanitizeFileName(isNumber ? sequence + u'-' + QString::number(number) : sequence)
                + u')';
    }
    if (App && App->Translit)
        name = TBaseWork::Translit(name);
    return text::FitFileName(name, QStringLiteral(".fb2"), text::MadeNameBytes);
}

bool TBookWriter::SaveAndZip(const QByteArray &Contents, const QString &Name)
{
    // The rebuild makes no folder: the temporary folder must stand, and the name (sanitised, so
    // without separators) must keep the file in it.
    const QString tmpFolder = App ? App->TmpFolder.trimmed() : QString();
    // Fails without an application object, without a folder name, or when the name is not a
    // folder.
    if (tmpFolder.isEmpty() || !QFileInfo(tmpFolder).isDir())
        return false;
    const QDir folder(tmpFolder);
    const QString path = folder.absoluteFilePath(Name);
    // The resolved path must lie directly in the temporary folder, or nothing is written.
    if (QFileInfo(path).absolutePath() != folder.absolutePath())
        return false;
    if (!files::WriteWholeFile(path, Contents))
        return false;

    // The rebuilt book must read as XML before it leaves the temporary folder.
    const fb2::Fb2Scan scan = fb2::scanFb2File(path);
    if (!scan.ok) {
        QFile::remove(path);
        throw failure("The rebuilt book is not well-formed XML", scan.errorReason.trimmed());
    }

    showStatus("Zipping...");
    // Only the last suffix is replaced: L_F.T.fb2 becomes L_F.T.zip in the same folder.
    const QString archive = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName()
                            + QStringLiteral(".zip");
    if (!ZipFile(archive, path, true)) {
        QFile::remove(path);
        // After a failed zip neither the book file nor a partial archive is left.
        QFile::remove(archive);
        return false;
    }
    FileName = archive;
    return true;
}

void TBookWriter::Write(const QByteArray &StoredFile, const QString &DocumentId,
                        fb::Transaction &Transaction, fb::Database &Database, int BookId)
{
    // Cleared first so that FileName names an archive only after this call succeeded.
    FileName.clear();
    // Preparing comes first, so an empty or bodiless file throws before any database read.
    const PreparedFile prepared = PrepareStoredFile(StoredFile);
    LoadFromDatabase(Database, Transaction, BookId);
    showStatus("Saving of the new information");

    const Form form = prepared.Form;
    const QString &lineBreak = prepared.LineBreak;
    // Splits on any break, drops empty lines and joins with the file's break, ending with one. The
    // header and closing text are thus laid out like the kept text.
    auto linesOf = [&](const QString &text) {
        QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        lines.removeAll(QString());
        return lines.join(lineBreak) + lineBreak;
    };

    QByteArray output;
    // The declaration is written only when the stored file had one; the root tag always follows.
    if (!prepared.FirstLine.isEmpty())
        output += prepared.FirstLine + encodeForm(lineBreak, form);
    output += prepared.RootTag + encodeForm(lineBreak, form);
    // Only generated text passes through ToFileEncoding; the root tag and kept text are already in
    // the file's bytes.
    output += ToFileEncoding(prepared.Encoding, linesOf(HeaderText(DocumentId)));
    output += prepared.Kept;
    QStringList closing;
    if (!Cover.isEmpty()) {
        showStatus("Coding coverpage");
        // The encoded lines are also kept in CoverLines after the call.
        CoverLines = EncodeCover(Cover);
        closing << QStringLiteral("<binary content-type=\"image/jpeg\" id=\"cover.jpg\">") << CoverLines
                << QStringLiteral("</binary>");
    }
    closing << QStringLiteral("</FictionBook>");
    output += ToFileEncoding(prepared.Encoding, linesOf(closing.join(u'\n')));

    // A failed save or zip is reported, not thrown; the XML check in SaveAndZip throws past this
    // point.
    if (!SaveAndZip(output, OutputName()))
        ui::prompter().error(QStringLiteral("Can't create output folder"));
}
