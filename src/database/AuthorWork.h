#pragma once
// The changes to an author of the library: the details row with its photo and rich texts, the
// synonyms, linking one author onto another and deleting an author with his books. Each change
// runs in one transaction of its own on the given connection: it is committed whole or not at all.
// Database errors go on to the caller (fb::Error).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
}

// One AUTOR row as the author-details dialog edits it. Photo holds the picture file's bytes
// (JPEG or PNG), Info and Bibliography the RTF of the biography and the bibliography. A NULL
// column reads as an empty value; names are read without surrounding blanks.
struct AuthorRecord
{
    int AutorID = 0;
    QString FirstName;
    QString MidName;
    QString LastName;
    QString NickName;
    QString HomePage;
    QString EMail;
    QByteArray Photo;
    QByteArray Info;
    QByteArray Bibliography;
};

// The widths of the name columns of AUTOR and AUTOR_SYNONIMS.
constexpr int AuthorFirstNameWidth = 20;
constexpr int AuthorMidNameWidth = 30;
constexpr int AuthorLastNameWidth = 40;
constexpr int AuthorNickNameWidth = 40;
constexpr int AuthorContactWidth = 125;
constexpr int SynonymNameWidth = 20;

// The author's row; nothing when there is no such author.
std::optional<AuthorRecord> LoadAuthor(fb::Database &library, int autorId);
// Writes into the author's row the columns in which edited differs from loaded (the record as
// LoadAuthor read it); the others keep what they hold, NULL included. A name or contact emptied
// is stored as an empty text, as the import stores a name it was not given, so that the import
// still finds the author by his last and first name; an emptied photo or text is stored as NULL.
// An fb::Error, and nothing written, when the author is no longer in the library.
void SaveAuthor(fb::Database &library, const AuthorRecord &loaded, const AuthorRecord &edited);

// Adds another written form of the author's last and first name (each cut to SynonymNameWidth);
// returns the new synonym's ID.
int AddSynonym(fb::Database &library, int autorId, const QString &lastName, const QString &firstName);
void DeleteSynonym(fb::Database &library, int synonymId);

// Links the source author onto the target: the source's last and first name become a synonym of
// the target (cut to SynonymNameWidth), every book of the source is linked to the target instead,
// and the source author is deleted. A book of both authors then holds two links to the target.
// An fb::Error, and nothing changed, when the two are one author or either is missing.
void LinkAuthor(fb::Database &library, int sourceId, int targetId);

// What deleting an author removed.
struct AuthorDeletion
{
    // BOOK.FILENAME of each book removed, as stored (relative to the mount point); empty names
    // left out. The files are the caller's to delete, once the rows are gone.
    QStringList BookFiles;
    int BooksDeleted = 0;
    // Books that stay with their other authors, only unlinked from this one.
    int BooksUnlinked = 0;
};

// Deletes the author and his books: with deleteCoAuthored every book he is linked to, otherwise
// only the books without another author, the others being unlinked from him. His synonyms stay.
AuthorDeletion DeleteAuthorWithBooks(fb::Database &library, int autorId, bool deleteCoAuthored);
