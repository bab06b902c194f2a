// Notes, citations and grades of the open library.
#include "database/UBaseWork.h"

#include "core/UApp.h"
#include "database/NotesMarkup.h"
#include "database/UDMLibrary.h"

#include <QDateTime>
#include <QLocale>

#include <stdexcept>

namespace {

// The three datasets behind one TextKind: the list of a book's entries for the page, the query
// that adds an entry, and the list of the user's own entries.
struct TextTables
{
    data::DataSet &page;
    data::Query &insert;
    data::DataSet &own;
};

// Notes take the NOTES datasets; every other kind, which is Citations, takes the CITATE ones.
TextTables tablesOf(TBaseWork::TextKind kind)
{
    TDMLibrary &dm = *DMLibrary;
    if (kind == TBaseWork::TextKind::Notes)
        return {dm.qNotes, dm.qNewNote, dm.qOwnNotes};
    return {dm.qCitate, dm.qNewCitate, dm.qOwnCitate};
}

// Closes the dataset however the page building ends.
struct CloseAfter
{
    data::DataSet &rows;
    ~CloseAfter() { rows.close(); }
};

} // namespace

QString TBaseWork::ShowNotes(int BookID)
{
    return ShowTexts(TextKind::Notes, BookID);
}

QString TBaseWork::ShowCitations(int BookID)
{
    return ShowTexts(TextKind::Citations, BookID);
}

QString TBaseWork::ShowTexts(TextKind kind, int BookID)
{
    data::DataSet &rows = tablesOf(kind).page;
    // Set up before the open, so the dataset is closed again even when opening it or reading a
    // field throws.
    CloseAfter closing{rows};
    // Closing first is what lets the new bookid take effect when the dataset opens.
    rows.close();
    rows.setParam("bookid", BookID);
    rows.open();
    QString page = QStringLiteral("<body bgcolor=\"white\">");
    const QLocale locale;
    for (rows.first(); !rows.eof(); rows.next()) {
        // A null or unreadable date gives an invalid QDateTime, which shows as an empty date.
        const QDateTime written = rows.field("DATENOTES").toDateTime();
        // Each entry is a block of its own: the viewer breaks the inline text that follows a
        // rule at every nested tag.
        page += QStringLiteral("<div><i>") + NoteMarkup(rows.field("NOTES").toString()) + QStringLiteral("</i><br>")
                + QStringLiteral("<b>") + rows.field("USERNAME").toString().trimmed().toHtmlEscaped()
                + QStringLiteral("</b>&nbsp;&nbsp;<i>")
                + (written.isValid() ? locale.toString(written, QLocale::ShortFormat) : QString()).toHtmlEscaped()
                + QStringLiteral("</i><br></div><hr>");
    }
    page += QStringLiteral("</body>");
    return page;
}

void TBaseWork::AddText(TextKind kind, int BookID, const QString &text)
{
    // An empty text is stored as an empty string, not a lone line ending; "a\nb" becomes
    // "a\r\nb\r\n", and "a\n" becomes "a\r\n\r\n" because the split keeps the empty last line.
    QString stored;
    if (!text.isEmpty())
        for (const QString &line : text.split(u'\n'))
            stored += line + QStringLiteral("\r\n");
    data::Query &insert = tablesOf(kind).insert;
    insert.setParam("USERID", App->CurrentUserId);
    insert.setParam("BOOKID", BookID);
    insert.setParam("NOTES", stored);
    insert.setParam("USERNAME", App->CurrentUserName);
    insert.setParam("DATENOTES", QDateTime::currentDateTime());
    insert.execute();
}

data::DataSet &TBaseWork::OpenOwnTexts(TextKind kind)
{
    data::DataSet &own = tablesOf(kind).own;
    own.close();
    // A guest has user id 0: the dataset is returned closed, as it was left by the close above.
    if (App->CurrentUserId == 0)
        return own;
    // LIKE "%" lists every user's entries; a user id matches that user's alone.
    own.setParam("userid", App->CurrentUserOwner == 1 ? QStringLiteral("%") : QString::number(App->CurrentUserId));
    own.open();
    return own;
}

void TBaseWork::DeleteOwnText(TextKind kind)
{
    data::DataSet &own = tablesOf(kind).own;
    // A record number above 0 means there is a current row; a closed or empty dataset deletes
    // nothing.
    if (own.isOpen() && own.recNo() > 0)
        own.remove();
}

void TBaseWork::Vote(int BookID, int point)
{
    // Checked before any parameter is set, so a refused grade leaves qVote as it was.
    if (point < LowestGrade || point > HighestGrade)
        throw std::invalid_argument("A grade is a whole number from 1 to 5");
    data::Query &vote = DMLibrary->qVote;
    vote.setParam("bookid", BookID);
    vote.setParam("point", point);
    vote.execute();
}

QString TBaseWork::VoteInfo(const QString &autorlist, const QString &bookname)
{
    // Only the author list is trimmed; the title keeps its blanks.
    return QStringLiteral("<i>") + autorlist.trimmed().toHtmlEscaped() + QStringLiteral("</i><br>\n")
           + QStringLiteral("<b><font color=\"maroon\">") + bookname.toHtmlEscaped()
           + QStringLiteral("</font></b>\n");
}
