/*
 * Reads, changes and deletes authors of the library and their synonyms. Every writing function
 * opens one Change on the given connection and commits it only as its last step, so a throw before
 * that leaves nothing committed. SaveAuthor compares the loaded record with the edited one and
 * builds an update of only the differing columns. LinkAuthor and DeleteAuthorWithBooks chain
 * several statements in that one transaction and delete the AUTOR row last. The helpers bind an
 * empty byte array as NULL and read a NULL column as an empty value, so a value loaded and saved
 * unchanged keeps its NULL.
 */
#include "database/AuthorWork.h"

#include "database/UBaseWork.h"
#include "database/UDMLibrary.h"

#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// A transaction for one change: rolled back by its destructor unless committed.
struct Change
{
    explicit Change(fb::Database &library)
        : transaction(library)
    {
        // Started in the constructor, so every statement made on the transaction finds it active.
        transaction.start();
    }
    fb::Transaction transaction;
};

void bindBytes(fb::Statement &statement, const QString &name, const QByteArray &value)
{
    // An emptied photo or rich text is stored as NULL, not as an empty blob.
    if (value.isEmpty())
        statement.setNull(name);
    else
        statement.setBlob(name, value);
}

QString text(const fb::Statement &row, const char *column)
{
    const QString name = QLatin1String(column);
    // Surrounding blanks go, so a column holding " Ann " loads as "Ann".
    return row.isNull(name) ? QString() : row.value(name).toString().trimmed();
}

QByteArray bytes(const fb::Statement &row, const char *column)
{
    const QString name = QLatin1String(column);
    // A NULL blob loads as an empty array, which bindBytes writes back as NULL.
    return row.isNull(name) ? QByteArray() : row.bytes(name);
}

// Gives the author another name; returns the new synonym's id. The names go in as given,
// blanks included; only their width is the column's.
int insertSynonym(fb::Database &library, fb::Transaction &transaction, int autorId,
                  const QString &lastName, const QString &firstName)
{
    fb::Statement insert(library, transaction,
                         "insert into autor_synonims (autorid, lastname, firstname, id)"
                         " values (:autorid, :lastname, :firstname, null) returning id");
    insert.setInt("autorid", autorId);
    // left() cuts a 25-character last name to its first 20 characters; a shorter one goes in
    // whole.
    insert.setString("lastname", lastName.left(SynonymNameWidth));
    insert.setString("firstname", firstName.left(SynonymNameWidth));
    insert.execute();
    // The row that "returning id" gives back holds the new key in its only column.
    return insert.value(0).toInt();
}

bool authorExists(fb::Database &library, fb::Transaction &transaction, int autorId)
{
    fb::Statement query(library, transaction, "select 1 from autor where autorid = :autorid");
    query.setInt("autorid", autorId);
    query.open();
    // fetch() is true only when the select gave a row.
    return query.fetch();
}

} // namespace

std::optional<AuthorRecord> LoadAuthor(fb::Database &library, int autorId)
{
    // LoadAuthor only reads and never commits; its transaction ends with the Change.
    Change change(library);
    fb::Statement query(library, change.transaction,
                        "select firstname, midname, lastname, nickname, email, homepage, photo, info,"
                        " bibliographi from autor where autorid = :autorid");
    query.setInt("autorid", autorId);
    query.open();
    if (!query.fetch())
        return std::nullopt;
    AuthorRecord author;
    author.AutorID = autorId;
    author.FirstName = text(query, "firstname");
    author.MidName = text(query, "midname");
    author.LastName = text(query, "lastname");
    author.NickName = text(query, "nickname");
    author.EMail = text(query, "email");
    author.HomePage = text(query, "homepage");
    author.Photo = bytes(query, "photo");
    author.Info = bytes(query, "info");
    author.Bibliography = bytes(query, "bibliographi");
    return author;
}

void SaveAuthor(fb::Database &library, const AuthorRecord &loaded, const AuthorRecord &edited)
{
    struct TextColumn
    {
        const char *name;
        // Pointers to members let one loop below compare and bind every text column.
        QString AuthorRecord::*value;
        int width;
    };
    static const TextColumn texts[] = {
        {"firstname", &AuthorRecord::FirstName, AuthorFirstNameWidth},
        {"midname", &AuthorRecord::MidName, AuthorMidNameWidth},
        {"lastname", &AuthorRecord::LastName, AuthorLastNameWidth},
        {"nickname", &AuthorRecord::NickName, AuthorNickNameWidth},
        {"email", &AuthorRecord::EMail, AuthorContactWidth},
        {"homepage", &AuthorRecord::HomePage, AuthorContactWidth},
    };
    struct BytesColumn
    {
        const char *name;
        QByteArray AuthorRecord::*value;
    };
    static const BytesColumn blobs[] = {{"photo", &AuthorRecord::Photo},
                                        {"info", &AuthorRecord::Info},
                                        {"bibliographi", &AuthorRecord::Bibliography}};

    // The columns the user changed, each with the binding of its new value.
    std::vector<std::pair<QString, std::function<void(fb::Statement &)>>> changed;
    // Only columns that differ are written: when only EMail changed, changed holds the single
    // entry "email".
    for (const TextColumn &column : texts)
        if (edited.*column.value != loaded.*column.value)
            changed.emplace_back(QLatin1String(column.name), [&edited, column](fb::Statement &to) {
                // Cut to the column's width: a home page of 130 characters is stored as its first
                // 125.
                to.setString(QLatin1String(column.name), (edited.*column.value).left(column.width));
            });
    for (const BytesColumn &column : blobs)
        if (edited.*column.value != loaded.*column.value)
            changed.emplace_back(QLatin1String(column.name), [&edited, column](fb::Statement &to) {
                bindBytes(to, QLatin1String(column.name), edited.*column.value);
            });

    Change change(library);
    // With nothing to write, a missing author still gives an error, and the transaction, having
    // written nothing, is not committed.
    if (changed.empty()) {
        if (!authorExists(library, change.transaction, edited.AutorID))
            throw fb::Error(QStringLiteral("The author is no longer in the library"));
        return;
    }
    QStringList assignments;
    // With firstname and email changed this gives "update autor set firstname = :firstname, email
    // = :email where autorid = :autorid".
    for (const auto &[name, bind] : changed)
        assignments << name + QStringLiteral(" = :") + name;
    fb::Statement update(library, change.transaction,
                         "update autor set " + assignments.join(QStringLiteral(", "))
                             + " where autorid = :autorid");
    // The values are bound only after the statement has been made from the text that names them.
    for (const auto &[name, bind] : changed)
        bind(update);
    update.setInt("autorid", edited.AutorID);
    // A count other than 1 means the author's row is gone; throwing here leaves the update
    // uncommitted.
    if (update.execute() != 1)
        throw fb::Error(QStringLiteral("The author is no longer in the library"));
    change.transaction.commit();
}

int AddSynonym(fb::Database &library, int autorId, const QString &lastName, const QString &firstName)
{
    Change change(library);
    const int id = insertSynonym(library, change.transaction, autorId, lastName, firstName);
    // The id is returned only after the commit; a failed commit throws and returns no id.
    change.transaction.commit();
    return id;
}

void DeleteSynonym(fb::Database &library, int synonymId)
{
    Change change(library);
    fb::Statement remove(library, change.transaction, "delete from autor_synonims where id = :id");
    remove.setInt("id", synonymId);
    // The number of rows deleted is not checked here.
    remove.execute();
    change.transaction.commit();
}

void LinkAuthor(fb::Database &library, int sourceId, int targetId)
{
    // Checked before any transaction is opened.
    if (sourceId == targetId)
        throw fb::Error(QStringLiteral("Cannot link author onto itself"));
    Change change(library);
    // The target is checked first, so no synonym is added for an author that is missing.
    if (!authorExists(library, change.transaction, targetId))
        throw fb::Error(QStringLiteral("The author is no longer in the library"));
    fb::Statement source(library, change.transaction,
                         "select lastname, firstname from autor where autorid = :autorid");
    source.setInt("autorid", sourceId);
    source.open();
    if (!source.fetch())
        throw fb::Error(QStringLiteral("The author is no longer in the library"));
    const QString lastName = text(source, "lastname");
    const QString firstName = text(source, "firstname");
    // The cursor is closed before the other statements of the transaction run.
    source.close();

    // The names are read trimmed and then cut by insertSynonym, so a 30-character source last name
    // becomes a 20-character synonym.
    insertSynonym(library, change.transaction, targetId, lastName, firstName);
    fb::Statement links(library, change.transaction,
                        "update book_autor set autorid = :target where autorid = :source");
    links.setInt("target", targetId);
    links.setInt("source", sourceId);
    links.execute();
    fb::Statement remove(library, change.transaction, "delete from autor where autorid = :autorid");
    remove.setInt("autorid", sourceId);
    remove.execute();
    change.transaction.commit();
}

AuthorDeletion DeleteAuthorWithBooks(fb::Database &library, int autorId, bool deleteCoAuthored)
{
    struct Book
    {
        int id;
        int otherAuthors;
        QString fileName;
    };
    Change change(library);
    std::vector<Book> books;
    {
        // A book linked twice to the author (after a link of two of its authors) is one book;
        // it counts as his alone unless another author is linked to it.
        fb::Statement query(library, change.transaction,
                            "select distinct l.bookid,"
                            " (select count(*) from book_autor o where o.bookid = l.bookid"
                            "  and o.autorid <> :autorid) as others,"
                            " b.filename from book_autor l left join book b on b.bookid = l.bookid"
                            " where l.autorid = :autorid");
        query.setInt("autorid", autorId);
        query.open();
        while (query.fetch())
            books.push_back({query.value("bookid").toInt(), query.value("others").toInt(), text(query, "filename")});
    }
    AuthorDeletion result;
    // Both statements are made once and run for each book with a new bookid.
    fb::Statement deleteBook(library, change.transaction, "execute procedure delbook(:bookid)");
    fb::Statement unlink(library, change.transaction,
                         "delete from book_autor where autorid = :autorid and bookid = :bookid");
    // The author's id is the same for every unlink, so it is bound once.
    unlink.setInt("autorid", autorId);
    for (const Book &book : books) {
        // Without deleteCoAuthored a book with others 0 is deleted and one with others 2 is only
        // unlinked; with it, both are deleted.
        if (deleteCoAuthored || book.otherAuthors == 0) {
            deleteBook.setInt("bookid", book.id);
            deleteBook.execute();
            ++result.BooksDeleted;
            // A book without a file name counts as deleted but adds no entry to BookFiles.
            if (!book.fileName.isEmpty())
                result.BookFiles.append(book.fileName);
        } else {
            unlink.setInt("bookid", book.id);
            unlink.execute();
            ++result.BooksUnlinked;
        }
    }
    // The author's row goes last, after his books and links have been dealt with.
    fb::Statement remove(library, change.transaction, "delete from autor where autorid = :autorid");
    remove.setInt("autorid", autorId);
    remove.execute();
    change.transaction.commit();
    return result;
}

AuthorDeletion TBaseWork::DeleteAuthor(int AutorID, bool DeleteCoAuthored)
{
    // Works on the main database connection of DMLibrary.
    return DeleteAuthorWithBooks(DMLibrary->DataBaseMain, AutorID, DeleteCoAuthored);
}
